// Opens the written pages in headless Chromium and checks what a reader gets:
// the songs in order, the table's rows and cells, and the user's stylesheet
// applied to the class names the table layout writes.
//
// Chromium loads the page unchanged inside a frame of a small harness page.
// The harness's script reads the rendered text, the table and the computed
// colours out of the frame and leaves them in its own document, which
// --dump-dom prints once loading, the frame and its stylesheet included, is
// over. Local pages may reach into each other's frames only with
// --allow-file-access-from-files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "TestFiles.h"
#include "conversion/PageWriter.h"
#include "settings/Settings.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Each class the table layout writes gets a colour of its own.
const std::map<std::string, std::string> ClassColours = {
    {"artist", "rgb(200, 0, 1)"},  {"title1", "rgb(200, 0, 2)"},
    {"title0", "rgb(200, 0, 3)"},  {"length1", "rgb(200, 0, 4)"},
    {"length0", "rgb(200, 0, 5)"}, {"type1", "rgb(200, 0, 6)"},
    {"type0", "rgb(200, 0, 7)"},   {"converterinfo", "rgb(200, 0, 8)"},
};

std::string StyleSheet() {
  std::string css;
  for (const auto& [name, colour] : ClassColours) css += "." + name + " { color: " + colour + "; }\n";
  return css;
}

// The report is URI-encoded so that no markup of the dump can get in its way.
constexpr std::string_view Harness = R"(<!DOCTYPE html>
<html><body><pre id="report">script did not run</pre>
<iframe id="page" src="page.html" width="800" height="600"></iframe>
<script>
document.getElementById('page').addEventListener('load', function () {
  var lines = [];
  try {
    var doc = this.contentDocument;
    doc.body.innerText.split('\n').forEach(function (line) {
      if (line.trim()) lines.push('text\t' + line.trim());
    });
    doc.querySelectorAll('tr').forEach(function (row) {
      var cells = [];
      row.querySelectorAll('td').forEach(function (cell) {
        cells.push(cell.className + '=' + cell.innerText.trim());
      });
      lines.push('row\t' + cells.join('\t'));
    });
    doc.querySelectorAll('[class]').forEach(function (element) {
      lines.push('style\t' + element.className + '\t' + getComputedStyle(element).color);
    });
    lines.push('title\t' + doc.title);
    lines.push('injected\t' + (doc.body.dataset.injected || '') + '\t' +
               doc.querySelectorAll('script, img, svg, i, u, b').length);
  } catch (error) {
    lines.push('error\t' + error);
  }
  document.getElementById('report').textContent = encodeURIComponent(lines.join('\n'));
});
</script></body></html>
)";

std::string FindChromium() {
  if (const char* chosen = std::getenv("TUNELARK_CHROMIUM")) return chosen;
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    for (const char* name : {"chromium", "chromium-browser"}) {
      fs::path candidate = fs::path(folder) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  return {};
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string DecodeUri(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      decoded += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// What the harness saw in the page, by the kind of each report line.
struct TSeen {
  std::vector<std::string> text;                   // rendered lines, in order
  std::vector<std::vector<std::string>> rows;      // "class=text" per cell
  std::map<std::string, std::set<std::string>> colours;  // per class name
  std::string title;
  std::string injected;  // what a script of the page left behind
  int elements = -1;     // elements that only playlist text could have made
  std::vector<std::string> errors;
};

TSeen ParseReport(const std::string& report) {
  TSeen seen;
  std::stringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::stringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
    if (fields.empty()) continue;
    const std::string kind = fields.front();
    fields.erase(fields.begin());
    if (kind == "text" && !fields.empty())
      seen.text.push_back(line.substr(kind.size() + 1));  // a table row's cells stay on one line
    else if (kind == "row")
      seen.rows.push_back(fields);
    else if (kind == "style" && fields.size() == 2)
      seen.colours[fields[0]].insert(fields[1]);
    else if (kind == "title")
      seen.title = fields.empty() ? "" : fields[0];
    else if (kind == "injected" && fields.size() == 2) {
      seen.injected = fields[0];
      seen.elements = std::stoi(fields[1]);
    }
    else
      seen.errors.push_back(line);
  }
  return seen;
}

struct TLayout {
  std::string name;
  TPageLayout layout;
  std::vector<std::vector<std::string>> rows;
};

void PrintTo(const TLayout& layout, std::ostream* out) { *out << layout.name; }

const std::vector<std::vector<std::string>> TableRows = {
    {"artist=Queen"},
    {"title1=Bicycle Race", "length1=4:05", "type1=.mp3"},
    {"title0=Radio Ga Ga", "length0=3:20", "type0=.mp3"},
    {"artist=ABBA"},
    {"title1=Waterloo", "length1=3:10", "type1=.mp3"},
};

// With lists in the table, a song opens as a list item inside the table, so the
// browser moves the heading and the list out in front of the table and
// leaves the length and type cells in it.
const std::vector<std::vector<std::string>> ListsInTableRows = {
    {"length1=4:05", "type1=.mp3"},
    {"length0=3:20", "type0=.mp3"},
    {"length1=3:10", "type1=.mp3"},
};

class PageInBrowser : public testing::TestWithParam<TLayout> {
protected:
  void SetUp() override {
    chromium = FindChromium();
    if (chromium.empty())
      GTEST_SKIP() << "Chromium is not installed (no chromium on PATH, TUNELARK_CHROMIUM unset); "
                      "the pages were not checked in a browser";
  }

  // Writes the page with the layout under test and returns what Chromium
  // made of it.
  TSeen Render(const TLayout& layout, const std::string& playlist = TestData("list.m3u"), int songs = 3) {
    ApplyDefaults();
    Settings.IncludeType = 1;
    SetPageLayout(Settings, layout.layout);
    Settings.StyleSheet.Assign("style.css");
    EXPECT_EQ(WritePage(playlist, dir / "page.html"), songs);
    WriteBytes(dir / "style.css", StyleSheet());
    WriteBytes(dir / "harness.html", std::string(Harness));

    const std::string command =
        "HOME=" + Quoted(dir / "home") + " XDG_CONFIG_HOME=" + Quoted(dir / "home") +
        " XDG_CACHE_HOME=" + Quoted(dir / "home") + " timeout 120 " + Quoted(chromium) +
        " --headless --no-sandbox --disable-gpu --disable-background-networking"
        " --disable-component-update --disable-sync --no-first-run --disable-quic"
        " --allow-file-access-from-files --user-data-dir=" +
        Quoted(dir / "profile") + " --dump-dom " + Quoted("file://" + (dir / "harness.html")) +
        " 2>" + Quoted(dir / "chromium.log");
    std::string dump;
    if (FILE* out = popen(command.c_str(), "r")) {
      char buffer[4096];
      for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, out)) > 0;) dump.append(buffer, got);
      const int status = pclose(out);
      EXPECT_EQ(status, 0) << "Chromium failed:\n" << ReadBytes(dir / "chromium.log");
    }

    constexpr std::string_view Open = "<pre id=\"report\">";
    const std::size_t start = dump.find(Open);
    const std::size_t end = dump.find("</pre>", start);
    if (start == std::string::npos || end == std::string::npos) {
      ADD_FAILURE() << "no report in Chromium's output:\n" << dump << ReadBytes(dir / "chromium.log");
      return {};
    }
    return ParseReport(DecodeUri(std::string_view(dump).substr(start + Open.size(), end - start - Open.size())));
  }

  std::string chromium;
  TTempDir dir;
};

