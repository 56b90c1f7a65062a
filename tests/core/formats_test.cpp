#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "TestSystem.h"
#include "conversion/Checks.h"
#include "conversion/FileUri.h"
#include "conversion/PageWriter.h"
#include "conversion/PlaylistKinds.h"
#include "conversion/TextList.h"
#include "platform/FileError.h"
#include "settings/Settings.h"

namespace {

constexpr std::string_view Charset = "<meta charset=\"utf-8\">\r\n";

// The date and time of FixedTime in the tests' locale.
constexpr std::string_view FixedDate =
    ThisSystem == TSystem::Windows ? "12/15/2026 2:30:05 PM" : "12/15/26 14:30:05";
constexpr std::time_t FixedTime = 1797345005;

std::string Replaced(std::string text, std::string_view what, std::string_view with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

std::string Golden(const std::string& name) {
  std::string page = ReadBytes(TestData(name));
  page = Replaced(page, "DATE", FixedDate);
  return Replaced(page, "HOME", TUNELARK_HOMEPAGE);
}

// A complete page as the fragment of the same options would be.
std::string Fragment(const std::string& page) {
  const std::size_t body = page.find("<body>") + 6;
  std::string fragment = page.substr(body);
  return fragment.substr(0, fragment.rfind("</body>\r\n</html>"));
}

class FormatsTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HasTestLocale()) GTEST_SKIP() << "not run in the tests' locale and time zone (run through ctest)";
    Settings = TSettings{};
    ApplyDefaults();
    Settings.IncludeType = 1;
  }
  void TearDown() override { Settings = TSettings{}; }

  // The page of a playlist with the bytes given, and the error that ended
  // it (empty for none).
  std::string Convert(const std::string& name, const std::string& bytes, std::string* error = nullptr) {
    WriteBytes(dir / name, bytes);
    return ConvertFile(dir / name, error);
  }
  std::string ConvertFile(const std::string& path, std::string* error = nullptr) {
    try {
      WritePage(path, dir / "page.html", FixedTime);
    } catch (const TError& raised) {
      if (!error) throw;
      *error = raised.what();
    }
    EXPECT_FALSE(PlaylistIn.IsOpen());
    EXPECT_FALSE(PageOut.IsOpen());
    return ReadBytes(dir / "page.html");
  }
  // The text list's lines of a playlist with the bytes given, and the
  // error that ended it.
  std::vector<std::string> List(const std::string& name, const std::string& bytes, std::string* error = nullptr) {
    WriteBytes(dir / name, bytes);
    std::vector<std::string> lines;
    try {
      ListPlaylist(dir / name, [&](const std::string& line) {
        lines.push_back(line);
        return true;
      });
    } catch (const TError& raised) {
      if (!error) throw;
      *error = raised.what();
    }
    EXPECT_FALSE(PlaylistIn.IsOpen());
    return lines;
  }

  TTempDir dir;
};

// A PLS and an XSPF give the page of their M3U equivalent (formats.m3u8)
// in every layout, complete and as a fragment: only the title's file name
// differs, and the charset line, which a PLS without the byte-order mark
// has not. The three files hold the same eight songs: artist and title from
// separate keys or one text, grouped without case, markup and "&" in a
// title, a stream's address, a song without a file, a file alone, Greek and
// CJK text, a creator alone and a location alone with a length.
TEST_F(FormatsTest, PagesEqualThoseOfTheM3uEquivalent) {
  struct TLayout {
    const char* golden;
    TPageLayout layout;
  };
  const TLayout layouts[] = {
      {"pages/formats-paragraphs.html", TPageLayout::Paragraphs},
      {"pages/formats-lists.html", TPageLayout::Lists},
      {"pages/formats-table.html", TPageLayout::Table},
      {"pages/formats-both-layouts.html", TPageLayout::ListsInTable},
  };
  struct TSource {
    const char* name;
    bool utf8;
  };
  const TSource sources[] = {{"formats.m3u8", true}, {"formats.pls", false}, {"formats.xspf", true}};
  for (const TLayout& layout : layouts) {
    const std::string golden = Golden(layout.golden);
    ASSERT_EQ(golden.rfind("<html>\r\n<head>\r\n" + std::string(Charset), 0), 0u);
    for (const TSource& source : sources) {
      for (const TFlag fullpage : {1, 0}) {
        SCOPED_TRACE(std::string(layout.golden) + ", " + source.name + (fullpage ? "" : ", fragment"));
        ApplyDefaults();
        Settings.IncludeType = 1;
        Settings.Fullpage = fullpage;
        SetPageLayout(Settings, layout.layout);
        std::string expected = Replaced(golden, "from formats.m3u8", std::string("from ") + source.name);
        if (!source.utf8) expected = Replaced(expected, Charset, "");
        if (!fullpage) expected = Fragment(expected);
        EXPECT_EQ(Convert(source.name, ReadBytes(TestData(source.name))), expected);
        EXPECT_EQ(AddedCount, 8);
        EXPECT_EQ(LastArtist, "Queen");
      }
    }
  }
}