TEST_P(PageInBrowser, ShowsEverySongInPageOrder) {
  const TSeen seen = Render(GetParam());
  ASSERT_THAT(seen.errors, IsEmpty());

  std::string text;
  for (const std::string& line : seen.text) text += line + "\n";
  std::size_t at = 0;
  for (const char* song : {"Queen", "Bicycle Race", "Radio Ga Ga", "ABBA", "Waterloo"}) {
    const std::size_t found = text.find(song, at);
    ASSERT_NE(found, std::string::npos) << song << " is missing or out of order in:\n" << text;
    at = found + 1;
  }
  EXPECT_THAT(seen.text.back(), testing::StartsWith("Created "));
  EXPECT_THAT(seen.text.back(), testing::EndsWith(" using Tunelark (freeware) by Brannoch"));
  EXPECT_THAT(seen.rows, ElementsAreArray(GetParam().rows));
}

TEST_P(PageInBrowser, StyleSheetReachesEveryClass) {
  const TSeen seen = Render(GetParam());
  ASSERT_THAT(seen.errors, IsEmpty());
  ASSERT_TRUE(seen.colours.count("converterinfo")) << "the credit paragraph has lost its class";
  for (const auto& [name, colours] : seen.colours) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(ClassColours.count(name)) << "a class the stylesheet does not know";
    EXPECT_THAT(colours, testing::ElementsAre(ClassColours.at(name)));
  }
  if (GetParam().layout == TPageLayout::Table) {
    EXPECT_EQ(seen.colours.size(), ClassColours.size()) << "a class of the table is missing";
  }
}

// Song tags holding a script, an image with an error handler, the start of
// a comment and other tags: the page runs none of it and shows it all as
// text, the playlist's file name in the title too.
TEST_P(PageInBrowser, HostilePlaylistRunsNoScriptAndShowsEverySong) {
  const std::string playlist = dir / "<b>hostile.m3u";
  fs::copy_file(TestData("hostile.m3u"), playlist);
  const TSeen seen = Render(GetParam(), playlist, 4);
  ASSERT_THAT(seen.errors, IsEmpty());
  EXPECT_EQ(seen.injected, "") << "a script of the playlist ran";
  EXPECT_EQ(seen.elements, 0) << "playlist text became elements";
  EXPECT_EQ(seen.title, "Playlist converted from <b>hostile.m3u");

  // With both layouts on, the browser moves the headings and songs out in
  // front of the table (see BothRows), so only their presence is checked.
  std::string text;
  for (const std::string& line : seen.text) text += line + "\n";
  for (const char* song : {"<script>document.body.dataset.injected = \"script\"</script>",
                           "<img src=x onerror=\"document.body.dataset.injected = 'img'\">", ".mp3",
                           "Comment <!--", "hides the rest --> of the page", ".<b>",
                           "Plain & Simple", "A > B < C & D", "<i>Italic", "<u>Underlined",
                           ".<svg onload=\"document['body']['dataset']['injected']='svg'\">"}) {
    EXPECT_THAT(text, testing::HasSubstr(song));
  }
  EXPECT_THAT(seen.text.back(), testing::EndsWith(" using Tunelark (freeware) by Brannoch"));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PageInBrowser,
    testing::Values(TLayout{"Paragraphs", TPageLayout::Paragraphs, {}}, TLayout{"Lists", TPageLayout::Lists, {}},
                    TLayout{"Table", TPageLayout::Table, TableRows},
                    TLayout{"ListsInTable", TPageLayout::ListsInTable, ListsInTableRows}),
    [](const testing::TestParamInfo<TLayout>& info) { return info.param.name; });

}  // namespace