TEST_F(FormatsTest, TextListsEqualThatOfTheM3uEquivalent) {
  Settings.IncludeLength = 1;
  const std::vector<std::string> expected = {
      "Queen - Bicycle Race.mp3  (4:05)",
      "queen - Radio <Ga> & \"Ga\".mp3  (3:20)",
      "no artist - Only A Title.aac  (N/A)",
      "ABBA - Waterloo - Live  (3:10)",
      "Bj\xC3\xB6rk - J\xC3\xB3ga.flac  (N/A)",
      "\xCE\xA3\xCF\x89\xCE\xBA\xCF\x81\xCE\xAC\xCF\x84\xCE\xB7\xCF\x82 - \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Song.wav  (1:01)",
      "Prince - Kiss.mp3  (3:46)",
      "Queen - Flash.wma  (2:48)",
  };
  for (const char* name : {"formats.m3u8", "formats.pls", "formats.xspf"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(List(name, ReadBytes(TestData(name))), expected);
  }
}

// How the lines of a PLS make its entries: the header in any letter case
// after a byte-order mark, keys in any case and order, numbers with or
// without leading zeros, entries with parts missing, lines of one entry
// apart or twice, other sections and keys, lines ending in LF or CR LF.
TEST_F(FormatsTest, PlsEntries) {
  Settings.IncludeLength = 1;
  struct TCase {
    const char* name;
    std::string body;  // after the header line
    std::vector<std::string> lines;
  };
  const TCase cases[] = {
      {"title, file and length",
       "File1=C:\\A - B.mp3\nTitle1=Queen - Song\nLength1=245\n",
       {"Queen - Song.mp3  (4:05)"}},
      {"no title: the file's name, no length",
       "File1=C:\\Music\\Queen - Song.MP3\r\nLength1=245\r\nArtist1=Nobody\r\n",
       {"Queen - Song.mp3  (N/A)"}},
      {"no length, -1, an empty title",
       "File1=a.ogg\nTitle1=One\nFile2=b.ogg\nTitle2=Two\nLength2=-1\nFile3=X - c.ogg\nTitle3=\n",
       {"no artist - One.ogg  (N/A)", "no artist - Two.ogg  (N/A)", "X - c.ogg  (N/A)"}},
      {"no file: a song without a type",
       "Title1=A - B\nLength1=61\n",
       {"A - B  (1:01)"}},
      {"nothing but a length",
       "Length1=5\n",
       {"no artist -   (N/A)"}},
      {"numbers missing and out of order",
       "File3=c.mp3\nTitle3=C\nFile1=a.mp3\nTitle1=A\nFile10=j.mp3\nTitle10=J\n",
       {"no artist - C.mp3  (N/A)", "no artist - A.mp3  (N/A)", "no artist - J.mp3  (N/A)"}},
      {"leading zeros name the same number",
       "File01=a.mp3\nTitle1=A\nLength001=60\n",
       {"no artist - A.mp3  (1:00)"}},
      {"an entry's lines apart: each run is a song",
       "File1=a.mp3\nFile2=b.mp3\nTitle1=A\nTitle2=B\n",
       {"no artist - a.mp3  (N/A)", "no artist - b.mp3  (N/A)", "no artist - A  (N/A)", "no artist - B  (N/A)"}},
      {"a key twice begins another song",
       "File1=a.mp3\nTitle1=A\nTitle1=Again\nFile1=b.mp3\n",
       {"no artist - A.mp3  (N/A)", "no artist - Again.mp3  (N/A)"}},
      {"other sections, keys, comments and blank lines",
       "Version=2\nNumberOfEntries=1\n; File9=comment.mp3\n\nFile=x.mp3\nFileX=y.mp3\n"
       "[other]\nFile5=skipped.mp3\n[PlayList]\nFile1=a.mp3\nTitle1=A\n",
       {"no artist - A.mp3  (N/A)"}},
      {"blanks around the key, none taken from the value",
       "  File1 = a.mp3\n Title1 =  A \n",
       {"no artist -   A .mp3  (N/A)"}},
      {"the info line's rules: an empty artist, the first separator splits",
       "Title1= - Song\nTitle2=A - B - C\nTitle3=Earth, Wind - Fire\n",
       {"no artist - Song  (N/A)", "A - B - C  (N/A)", "Earth, Wind - Fire  (N/A)"}},
      {"an artist key with the title only",
       "Artist1=Queen\nTitle1=Song\nArtist2=\nTitle2=Other\n",
       {"Queen - Song  (N/A)", "no artist - Other  (N/A)"}},
      {"a lone CR dropped, a Ctrl-Z ends the file",
       "Title1=A\rB\r\nFile1=a.mp3\r\n\x1ATitle2=Gone\r\n",
       {"no artist - AB.mp3  (N/A)"}},
      {"an empty playlist", "", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* header : {"[playlist]\r\n", "\xEF\xBB\xBF[PlayList]\n"}) {
      EXPECT_EQ(List("case.pls", header + c.body), c.lines);
    }
  }
}

std::string Xspf(const std::string& tracks, std::string_view root = "<playlist xmlns=\"http://xspf.org/ns/0/\">",
                 std::string_view end = "</playlist>") {
  return "<?xml version=\"1.0\"?>\n" + std::string(root) + "<trackList>" + tracks + "</trackList>" + std::string(end);
}

// How the tracks of an XSPF make their entries.
TEST_F(FormatsTest, XspfEntries) {
  Settings.IncludeLength = 1;
  struct TCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string prefixed =
      "<?xml version='1.0' encoding='UTF-8'?>\r\n<x:playlist xmlns:x='http://xspf.org/ns/0/' xmlns='urn:other'>"
      "<x:trackList><x:track><x:title>T</x:title><title>Not</title><x:location>a.mp3</x:location></x:track>"
      "<track><title>Other namespace</title></track></x:trackList></x:playlist>";
  const TCase cases[] = {
      {"creator and title", Xspf("<track><creator>A</creator><title>T</title></track>"), {"A - T  (N/A)"}},
      {"a creator alone takes the title of the file name",
       Xspf("<track><creator>A</creator><location>file:///m/B%20-%20Song.Mp3</location></track>"
            "<track><creator>A</creator></track>"),
       {"A - Song.mp3  (N/A)", "A -   (N/A)"}},
      {"neither: the file name, with the length",
       Xspf("<track><location>C%20-%20D.ogg</location><duration>61000</duration></track><track/>"),
       {"no artist - C%20-%20D.ogg  (1:01)", "no artist -   (N/A)"}},
      {"blank texts count as none",
       Xspf("<track><creator> </creator><title>\n </title><location>file:/x/E%20-%20F.wav</location></track>"),
       {"E - F.wav  (N/A)"}},
      {"durations rounded down, negative unknown",
       Xspf("<track><title>a</title><duration>999</duration></track>"
            "<track><title>b</title><duration> 60001\n</duration></track>"
            "<track><title>c</title><duration>-1</duration></track>"
            "<track><title>d</title><duration>2147483647999</duration></track>"),
       {"no artist - a  (0:00)", "no artist - b  (1:00)", "no artist - c  (N/A)", "no artist - d  (35791394:07)"}},
      {"entities, references and CDATA decoded, line breaks as blanks",
       Xspf("<track><title>&lt;b&gt; &amp;amp; &#x41;&#66;<![CDATA[<i>&lt;]]>\r\n  two</title></track>"),
       {"no artist - <b> &amp; AB<i>&lt;   two  (N/A)"}},
      {"prefixes and other namespaces", prefixed, {"no artist - T.mp3  (N/A)"}},
      {"a playlist without the namespace",
       Xspf("<track><title>T</title></track>", "<playlist>"), {"no artist - T  (N/A)"}},
      {"tracks outside a trackList, fields nested deeper, the first of each",
       "<playlist><track><title>No</title></track><trackList><track><title>T<b>x</b></title>"
       "<extension><title>No</title></extension><title>Second</title><location>a.mp3</location>"
       "<location>b.ogg</location></track></trackList></playlist>",
       {"no artist - T.mp3  (N/A)"}},
      {"a root of another name or namespace has no songs",
       Xspf("<track><title>T</title></track>", "<playlist xmlns='urn:x'>"), {}},
      {"an empty trackList", Xspf(""), {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(List("case.xspf", c.bytes), c.lines);
  }
}

// A location as a path of this system: "file:" URIs percent-decoded, a
// drive's path without the slash before it, a server's name as a share;
// anything else as it stands.
TEST(FileUri, LocationsAsPaths) {
  const bool windows = ThisSystem == TSystem::Windows;
  struct TCase {
    const char* location;
    const char* posix;
    const char* windows;
  };
  const TCase cases[] = {
      {"file:///home/u/a%20b%C3%A9.mp3", "/home/u/a b\xC3\xA9.mp3", "\\home\\u\\a b\xC3\xA9.mp3"},
      {"FILE:///C:/Music/Q%20-%20S.mp3", "C:/Music/Q - S.mp3", "C:\\Music\\Q - S.mp3"},
      {"file:///c|/x.mp3", "c:/x.mp3", "c:\\x.mp3"},
      {"file://localhost/C:/x.mp3", "C:/x.mp3", "C:\\x.mp3"},
      {"file://server/share/x.mp3", "//server/share/x.mp3", "\\\\server\\share\\x.mp3"},
      {"file:/x/y.mp3", "/x/y.mp3", "\\x\\y.mp3"},
      {"file:///x/100%/%zz%4", "/x/100%/%zz%4", "\\x\\100%\\%zz%4"},
      {"http://host/a%20b.mp3", "http://host/a%20b.mp3", "http://host/a%20b.mp3"},
      {"music/a%20b.mp3", "music/a%20b.mp3", "music/a%20b.mp3"},
      {"fil", "fil", "fil"},
  };
  for (const TCase& c : cases) EXPECT_EQ(LocationPath(c.location), windows ? c.windows : c.posix) << c.location;
}

// A malformed playlist ends the page at the last whole song before the
// fault, with the message naming it, and the text list with the lines
// before it.
TEST_F(FormatsTest, MalformedPlaylistsKeepTheSongsBeforeTheFault) {
  const std::string song1 = "<track><title>One</title></track>\n";
  const std::string song2 = "<track><title>Two</title></track>\n";
  struct TCase {
    const char* name;
    const char* file;
    std::string bytes;
    std::string error;
    int songs;
    // Wine's XmlLite, under which the Windows tests run, takes an unknown
    // entity as text and bytes that are no UTF-8 as they come.
    TSystem system = TSystem::Any;
  };
  const TCase cases[] = {
      {"PLS length not a whole number", "bad.pls",
       "[playlist]\nFile1=a.mp3\nTitle1=One\nLength1=4:05\nTitle2=Two\n",
       "'4:05' is not a valid integer value", 0},
      {"PLS length after a good song", "bad.pls",
       "[playlist]\nTitle1=One\nLength1=5\nTitle2=Two\nLength2=\nTitle3=C\n", "'' is not a valid integer value", 1},
      {"XSPF duration not a number", "bad.xspf",
       Xspf(song1 + "<track><title>Two</title><duration>4.5</duration></track>"),
       "'4.5' is not a valid integer value", 1},
      {"XSPF broken off inside a track", "bad.xspf",
       "<playlist><trackList>\n" + song1 + song2 + "<track><title>Thr", "The playlist is not well-formed XML at line 4", 2},
      {"XSPF broken off after the last track", "bad.xspf",
       "<playlist><trackList>\n" + song1 + "<track><title>Two</title></track>",
       "The playlist is not well-formed XML at line 3", 2},
      {"XSPF mismatched tags", "bad.xspf",
       "<playlist><trackList>\n" + song1 + "<track><title>Two</track>\n" + song2,
       "The playlist is not well-formed XML at line 3", 1},
      {"XSPF an undeclared entity", "bad.xspf",
       "<playlist><trackList>\n" + song1 + "<track><title>&nbsp;</title></track></trackList></playlist>",
       "The playlist is not well-formed XML at line 3", 1, TSystem::Posix},
      {"XSPF bytes that are no UTF-8", "bad.xspf",
       "<playlist><trackList>\n" + song1 + song2 + "<track><title>\xE9</title></track></trackList></playlist>",
       "The playlist is not well-formed XML at line 4", 2, TSystem::Posix},
      {"XSPF text after the root", "bad.xspf",
       "<playlist><trackList>\n" + song1 + "</trackList></playlist>\n<more/>",
       "The playlist is not well-formed XML at line 4", 1},
  };
  for (const TCase& c : cases) {
    if (!RunsHere(c.system)) continue;
    SCOPED_TRACE(c.name);
    std::string error;
    const std::string page = Convert(c.file, c.bytes, &error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(AddedCount, c.songs);
    EXPECT_THAT(page, ::testing::Not(::testing::HasSubstr("converterinfo")));
    EXPECT_EQ(page.find("One") != std::string::npos, c.songs > 0);
    EXPECT_EQ(page.find("Two") != std::string::npos, c.songs > 1);
    std::string listError;
    EXPECT_EQ(List(c.file, c.bytes, &listError).size(), static_cast<std::size_t>(c.songs));
    EXPECT_EQ(listError, c.error);
  }
}

// A document type is refused before anything of it is read, with its own
// message: no entity it declares is expanded, however many it would make,
// and none is fetched.
TEST_F(FormatsTest, DocumentTypesAreRefused) {
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE playlist [\n<!ENTITY l0 \"ha\">\n";
  for (int i = 1; i <= 30; ++i)
    laughs += "<!ENTITY l" + std::to_string(i) + " \"" + [&] {
      std::string ten;
      for (int k = 0; k < 10; ++k) ten += "&l" + std::to_string(i - 1) + ";";
      return ten;
    }() + "\">\n";
  laughs += "]>\n<playlist><trackList><track><title>&l30;</title></track></trackList></playlist>";
  const std::string external =
      "<?xml version=\"1.0\"?>\n\n<!DOCTYPE playlist SYSTEM \"file:///etc/passwd\">\n<playlist/>";
  struct TCase {
    const char* name;
    std::string bytes;
    std::string error;
  };
  const TCase cases[] = {
      {"billion laughs", laughs, "The playlist declares a document type at line 2, which is not read"},
      {"an external one", external, "The playlist declares a document type at line 3, which is not read"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / "types.xspf", c.bytes);
    std::string error;
    Settings.Fullpage = 0;
    EXPECT_EQ(ConvertFile(dir / "types.xspf", &error), "");
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(AddedCount, 0);
    EXPECT_THROW(HasPlaylistStart(TPlaylistKind::Xspf, dir / "types.xspf"), TError);
  }
}

// The request's fields and boxes, writing down what the checks did.
class TRecordingHost : public TCheckFields, public TCheckBoxes {
public:
  std::string Source, Dest;
  std::vector<std::string> Events;
  std::string SourceText() const override { return Source; }
  std::string DestText() const override { return Dest; }
  void FocusSource() override { Events.push_back("focus source"); }
  void FocusDest() override { Events.push_back("focus dest"); }
  void ShowErrorDialog(const std::string& message) override { Events.push_back(message); }
  bool AskWarning(const std::string&) override { return true; }
};

// The checks take ".pls" and ".xspf" in any letter case, with a header: a
// first line "[playlist]" in any letter case after a byte-order mark, or an
// XML document whose root is an XSPF playlist.
TEST_F(FormatsTest, ChecksTakePlsAndXspfWithTheirHeaders) {
  const std::vector<std::string> taken, refused = {"Invalid playlist.", "focus source"};
  const std::string xspf = Xspf("");
  struct TCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> events;
  };
  const TCase cases[] = {
      {"a.pls", "[playlist]\r\nFile1=a.mp3\r\n", taken},
      {"b.PLS", "[PlayList]\n", taken},
      {"c.Pls", "\xEF\xBB\xBF[PLAYLIST]", taken},
      {"d.pls", "File1=a.mp3\r\n[playlist]\r\n", refused},
      {"e.pls", "[playlist] \r\n", refused},
      {"f.pls", "#EXTM3U\r\n", refused},
      {"g.pls", "", refused},
      {"a.xspf", xspf, taken},
      {"b.XSPF", "\xEF\xBB\xBF<!-- a comment -->\n<playlist version='1'/>", taken},
      {"c.Xspf", "<x:playlist xmlns:x='http://xspf.org/ns/0/'>", taken},
      {"d.xspf", "<playlist xmlns='urn:other'/>", refused},
      {"e.xspf", "<html><playlist/></html>", refused},
      {"f.xspf", "#EXTM3U\r\n", refused},
      {"g.xspf", "", refused},
      {"h.xspf", "<?xml version='1.0'?><!-- cut", refused},
      {"list.pls.txt", "[playlist]\n", {"Source file is not an m3u file.", "focus source"}},
      {"list.xspf8", xspf, {"Source file is not an m3u file.", "focus source"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / c.name, c.bytes);
    TRecordingHost host;
    host.Source = dir / c.name;
    host.Dest = dir / "new.htm";
    EXPECT_EQ(CanCreate(host, host, true, true), c.events.empty());
    EXPECT_EQ(host.Events, c.events);
  }
}

}  // namespace
