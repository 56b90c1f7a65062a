#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <new>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "SmallDisk.h"
#include "TestFiles.h"
#include "TestSystem.h"
#include "conversion/PageWriter.h"
#include "conversion/ScanPath.h"
#include "conversion/TextList.h"
#include "platform/FileError.h"
#include "settings/Settings.h"

using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

constexpr std::string_view Credit =
    "<p class=\"converterinfo\" style=\"font-size: 7pt\">\r\n"
    "Created DATE using <a href=\"HOME\" target=\"_new\">Tunelark</a> (freeware) by Brannoch\r\n";

// The date and time of 2026-12-15 14:30:05 UTC in the C locale, and on
// Windows in US English.
constexpr std::string_view FixedDate =
    ThisSystem == TSystem::Windows ? "12/15/2026 2:30:05 PM" : "12/15/26 14:30:05";

std::string ReplaceFirst(std::string text, std::string_view what, std::string_view with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

std::string Fill(std::string text) {
  for (auto [mark, value] : {std::pair<std::string_view, std::string_view>{"DATE", FixedDate},
                             {"HOME", TUNELARK_HOMEPAGE}}) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

class PageWriterTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HasTestLocale()) GTEST_SKIP() << "not run in the tests' locale and time zone (run through ctest)";
    Settings = TSettings{};
    ApplyDefaults();
    std::filesystem::copy_file(TestData("list.m3u"), dir / "list.m3u");
  }
  void TearDown() override { Settings = TSettings{}; }

  // Writes the page of the given playlist text (header included) with the clock fixed.
  std::string Convert(const std::string& playlist, std::int32_t expectedCount = -1) {
    WriteBytes(dir / "other.m3u", playlist);
    return ConvertFile(dir / "other.m3u", expectedCount);
  }
  std::string ConvertFile(const std::string& source, std::int32_t expectedCount = -1) {
    std::int32_t count = WritePage(source, dir / "page.html", FixedTime);
    EXPECT_EQ(count, AddedCount);
    if (expectedCount >= 0) {
      EXPECT_EQ(count, expectedCount);
    }
    EXPECT_FALSE(PlaylistIn.IsOpen());
    EXPECT_FALSE(PageOut.IsOpen());
    return ReadBytes(dir / "page.html");
  }

  static constexpr std::time_t FixedTime = 1797345005;  // 2026-12-15 14:30:05 UTC
  TTempDir dir;
};

TEST_F(PageWriterTest, WritesTheThreeLayoutsByteForByte) {
  struct TCase {
    const char* golden;
    TPageLayout layout;
  };
  const TCase cases[] = {
      {"pages/paragraphs.html", TPageLayout::Paragraphs},
      {"pages/lists.html", TPageLayout::Lists},
      {"pages/table.html", TPageLayout::Table},
      {"pages/both-layouts.html", TPageLayout::ListsInTable},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.golden);
    SetPageLayout(Settings, c.layout);
    EXPECT_EQ(ConvertFile(dir / "list.m3u", 3), Fill(ReadBytes(TestData(c.golden))));
    EXPECT_EQ(LastArtist, "ABBA");
  }
}

TEST_F(PageWriterTest, FrameVariants) {
  const std::string oneSong = "#EXTM3U\r\n#EXTINF:245,Queen - Bicycle Race\r\nC:\\Queen - Bicycle Race.mp3\r\n";
  struct TCase {
    const char* name;
    void (*configure)();
    std::string playlist;
    std::string page;
  };
  const TCase cases[] = {
      {"fragment, paragraphs", [] { Settings.Fullpage = 0; }, oneSong,
       "\r\n<p>\r\n<h2>Queen</h2><p>\r\n   Bicycle Race <strong>4:05</strong>\r\n" + std::string(Credit)},
      {"fragment, table", [] { Settings.Fullpage = 0; SetPageLayout(Settings, TPageLayout::Table); }, oneSong,
       "\r\n<p align=\"center\">\r\n<table>\r\n   <tr>\r\n"
       "      <td class=\"artist\" colspan=\"3\"><h2>Queen</h2></td>\r\n   </tr><tr>\r\n"
       "      <td class=\"title1\">Bicycle Race</td>\r\n"
       "      <td class=\"length1\"> <strong>4:05</strong></td>\r\n"
       "      <td class=\"type1\"></td>\r\n   </tr>\r\n</table>\r\n"
       "<p class=\"converterinfo\" align=\"center\" style=\"font-size: 7pt\">\r\n"
       "Created DATE using <a href=\"HOME\" target=\"_new\">Tunelark</a> (freeware) by Brannoch\r\n"},
      {"title and stylesheet written as they stand",
       [] { Settings.PageTitle.Assign("My <Songs> & more"); Settings.StyleSheet.Assign("css/a b.css"); },
       "#EXTM3U\r\n",
       "<html>\r\n<head>\r\n   <title>My <Songs> & more</title>\r\n"
       "   <link rel=\"stylesheet\" href=\"css/a b.css\" type=\"text/css\">\r\n</head>\r\n<body>\r\n" +
           std::string(Credit) + "</body>\r\n</html>"},
      {"header only, lists", [] { SetPageLayout(Settings, TPageLayout::Lists); }, "#EXTM3U",
       "<html>\r\n<head>\r\n   <title>Playlist converted from other.m3u</title>\r\n</head>\r\n<body>\r\n"
       "</ul>\r\n" + std::string(Credit) + "</body>\r\n</html>"},
      {"empty file, fragment", [] { Settings.Fullpage = 0; }, "", "\r\n" + std::string(Credit)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ApplyDefaults();
    c.configure();
    EXPECT_EQ(Convert(c.playlist), Fill(c.page));
  }
}

// Every text the program adds to a page follows the page: in a UTF-8
// playlist's page it is UTF-8, in any other it is in the code page, as it
// ever was. On Windows the playlist's name is UTF-8 within the program and
// the title and stylesheet are typed in the code page; a name's character
// that the code page cannot hold is a character reference in a code page
// page. Elsewhere every text is the system's bytes and passes as it is.
TEST_F(PageWriterTest, TextsTheProgramAddsFollowThePage) {
  const bool windows = ThisSystem == TSystem::Windows;
  const std::string charset = "<meta charset=\"utf-8\">\r\n";
  struct {
    const char* name;
    std::string source, title, style;
    std::string windowsHead, otherHead;  // between <head> and </head>
  } const cases[] = {
      {"a Latin name, UTF-8 page", "caf\xC3\xA9.m3u8", "", "",
       charset + "   <title>Playlist converted from caf\xC3\xA9.m3u8</title>\r\n",
       charset + "   <title>Playlist converted from caf\xC3\xA9.m3u8</title>\r\n"},
      {"a Latin name, code page page", "caf\xC3\xA9.m3u", "", "",
       "   <title>Playlist converted from caf\xE9.m3u</title>\r\n",
       "   <title>Playlist converted from caf\xC3\xA9.m3u</title>\r\n"},
      {"a Greek name and an emoji, UTF-8 page", "\xCE\xA9mega \xF0\x9F\x8E\xB5.m3u8", "", "",
       charset + "   <title>Playlist converted from \xCE\xA9mega \xF0\x9F\x8E\xB5.m3u8</title>\r\n",
       charset + "   <title>Playlist converted from \xCE\xA9mega \xF0\x9F\x8E\xB5.m3u8</title>\r\n"},
      {"a Greek name and an emoji, code page page", "\xCE\xA9mega \xF0\x9F\x8E\xB5.m3u", "", "",
       "   <title>Playlist converted from &#937;mega &#127925;.m3u</title>\r\n",
       "   <title>Playlist converted from \xCE\xA9mega \xF0\x9F\x8E\xB5.m3u</title>\r\n"},
      {"title and stylesheet typed, UTF-8 page", "typed.m3u8", "Caf\xE9", "\xE9t\xE9.css",
       charset + "   <title>Caf\xC3\xA9</title>\r\n"
                 "   <link rel=\"stylesheet\" href=\"\xC3\xA9t\xC3\xA9.css\" type=\"text/css\">\r\n",
       charset + "   <title>Caf\xE9</title>\r\n"
                 "   <link rel=\"stylesheet\" href=\"\xE9t\xE9.css\" type=\"text/css\">\r\n"},
      {"title and stylesheet typed, code page page", "typed.m3u", "Caf\xE9", "\xE9t\xE9.css",
       "   <title>Caf\xE9</title>\r\n"
       "   <link rel=\"stylesheet\" href=\"\xE9t\xE9.css\" type=\"text/css\">\r\n",
       "   <title>Caf\xE9</title>\r\n"
       "   <link rel=\"stylesheet\" href=\"\xE9t\xE9.css\" type=\"text/css\">\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ApplyDefaults();
    Settings.PageTitle.Assign(c.title);
    Settings.StyleSheet.Assign(c.style);
    WriteBytes(dir / c.source, "#EXTM3U\r\n");
    const std::string page = ConvertFile(dir / c.source, 0);
    const std::string head = "<html>\r\n<head>\r\n";
    ASSERT_EQ(page.rfind(head, 0), 0u);
    EXPECT_EQ(page.substr(head.size(), page.find("</head>") - head.size()),
              windows ? c.windowsHead : c.otherHead);
  }
}

// What a complete page holds between its head and its end: the page a
// fragment is.
std::string Fragment(const std::string& page) {
  const std::size_t from = page.find("<body>") + 6;
  const std::string_view end = "</body>\r\n</html>";
  return page.substr(from, page.size() - end.size() - from);
}

// The text of a UTF-8 playlist (a ".m3u8" name or a byte-order mark) goes
// into the page as it is, every byte: artists and titles in Latin with
// accents, Greek, CJK and emoji, and bytes that are not UTF-8 at all. Only
// the head of a complete page differs from that of the same text in a
// ".m3u" without a mark: it names its character set on a line of its own
// first. Artists are grouped by their bytes with the letters A to Z
// compared without case, also inside multi-byte characters.
TEST_F(PageWriterTest, Utf8PlaylistsGiveTheirPagesWithTheCharacterSet) {
  const std::string text = ReadBytes(TestData("utf8.m3u8"));
  const std::string mark = "\xEF\xBB\xBF";
  const std::string_view charset = "<meta charset=\"utf-8\">\r\n";
  struct TSource {
    const char* name;
    std::string bytes;
    bool utf8;
  };
  const TSource sources[] = {
      {"songs.m3u8", text, true},
      {"marked.M3U8", mark + text, true},
      {"marked.m3u", mark + text, true},
      {"songs.m3u", text, false},
  };
  struct TLayout {
    const char* golden;
    TPageLayout layout;
  };
  const TLayout layouts[] = {
      {"pages/utf8-paragraphs.html", TPageLayout::Paragraphs},
      {"pages/utf8-lists.html", TPageLayout::Lists},
      {"pages/utf8-table.html", TPageLayout::Table},
      {"pages/utf8-both-layouts.html", TPageLayout::ListsInTable},
  };
  for (const TSource& source : sources) WriteBytes(dir / source.name, source.bytes);
  for (const TLayout& layout : layouts) {
    // Made from songs.m3u8.
    const std::string golden = Fill(ReadBytes(TestData(layout.golden)));
    ASSERT_EQ(golden.rfind("<html>\r\n<head>\r\n" + std::string(charset) + "   <title>", 0), 0u);
    for (const TSource& source : sources) {
      for (const TFlag fullpage : {1, 0}) {
        SCOPED_TRACE(std::string(layout.golden) + ", " + source.name + (fullpage ? "" : ", fragment"));
        ApplyDefaults();
        Settings.IncludeType = 1;
        SetPageLayout(Settings, layout.layout);
        Settings.Fullpage = fullpage;
        std::string expected = ReplaceFirst(golden, "from songs.m3u8", std::string("from ") + source.name);
        if (!source.utf8) expected = ReplaceFirst(expected, charset, "");
        if (!fullpage) expected = Fragment(expected);
        EXPECT_EQ(ConvertFile(dir / source.name, 11), expected);
        EXPECT_EQ(LastArtist, "Caf\xE9 Tacvba");
      }
    }
  }
}

// The songs of the page between the body and the credit paragraph.
std::string Songs(const std::string& page) {
  std::size_t from = page.find("<body>") + 6;
  return page.substr(from, page.find("<p class=\"converterinfo\"") - from);
}

TEST_F(PageWriterTest, MarkupAndFieldChoices) {
  const std::string twoSongs =
      "#EXTM3U\r\n#EXTINF:245,Queen - A & <B>\r\nC:\\x.MP3\r\nC:\\Queen - Second\r\n";
  struct TCase {
    const char* name;
    void (*configure)();
    const char* songs;
  };
  const TCase cases[] = {
      {"defaults", [] {},
       "\r\n<p>\r\n<h2>Queen</h2><p>\r\n   A & &lt;B&gt; <strong>4:05</strong><br>\r\n   Second <strong>N/A</strong>\r\n"},
      {"type without markup after the length", [] { Settings.IncludeType = 1; Settings.TypeFormat = 0; },
       "\r\n<p>\r\n<h2>Queen</h2><p>\r\n   A & &lt;B&gt; <strong>4:05</strong> .mp3<br>\r\n   Second <strong>N/A</strong> \r\n"},
      {"type in its element, no length", [] { Settings.IncludeType = 1; Settings.IncludeLength = 0; },
       "\r\n<p>\r\n<h2>Queen</h2><p>\r\n   A & &lt;B&gt; <em>.mp3</em><br>\r\n   Second <em></em>\r\n"},
      {"artist as strong, title as i", [] { Settings.ArtistFormat = 7; Settings.TitleFormat = 4; },
       "\r\n<p>\r\n<strong>Queen</strong><p>\r\n   <i>A & &lt;B&gt;</i> <strong>4:05</strong><br>\r\n"
       "   <i>Second</i> <strong>N/A</strong>\r\n"},
      {"artist as em, title as b", [] { Settings.ArtistFormat = 8; Settings.TitleFormat = 3; },
       "\r\n<p>\r\n<em>Queen</em><p>\r\n   <b>A & &lt;B&gt;</b> <strong>4:05</strong><br>\r\n"
       "   <b>Second</b> <strong>N/A</strong>\r\n"},
      {"negative formats mean no markup", [] { Settings.ArtistFormat = -1; Settings.LengthFormat = -7; },
       "\r\n<p>\r\nQueen<p>\r\n   A & &lt;B&gt; 4:05<br>\r\n   Second N/A\r\n"},
      {"formats beyond the lists give a nameless element",
       [] { Settings.ArtistFormat = 11; Settings.LengthFormat = 5; },
       "\r\n<p>\r\n<>Queen</><p>\r\n   A & &lt;B&gt; <>4:05</><br>\r\n   Second <>N/A</>\r\n"},
      {"table without length",
       [] {
         SetPageLayout(Settings, TPageLayout::Table);
         Settings.IncludeLength = 0;
         Settings.IncludeType = 1;
       },
       "\r\n<p align=\"center\">\r\n<table>\r\n   <tr>\r\n"
       "      <td class=\"artist\" colspan=\"3\"><h2>Queen</h2></td>\r\n   </tr><tr>\r\n"
       "      <td class=\"title1\">A & &lt;B&gt;</td>\r\n      <td class=\"length1\"></td>\r\n"
       "      <td class=\"type1\"> <em>.mp3</em></td>\r\n   </tr><tr>\r\n"
       "      <td class=\"title0\">Second</td>\r\n      <td class=\"length0\"></td>\r\n"
       "      <td class=\"type0\"> <em></em></td>\r\n   </tr>\r\n</table>\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ApplyDefaults();
    c.configure();
    EXPECT_EQ(Songs(Convert(twoSongs, 2)), c.songs);
  }
}

// Tags, scripts and comments in song tags and file names are shown as text:
// "<" and ">" become character references wherever playlist text is written,
// the playlist's own name in the page title included; "&" stays as it is.
TEST_F(PageWriterTest, PlaylistTextCannotBecomeMarkup) {
  // Windows allows no "<" or ">" in a file name: there the title shows the
  // plain name.
  const std::string name = ThisSystem == TSystem::Windows ? "hostile.m3u" : "<b>hostile.m3u";
  const std::string playlist = dir / name;
  std::filesystem::copy_file(TestData("hostile.m3u"), playlist);
  for (auto [expected, layout] :
       {std::pair<const char*, TPageLayout>{"pages/hostile-paragraphs.html", TPageLayout::Paragraphs},
        {"pages/hostile-table.html", TPageLayout::Table}}) {
    SCOPED_TRACE(expected);
    ApplyDefaults();
    Settings.IncludeType = 1;
    SetPageLayout(Settings, layout);
    std::string page = Fill(ReadBytes(TestData(expected)));
    if (ThisSystem == TSystem::Windows) page = ReplaceFirst(page, "from &lt;b&gt;hostile.m3u", "from hostile.m3u");
    EXPECT_EQ(ConvertFile(playlist, 4), page);
  }
  EXPECT_EQ(LastArtist, "<i>Italic") << "the run state keeps the text as read";

  // A song longer than the write buffer is written in parts, escaped all the same.
  ApplyDefaults();
  Settings.IncludeType = 1;
  std::string tags;
  for (int i = 0; i < 100000; ++i) tags += "<a>";
  std::string page = Convert("#EXTM3U\r\n#EXTINF:1,<p> - " + tags + "\r\nC:\\x.<p>\r\n", 1);
  std::size_t references = 0;
  for (std::size_t at = page.find("&lt;a&gt;"); at != std::string::npos; at = page.find("&lt;a&gt;", at + 1))
    ++references;
  EXPECT_EQ(references, 100000u);
  EXPECT_EQ(page.find("<a>"), std::string::npos);
  EXPECT_NE(page.find("<h2>&lt;p&gt;</h2>"), std::string::npos);
  EXPECT_NE(page.find("<em>.&lt;p&gt;</em>"), std::string::npos);
}

TEST_F(PageWriterTest, GroupsConsecutiveSongsOfOneArtistIgnoringAsciiCase) {
  Settings.IncludeLength = 0;
  EXPECT_EQ(Songs(Convert("#EXTM3U\r\nC:\\Queen - One.mp3\r\nC:\\QUEEN - Two.mp3\r\nC:\\ABBA - Three.mp3\r\n"
                          "C:\\Queen - Four.mp3\r\nC:\\\xC9t\xE9 - Five.mp3\r\nC:\\\xE9t\xE9 - Six.mp3\r\n"
                          "C:\\Electric Light - Seven.mp3\r\nC:\\ELECTRIC LIGHT - Eight.mp3\r\n"
                          "C:\\Electric Lighz - Nine.mp3\r\nC:\\\xE9t\xE9 - Ten.mp3\r\n",
                          10)),
            "\r\n<p>\r\n<h2>Queen</h2><p>\r\n   One<br>\r\n   Two\r\n"
            "<p>\r\n<h2>ABBA</h2><p>\r\n   Three\r\n"
            "<p>\r\n<h2>Queen</h2><p>\r\n   Four\r\n"
            "<p>\r\n<h2>\xC9t\xE9</h2><p>\r\n   Five\r\n"
            "<p>\r\n<h2>\xE9t\xE9</h2><p>\r\n   Six\r\n"
            "<p>\r\n<h2>Electric Light</h2><p>\r\n   Seven<br>\r\n   Eight\r\n"
            "<p>\r\n<h2>Electric Lighz</h2><p>\r\n   Nine\r\n"
            "<p>\r\n<h2>\xE9t\xE9</h2><p>\r\n   Ten\r\n");
  EXPECT_EQ(LastArtist, "\xE9t\xE9");
}

TEST_F(PageWriterTest, RefusedSongsAreNotCountedAndKeepTheGroup) {
  SetPageLayout(Settings, TPageLayout::Table);
  Settings.IncludeLength = 0;
  Settings.ExcludeMP3 = 1;
  std::string songs = Songs(Convert(
      "#EXTM3U\r\nC:\\A - One.wav\r\nC:\\B - Skipped.MP3\r\nC:\\A - Two.ogg\r\nC:\\A - Three.mp3\r\nC:\\A - Four\r\n",
      3));
  EXPECT_EQ(songs,
            "\r\n<p align=\"center\">\r\n<table>\r\n   <tr>\r\n"
            "      <td class=\"artist\" colspan=\"3\"><h2>A</h2></td>\r\n   </tr><tr>\r\n"
            "      <td class=\"title1\">One</td>\r\n      <td class=\"length1\"></td>\r\n"
            "      <td class=\"type1\"></td>\r\n   </tr><tr>\r\n"
            "      <td class=\"title0\">Two</td>\r\n      <td class=\"length0\"></td>\r\n"
            "      <td class=\"type0\"></td>\r\n   </tr><tr>\r\n"
            "      <td class=\"title1\">Four</td>\r\n      <td class=\"length1\"></td>\r\n"
            "      <td class=\"type1\"></td>\r\n   </tr>\r\n</table>\r\n");
}

// Each file-type option alone, on a playlist of every type the options name
// (in mixed letter case), another type, a longer one and none. The table
// layout shows the count of what was left out in its parity digits.
TEST_F(PageWriterTest, EachFileTypeOptionAloneLeavesOutItsSongs) {
  const std::string playlist =
      "#EXTM3U\r\n#EXTINF:1,A - avi\r\nC:\\a.avi\r\n#EXTINF:2,A - wma\r\nC:\\a.WMA\r\n"
      "#EXTINF:3,A - wmv\r\nC:\\a.wMv\r\n#EXTINF:4,B - mp3\r\nC:\\b.Mp3\r\n"
      "#EXTINF:5,B - mpg\r\nC:\\b.mpg\r\n#EXTINF:6,B - wav\r\nC:\\b.WAV\r\n"
      "#EXTINF:7,C - ogg\r\nC:\\c.ogg\r\n#EXTINF:8,C - none\r\nC:\\c\r\n"
      "#EXTINF:9,C - longer\r\nC:\\c.mp3x\r\n";
  struct TCase {
    TFlag TSettings::*flag;
    const char* golden;
    std::int32_t count;
  };
  const TCase cases[] = {
      {nullptr, "pages/filter/none.html", 9},
      {&TSettings::ExcludeAVI, "pages/filter/avi.html", 8},
      {&TSettings::ExcludeMPG, "pages/filter/mpg.html", 8},
      {&TSettings::ExcludeMP3, "pages/filter/mp3.html", 8},
      {&TSettings::ExcludeWMV, "pages/filter/wmv.html", 8},
      {&TSettings::ExcludeWMA, "pages/filter/wma.html", 8},
      {&TSettings::ExcludeWAV, "pages/filter/wav.html", 8},
      {&TSettings::ExcludeAllElse, "pages/filter/all-else.html", 6},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.golden);
    ApplyDefaults();
    Settings.Fullpage = 0;
    SetPageLayout(Settings, TPageLayout::Table);
    Settings.IncludeType = 1;
    if (c.flag) Settings.*c.flag = 2;  // any byte but 0 is true
    EXPECT_EQ(Convert(playlist, c.count), Fill(ReadBytes(TestData(c.golden))));
  }
}

TEST_F(PageWriterTest, UncreatablePageStopsBeforeThePlaylistIsOpened) {
  WriteBytes(dir / "file", "");
  struct TCase {
    std::string dest;
    const char* message;
  };
  const TCase cases[] = {
      {dir / "no-folder/page.html", "Invalid filename"},
      {dir / "file/page.html", "Invalid filename"},
      {dir / "folder.html", "File access denied"},
  };
  std::filesystem::create_directory(dir / "folder.html");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.dest);
    // A missing playlist would say "File not found" had it been opened.
    EXPECT_THAT([&] { WritePage(dir / "missing.m3u", c.dest, FixedTime); },
                ThrowsMessage<TError>(StrEq(c.message)));
    EXPECT_FALSE(PageOut.IsOpen());
    EXPECT_FALSE(PlaylistIn.IsOpen());
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.html"));
  EXPECT_FALSE(std::filesystem::exists(dir / "no-folder"));
}

// A device or pipe as the page is refused before anything is opened: the
// check for the page being its own playlist opens nothing either.
TEST_F(PageWriterTest, PipeOrDeviceAsThePageIsRefusedUnopened) {
  TWatchdog watchdog(20);  // a page that waits for the pipe's reader ends the test program
  WriteBytes(dir / "list.m3u", "#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3\r\n");
  const TNonFiles nonFiles = MakeNonFiles(dir.path.string(), ".htm");
  ASSERT_FALSE(nonFiles.paths.empty());
  for (const std::string& path : nonFiles.paths) {
    SCOPED_TRACE(path);
    EXPECT_THAT([&] { WritePage(dir / "list.m3u", path, FixedTime); },
                ThrowsMessage<TError>(StrEq("File access denied")));
    EXPECT_FALSE(PageOut.IsOpen());
    EXPECT_FALSE(PlaylistIn.IsOpen());
  }
  EXPECT_FALSE(nonFiles.reached()) << "the pipe was opened";
}

// The same-file check cannot see through every name: where Wine tells drive
// Z: (the Unix root) for another volume than C:, the playlist there, or a
// hard link to it, passes as another file. The page is then refused because
// the playlist is open (Files.OpenFileCannotBeEmptiedThroughAnotherName), and
// the playlist stays as it was.
TEST_F(PageWriterTest, PageThatIsThePlaylistUnderAnotherDriveLeavesItWhole) {
  const std::string playlist = ReadBytes(dir / "list.m3u");
  const std::string throughZ = PathThroughOtherDrive(dir / "list.m3u");
  if (throughZ.empty()) GTEST_SKIP() << "no second drive to the same files here (Wine's Z:)";
  std::vector<std::string> pages = {throughZ};
  if (MakeHardLink(dir / "list.m3u", dir / "hard.htm")) pages.push_back(PathThroughOtherDrive(dir / "hard.htm"));
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    EXPECT_THAT([&] { WritePage(dir / "list.m3u", page, FixedTime); },
                ThrowsMessage<TError>(AnyOf(StrEq("The destination file is the source file."),
                                            StrEq("I/O error 32"))));
    EXPECT_FALSE(PageOut.IsOpen());
    EXPECT_FALSE(PlaylistIn.IsOpen());
    EXPECT_EQ(ReadBytes(dir / "list.m3u"), playlist);
  }
  if (pages.size() == 1) GTEST_SKIP() << "no hard links here: that row was left out";
}

// A name after a ":" names a hidden stream of a file on NTFS: of the
// playlist, or of another file. It is no page.
TEST_F(PageWriterTest, StreamOfAFileAsThePageIsRefused) {
  if (ThisSystem != TSystem::Windows) GTEST_SKIP() << "only Windows keeps streams in files";
  WriteBytes(dir / "page.htm", "old page");
  const std::string playlist = ReadBytes(dir / "list.m3u");
  for (const std::string& page : {dir / "list.m3u" + ":.htm", dir / "page.htm" + ":x.htm"}) {
    SCOPED_TRACE(page);
    EXPECT_THAT([&] { WritePage(dir / "list.m3u", page, FixedTime); },
                ThrowsMessage<TError>(StrEq("File access denied")));
    EXPECT_FALSE(PageOut.IsOpen());
    EXPECT_FALSE(PlaylistIn.IsOpen());
  }
  EXPECT_EQ(ReadBytes(dir / "list.m3u"), playlist);
  EXPECT_EQ(ReadBytes(dir / "page.htm"), "old page");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2) << "only the two files";
}

TEST_F(PageWriterTest, FailingRunLeavesThePageAsFarAsItWasWritten) {
  WriteBytes(dir / "bad.m3u",
             "#EXTM3U\r\n#EXTINF:245,Queen - One\r\nC:\\x.mp3\r\n#EXTINF:1:05,Queen - Two\r\nC:\\y.mp3\r\n"
             "#EXTINF:3,Queen - Three\r\nC:\\z.mp3\r\n");
  EXPECT_THAT([&] { WritePage(dir / "bad.m3u", dir / "page.html", FixedTime); },
              ThrowsMessage<TError>(StrEq("'1:05' is not a valid integer value")));
  EXPECT_FALSE(PlaylistIn.IsOpen());
  EXPECT_FALSE(PageOut.IsOpen());
  EXPECT_EQ(AddedCount, 1);
  EXPECT_EQ(ReadBytes(dir / "page.html"),
            "<html>\r\n<head>\r\n   <title>Playlist converted from bad.m3u</title>\r\n</head>\r\n<body>\r\n"
            "<p>\r\n<h2>Queen</h2><p>\r\n   One <strong>4:05</strong>");

  EXPECT_THAT([&] { WritePage(dir / "missing.m3u", dir / "page.html", FixedTime); },
              ThrowsMessage<TError>(StrEq("File not found")));
  EXPECT_EQ(AddedCount, 0);
  EXPECT_EQ(ReadBytes(dir / "page.html"),
            "<html>\r\n<head>\r\n   <title>Playlist converted from missing.m3u</title>\r\n</head>\r\n<body>");

  // A UTF-8 playlist's page says so as far as it goes: by the playlist's
  // name, or by its mark.
  WriteBytes(dir / "bad.m3u8", "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:61,\xC3\x89t\xC3\xA9 - Un\r\nC:\\x.mp3\r\n"
                               "#EXTINF:6\xC3\xA9,\xC3\x89t\xC3\xA9 - Deux\r\nC:\\y.mp3\r\n");
  WriteBytes(dir / "marked.m3u", ReadBytes(dir / "bad.m3u8"));
  for (const char* name : {"bad.m3u8", "marked.m3u"}) {
    SCOPED_TRACE(name);
    EXPECT_THAT([&] { WritePage(dir / name, dir / "page.html", FixedTime); },
                ThrowsMessage<TError>(StrEq("'6\xC3\xA9' is not a valid integer value")));
    EXPECT_EQ(AddedCount, 1);
    EXPECT_EQ(ReadBytes(dir / "page.html"),
              "<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n   <title>Playlist converted from " + std::string(name) +
                  "</title>\r\n</head>\r\n<body>\r\n<p>\r\n<h2>\xC3\x89t\xC3\xA9</h2><p>\r\n   Un <strong>1:01</strong>");
  }
  EXPECT_THAT([&] { WritePage(dir / "missing.m3u8", dir / "page.html", FixedTime); },
              ThrowsMessage<TError>(StrEq("File not found")));
  EXPECT_EQ(ReadBytes(dir / "page.html"),
            "<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n   <title>Playlist converted from missing.m3u8"
            "</title>\r\n</head>\r\n<body>");
  // After a marked playlist, one without a mark says nothing of UTF-8.
  EXPECT_THAT([&] { WritePage(dir / "missing.m3u", dir / "page.html", FixedTime); },
              ThrowsMessage<TError>(StrEq("File not found")));
  EXPECT_EQ(ReadBytes(dir / "page.html"),
            "<html>\r\n<head>\r\n   <title>Playlist converted from missing.m3u</title>\r\n</head>\r\n<body>");
}

TEST_F(PageWriterTest, FullDiskReportsTheSystemsCode) {
  TSmallDisk disk(16 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  ASSERT_TRUE(disk.Fill());
  EXPECT_THAT([&] { WritePage(dir / "list.m3u", disk / "page.htm", FixedTime); },
              ThrowsMessage<TError>(StrEq("I/O error 28")));
  EXPECT_FALSE(PlaylistIn.IsOpen());
  EXPECT_FALSE(PageOut.IsOpen());
}

// The reader's buffer: lines are placed across its boundaries on purpose.
constexpr std::size_t ReadBlock = 1 << 18;

// Long texts of every byte a playlist line can hold, except those that would
// end the line, split a path or bring markup: the expected pages name them by
// a marker instead of holding them.
struct TLongText {
  std::string marker;
  std::string text;
};

// A playlist with long texts: the expected pages hold their markers.
struct TMarkedPlaylist {
  // head, a long text of size bytes, tail.
  void AddFiller(std::string_view head, std::size_t size, std::string_view tail) {
    TLongText& added = longTexts.emplace_back();
    added.marker = "@LONG" + std::to_string(longTexts.size()) + "@";
    unsigned seed = static_cast<unsigned>(longTexts.size());
    added.text.reserve(size);
    while (added.text.size() < size) {
      seed = seed * 1103515245u + 12345u;
      char c = static_cast<char>(32 + (seed >> 16) % 224);
      if (c == '<' || c == '>' || c == '\\' || c == '/' || c == ':' || c == '.') c = '&';
      added.text += c;
    }
    bytes += head;
    bytes += added.text;
    bytes += tail;
  }

  // The expected page with its markers replaced by the texts they stand for.
  std::string Expand(std::string page) const {
    for (const TLongText& text : longTexts)
      for (std::size_t at = page.find(text.marker); at != std::string::npos;
           at = page.find(text.marker, at + text.text.size()))
        page.replace(at, text.marker.size(), text.text);
    return page;
  }

  std::string bytes;
  std::vector<TLongText> longTexts;
};

// A playlist of awkward input: hexadecimal, signed and padded durations,
// 8-bit bytes, lone carriage returns, Ctrl-Z inside lines, a line feed
// without a carriage return, comment and empty lines, and, at the reader's
// buffer boundaries, a CR LF pair, an info mark, a Ctrl-Z, a lone CR and a
// " - " cut in two. Long filler songs of 200 to 300 KB carry each boundary
// to its place. It ends at a Ctrl-Z with lines after it. With malformed, a
// song with the duration "4:05" follows the third boundary.
struct TAwkwardPlaylist : TMarkedPlaylist {
  explicit TAwkwardPlaylist(bool malformed) {
    bytes = "#EXTM3U\r\n"
            "#EXTINF:245,Queen - Bicycle Race\r\nC:\\Music\\Queen - Bicycle Race.MP3\r\n"
            "#EXTINF:$FF,QUEEN - Hex\r\nC:\\x.Mp3\r\n"
            "#EXTINF:0x1F,queen - Hex Prefix\r\nC:\\x.WAV\r\n"
            "#EXTINF:-$10,Queen - Negative Hex\r\nC:\\x.wav\r\n"
            "#EXTINF:$FFFFFFFF,Queen - All Bits\r\nC:\\x.wma\r\n"
            "#EXTINF:   12,Padded - Blanks\r\nC:\\x.ogg\r\n"
            "#EXTINF:007,Padded - Zeros\r\nC:\\x.flac\r\n"
            "#EXTINF:+7,Padded - Plus\r\nC:\\x.avi\r\n"
            "#EXTINF:-1,Padded - Unknown\r\nC:\\x.mpg\r\n"
            "#EXTINF:2147483647,Padded - Longest\r\nC:\\x.wmv\r\n"
            "#EXTINF:7325,Caf\xE9 - \xC6on & Co\r\nC:\\Caf\xE9\\\xC6on.MP3\r\n"
            "#EXTINF:9,\xC9t\xE9 - Song\r\nC:\\x.mp3\r\n"
            "#EXTINF:10,\xE9t\xE9 - Song\r\nC:\\x.mp3\r\n"
            "#EXTINF:11,Lone\rCR - Ti\rtle\r\nC:\\a\rb.mp\r3\n"
            "#EXTINF:12,Ctrl - Z\x1A skipped - rest\r\nC:\\x.ogg\x1A.mp3\r\n"
            "#EXTINF:13,Only A Title\nC:\\My.Music\\Song\n"
            "#EXTINF:14,Earth, Wind - Fire, Water - Air\r\n\r\n"
            "#EXTINF:15, - No Artist\r\nC:\\x.\r\n"
            "#EXTINF:16,Comma - Mark #EXTINF:17,x\r\nC:\\x.Extension\r\n"
            "C:\\Music\\Path - Alone.mp3\r\n"
            "C:\\Music\\Path Alone.MP3\r\n"
            "C:\\Music\\Path - No Extension\r\n"
            "C:Drive - Relative.wav\r\n"
            // "/" separates on Linux alone; the page is the same on both.
            + std::string(ThisSystem == TSystem::Windows ? "\\home\\me\\Slash - Path.flac\r\n"
                                                        : "/home/me/Slash - Path.flac\r\n") +
            "#EXTGRP:Rock\r\n"
            "\r\n"
            "\\\\server\\share\\ - Dash First.mp3\r\n"
            "C:\\A - B - C.wav\r\n"
            "#EXTINF:18,Path - Alone\r\nC:\\x.mp3\r\n";
    PlaceAt("C:\\Split - CR LF.wav\r\n", 20, ReadBlock - 1);
    PlaceAt("#EXTINF:61,Split - Info Mark\r\n", 4, 2 * ReadBlock);
    bytes += "C:\\x.WMA\r\n";
    PlaceAt("#EXTINF:62,Split - Ctrl\x1AZ\r\n", 23, 3 * ReadBlock);
    bytes += "C:\\x.MP3\r\n";
    if (malformed) bytes += "#EXTINF:63,Ok - Before\r\nC:\\x.mp3\r\n#EXTINF:4:05,Bad - Duration\r\nC:\\x.mp3\r\n";
    // A path line alone, longer than the buffer.
    AddFiller("C:\\Music\\Long - ", 300000, ".Mp3\r\n");
    PlaceAt("#EXTINF:64,Split - Lone\rCR\r\n", 23, 5 * ReadBlock - 1);
    bytes += "C:\\x.mp3\r\n";
    // An artist of 200 KB, twice, in two spellings.
    AddFiller("#EXTINF:65,", 200000, " - Long Artist\r\nC:\\x.mp3\r\n");
    bytes += "#EXTINF:66,";
    for (char c : longTexts.back().text) bytes += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    bytes += " - Same Artist\r\nC:\\x.mp3\r\n";
    PlaceAt("#EXTINF:67,Split - Dash\r\n", 17, 7 * ReadBlock);
    bytes += "C:\\x.mp3\r\n#EXTINF:68,Last - Song\r\nC:\\x.mp3\r\n\x1A#EXTINF:69,After - End\r\nC:\\x.mp3\r\n";
  }

  // An info line of a long title that brings line[index] to offset at.
  void PlaceAt(std::string_view line, std::size_t index, std::size_t at) {
    const std::string_view head = "#EXTINF:300,Filler - ", tail = "\r\nC:\\Filler.mp3\r\n";
    AddFiller(head, at - index - bytes.size() - head.size() - tail.size(), tail);
    bytes += line;
  }
};

// Where two long pages first differ, instead of both pages in full.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  if (at == actual.size() && at == expected.size()) return ::testing::AssertionSuccess();
  std::size_t from = at < 60 ? 0 : at - 60;
  return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                       << ", first difference at byte " << at << ":\n  written:  "
                                       << ::testing::PrintToString(actual.substr(from, 120))
                                       << "\n  expected: " << ::testing::PrintToString(expected.substr(from, 120));
}

TEST_F(PageWriterTest, AwkwardPlaylistGivesTheSamePagesInEveryLayout) {
  struct TCase {
    const char* expected;
    bool malformed;
    TPageLayout layout;
    std::int32_t count;
  };
  const TCase cases[] = {
      {"pages/awkward-paragraphs.html", false, TPageLayout::Paragraphs, 43},
      {"pages/awkward-lists.html", false, TPageLayout::Lists, 43},
      {"pages/awkward-table.html", false, TPageLayout::Table, 43},
      {"pages/awkward-both-layouts.html", false, TPageLayout::ListsInTable, 43},
      {"pages/awkward-malformed-paragraphs.html", true, TPageLayout::Paragraphs, 36},
      {"pages/awkward-malformed-table.html", true, TPageLayout::Table, 36},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.expected);
    TAwkwardPlaylist playlist(c.malformed);
    ASSERT_GT(playlist.bytes.size(), 7 * ReadBlock);
    EXPECT_EQ(playlist.bytes.substr(ReadBlock - 1, 2), "\r\n");
    EXPECT_EQ(playlist.bytes.substr(2 * ReadBlock - 4, 8), "#EXTINF:");
    EXPECT_EQ(playlist.bytes[3 * ReadBlock], '\x1A');
    EXPECT_EQ(playlist.bytes.substr(5 * ReadBlock - 1, 2), "\rC");
    EXPECT_EQ(playlist.bytes.substr(7 * ReadBlock - 1, 3), " - ");
    WriteBytes(dir / "awkward.m3u", playlist.bytes);
    ApplyDefaults();
    Settings.IncludeType = 1;
    SetPageLayout(Settings, c.layout);
    std::string error;
    try {
      WritePage(dir / "awkward.m3u", dir / "page.html", FixedTime);
    } catch (const TError& raised) {
      error = raised.what();
    }
    EXPECT_EQ(error, c.malformed ? "'4:05' is not a valid integer value" : "");
    EXPECT_EQ(AddedCount, c.count);
    EXPECT_FALSE(PlaylistIn.IsOpen());
    EXPECT_FALSE(PageOut.IsOpen());
    EXPECT_TRUE(SameBytes(ReadBytes(dir / "page.html"), playlist.Expand(Fill(ReadBytes(TestData(c.expected))))));
  }
}

// Entries that the song loop's fast lane takes and those it leaves to the
// entry reader, side by side: a path line with the info mark inside (read as
// an info line, with the next line as its path), ten digits and nine, a
// blank before the digits, a lone CR, the last length under ten minutes and
// the first one over, a path without a separator after a dot in its info
// line, an info line without a separator whose path line has one close after
// it, a path line alone, LF line breaks, a tab within an info line, a folder
// with dots over a name without a type, a type longer than a block (with the
// first and last capitals), types of 32, 33, 16 and 17 bytes, a path line
// alone that starts with its separator, one that starts with a tab, markup
// in a title and in a type with a capital, an empty artist, which joins the
// group of the path line's "no artist", lines longer than the 64 bytes whose
// line ends one mask holds and lines that end in the last sixteen of them, a
// path without a type and a last line without a line break. Every scanning
// path gives the same page; so it does after songs that fill two of the
// reader's blocks, with the same entries amid the playlist (and a few more
// after them) and at its end, where the last block is short and the text of
// an earlier one lies past its end.
TEST_F(PageWriterTest, EveryScanningPathGivesThePageOfTheLineRules) {
  std::filesystem::copy_file(TestData("lanes.m3u"), dir / "lanes.m3u");
  std::string filled = "#EXTM3U\r\n";
  int fillers = 0;
  for (; filled.size() < 600000; ++fillers)
    filled += "#EXTINF:200,Filler - Song " + std::to_string(fillers) + "\r\nC:\\Music\\Filler - Song.mp3\r\n";
  // Its entries twice: amid the playlist, followed by two empty lines and
  // entries with a Ctrl-Z in a title, a "[" in a type, an empty title after
  // the " - ", a "/" after a dot (a separator on Linux only) and a type of
  // 40 bytes (seven entries more), and at its end.
  const std::string lanes = ReadBytes(TestData("lanes.m3u")), entries = lanes.substr(lanes.find('\n') + 1);
  WriteBytes(dir / "filled.m3u", filled + entries +
                                     "\r\n\r\n\n#EXTINF:7,Ctrl - Z\x1A" "cut\r\nC:\\z.mp3\r\n"
                                     "#EXTINF:8,Bracket - Type\r\nC:\\b.M[3\r\n"
                                     "#EXTINF:9,No Title - \r\nC:\\n.mp3\r\n"
                                     "#EXTINF:10,Slash - After The Dot\r\nC:\\Music\\x.y/z\r\n"
                                     "#EXTINF:11,Long - Type\r\nC:\\l.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklm\r\n" +
                                     entries);
  const TScanPath chosen = CurrentScanPath();
  std::string filledPage;
  for (TScanPath path : ScanPaths()) {
    SCOPED_TRACE(ScanPathName(path));
    SetScanPath(path);
    ApplyDefaults();
    Settings.IncludeType = 1;
    EXPECT_EQ(ConvertFile(dir / "lanes.m3u", 26), Fill(ReadBytes(TestData("pages/lanes-paragraphs.html"))));
    // The slowest path there is comes first.
    const std::string page = ConvertFile(dir / "filled.m3u", fillers + 2 * 26 + 7);
    if (filledPage.empty()) filledPage = page;
    EXPECT_TRUE(SameBytes(page, filledPage));
  }
  SetScanPath(chosen);
}

// Info lines far longer than the buffers, whose titles the writer passes
// on as it reads them: a title with a lone CR and markup in it, grouped
// with the song before; a video of 900 KB that the filter leaves out after
// its title has reached the disk; a title cut by a Ctrl-Z; an artist of
// 300 KB and a title without artist, which are held whole; and a last line
// with no path line after it and no line break.
struct TLongLinesPlaylist : TMarkedPlaylist {
  TLongLinesPlaylist() {
    bytes = "#EXTM3U\r\n#EXTINF:245,Queen - Short\r\nC:\\a.mp3\r\n";
    AddFiller("#EXTINF:300,queen - ", 700000, "\r<b>&</b>\r\nC:\\b.MP3\r\n");
    AddFiller("#EXTINF:301,Video - ", 900000, "\r\nC:\\v.avi\r\n");
    bytes += "#EXTINF:5,Video - Kept\nC:\\k.mp3\n";
    AddFiller("#EXTINF:302,Ctrl - ", 400000, "\x1A" "skipped\rrest - x\r\nC:\\c.wav\r\n");
    AddFiller("#EXTINF:303,", 300000, " - Artist Beyond\r\nC:\\d.ogg\r\n");
    AddFiller("#EXTINF:304,", 300000, "\r\nC:\\e.mp3\r\n");
    AddFiller("#EXTINF:305,End - ", 500000, "");
  }
};

TEST_F(PageWriterTest, LongLinesGiveTheSamePageAsShortOnes) {
  struct TCase {
    const char* expected;
    TPageLayout layout;
  };
  const TCase cases[] = {
      {"pages/long-lines-paragraphs.html", TPageLayout::Paragraphs},
      {"pages/long-lines-table.html", TPageLayout::Table},
  };
  const TLongLinesPlaylist playlist;
  WriteBytes(dir / "long.m3u", playlist.bytes);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.expected);
    ApplyDefaults();
    Settings.IncludeType = 1;
    Settings.ExcludeAVI = 1;
    SetPageLayout(Settings, c.layout);
    EXPECT_EQ(WritePage(dir / "long.m3u", dir / "page.html", FixedTime), 7);
    EXPECT_TRUE(SameBytes(ReadBytes(dir / "page.html"), playlist.Expand(Fill(ReadBytes(TestData(c.expected))))));
  }
}

TEST_F(PageWriterTest, FullDiskInALongTitleLeavesThePageAtTheSongBefore) {
  TSmallDisk disk(1 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  TMarkedPlaylist playlist;
  playlist.bytes = "#EXTM3U\r\n#EXTINF:245,Queen - One\r\nC:\\x.mp3\r\n";
  playlist.AddFiller("#EXTINF:300,Queen - ", 2 << 20, "\r\nC:\\y.mp3\r\n");
  WriteBytes(dir / "long.m3u", playlist.bytes);
  Settings.Fullpage = 0;
  EXPECT_THAT([&] { WritePage(dir / "long.m3u", disk / "page.htm", FixedTime); },
              ThrowsMessage<TError>(StrEq("I/O error 28")));
  EXPECT_FALSE(PlaylistIn.IsOpen());
  EXPECT_FALSE(PageOut.IsOpen());
  EXPECT_EQ(AddedCount, 1);
  EXPECT_EQ(ReadBytes(disk / "page.htm"), "\r\n<p>\r\n<h2>Queen</h2><p>\r\n   One <strong>4:05</strong>");
}

// A line of an artist too long for the first part of it is held whole; the
// artist then stays in that line for its group and for LastArtist.
TEST_F(PageWriterTest, VeryLongArtistGroupsItsSongsAndStaysTheLastArtist) {
  const std::string artist(3 << 19, 'a');
  std::string upper = artist;
  upper[0] = 'A';
  Settings.Fullpage = 0;
  const std::string page = Convert("#EXTM3U\r\n#EXTINF:1," + artist + " - T1\r\nx.mp3\r\n#EXTINF:2," + upper +
                                   " - T2\r\ny.mp3\r\n", 2);
  EXPECT_EQ(page.substr(0, 14), "\r\n<p>\r\n<h2>aaa");
  EXPECT_THAT(page, HasSubstr("</h2><p>\r\n   T1 <strong>0:01</strong><br>\r\n   T2 <strong>0:02</strong>"));
  EXPECT_EQ(page.find("<h2>", 10), std::string::npos) << "one group";
  EXPECT_EQ(LastArtist, artist);
  // A new run starts afresh, and a short artist after a long one is copied.
  Convert("#EXTM3U\r\n#EXTINF:1," + artist + " - T1\r\nx.mp3\r\n#EXTINF:2,B - T2\r\ny.mp3\r\n", 2);
  EXPECT_EQ(LastArtist, "B");
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
// Run out of memory in a child process limited to a little more address
// space than it has: a line held whole fails to grow, and the page ends at
// the song before it, as for any failure.
TEST_F(PageWriterTest, RunningOutOfMemoryLeavesThePageAtTheSongBefore) {
  const std::string songs = "#EXTM3U\r\n#EXTINF:1,A - x\r\na.mp3\r\n#EXTINF:2,B - y\r\nb.mp3\r\n";
  Settings.Fullpage = 0;
  const std::string whole = Convert(songs, 2);
  const std::string expected = whole.substr(0, whole.find("\r\n<p class=\"converterinfo\""));
  WriteBytes(dir / "huge.m3u", songs + "#EXTINF:3," + std::string(48 << 20, 'c') + " - T\r\nc.mp3\r\n" +
                                   "#EXTINF:4,D - z\r\nd.mp3\r\n");
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm || std::fscanf(statm, "%ld", &pages) != 1) _exit(5);
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (16 << 20);
    const rlimit limit{room, room};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(5);
    try {
      WritePage(dir / "huge.m3u", dir / "page.html", FixedTime);
    } catch (const std::bad_alloc&) {
      _exit(PlaylistIn.IsOpen() || PageOut.IsOpen() ? 4 : 3);
    } catch (...) {
      _exit(4);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "3: out of memory, files closed";
  EXPECT_EQ(ReadBytes(dir / "page.html"), expected);
}
#endif

// The page rules followed step by step with plain string appends, for a page
// fragment (Fullpage off) with the length and, when asked, the type: the
// expected pages of the table below, made without the writer's block copies.
struct TReferenceSong {
  std::string artist, title, length, type;
};
struct TReferenceOptions {
  bool list, table, includeType;
  const char* tags[4];  // artist, title, length, type; null for no markup
};

std::string EscapedText(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else
      escaped += c;
  }
  return escaped;
}

std::string MarkedUp(const std::string& text, const char* tag) {
  return tag ? "<" + std::string(tag) + ">" + text + "</" + tag + ">" : text;
}

std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

class TReferencePage {
public:
  explicit TReferencePage(const TReferenceOptions& options) : o(options) {
    if (o.table) page = "\r\n<p align=\"center\">\r\n<table>\r\n";
  }

  // The bytes the song adds to the page after the songs added so far.
  std::string Song(const TReferenceSong& song) const {
    std::string bytes;
    auto put = [&](const std::string& text) { bytes += text; };
    auto putLine = [&](const std::string& text) { bytes += text + "\r\n"; };
    const std::string parity = (count + 1) % 2 ? "1" : "0";
    if (AsciiUpper(song.artist) != AsciiUpper(lastArtist)) {
      if (!o.table) putLine("");
      if (o.list) {
        if (!lastArtist.empty()) putLine("</ul><p>");
      } else if (o.table) {
        if (lastArtist.empty()) put("   ");
        putLine("<tr>");
        put("      <td class=\"artist\" colspan=\"3\">");
      } else {
        putLine("<p>");
      }
      put(MarkedUp(EscapedText(song.artist), o.tags[0]));
      if (o.list) {
        putLine("");
        putLine("<ul>");
      } else if (o.table) {
        putLine("</td>");
        put("   </tr>");
      } else {
        putLine("<p>");
      }
    } else if (o.list) {
      putLine("");
    } else if (!o.table) {
      putLine("<br>");
    }
    if (o.list) {
      put("   <li><p>");
    } else if (o.table) {
      putLine("<tr>");
      put("      <td class=\"title" + parity + "\">");
    } else {
      put("   ");
    }
    put(MarkedUp(EscapedText(song.title), o.tags[1]));
    if (o.table) {
      putLine("</td>");
      put("      <td class=\"length" + parity + "\">");
    }
    put(" " + MarkedUp(song.length, o.tags[2]));
    if (o.table) {
      putLine("</td>");
      put("      <td class=\"type" + parity + "\">");
    }
    if (o.includeType) put(" " + MarkedUp(EscapedText(song.type), o.tags[3]));
    if (o.table) {
      putLine("</td>");
      put("   </tr>");
    }
    return bytes;
  }

  void Add(const TReferenceSong& song) {
    page += Song(song);
    if (AsciiUpper(song.artist) != AsciiUpper(lastArtist)) lastArtist = song.artist;
    ++count;
  }

  // The whole page, its end included.
  std::string Finish() const {
    std::string end = "\r\n";
    if (o.list) end += "</ul>\r\n";
    end += o.table ? "</table>\r\n<p class=\"converterinfo\" align=\"center\" style=\"font-size: 7pt\">\r\n"
                   : "<p class=\"converterinfo\" style=\"font-size: 7pt\">\r\n";
    end += "Created DATE using <a href=\"HOME\" target=\"_new\">Tunelark</a> (freeware) by Brannoch\r\n";
    return page + end;
  }

private:
  TReferenceOptions o;
  std::string page;
  std::string lastArtist;
  int count = 0;
};

// text repeated up to size bytes.
std::string Repeated(std::string_view text, std::size_t size) {
  std::string repeated;
  while (repeated.size() < size) repeated += text;
  repeated.resize(size);
  return repeated;
}

// A conversion that fails part-way leaves nothing of itself to the next one:
// after each failure the next conversion writes the page a fresh program
// writes. The playlist has a title longer than the reader's buffer with a
// Ctrl-Z past the buffer's end, and an artist that keeps its line from being
// taken in parts. Where a title that is written as it is read fails, the page
// is taken back to the start of its song.
TEST_F(PageWriterTest, ConversionAfterAFailedOneWritesTheWholePage) {
  TMarkedPlaylist good;
  good.bytes = "#EXTM3U\r\n#EXTINF:245,Queen - One\r\nC:\\x.mp3\r\n";
  good.AddFiller("#EXTINF:300,Queen - ", 400000, "\x1A" + Repeated("rest ", 50000) + "\r\nC:\\y.mp3\r\n");
  const std::string beforeTheJoined = good.bytes;
  good.AddFiller("#EXTINF:61,", 300000, " - Joined\r\nC:\\z.mp3\r\n");
  good.bytes += "#EXTINF:5,ABBA - Waterloo\r\nC:\\w.mp3\r\n";
  ASSERT_EQ(good.longTexts[1].text.find(" - "), std::string::npos) << "the long artist must be one";
  const std::string songOne = "\r\n<p>\r\n<h2>Queen</h2><p>\r\n   One <strong>4:05</strong>";
  const std::string upToWaterloo =
      songOne + "<br>\r\n   @LONG1@ <strong>5:00</strong>\r\n<p>\r\n<h2>@LONG2@</h2><p>\r\n   Joined <strong>1:01</strong>"
                "\r\n<p>\r\n<h2>ABBA</h2><p>\r\n   Waterloo <strong>0:05</strong>";
  const std::string whole = good.Expand(Fill(upToWaterloo + "\r\n" + std::string(Credit)));
  const std::string songTwo = good.Expand(Fill(songOne + "<br>\r\n   @LONG1@ <strong>5:00</strong>"));
  WriteBytes(dir / "good.m3u", good.bytes);
  WriteBytes(dir / "bad-boundary.m3u", good.bytes + "#EXTINF:1:05,ABBA - Bad\r\nC:\\b.mp3\r\n");
  const std::string longDuration(70000, '7');
  WriteBytes(dir / "bad-joined.m3u", beforeTheJoined + "#EXTINF:" + longDuration + "x,A - B\r\nC:\\q.mp3\r\n");
  Settings.Fullpage = 0;

  struct TFailure {
    const char* name;
    const char* playlist;
    std::uint64_t sizeLimit;
    std::string message;
    std::string pageLeft;
  };
  // The page may grow no further than the limit, as if the disk were full there.
  constexpr int DiskFull = 28;
  const std::string diskFull = "I/O error 28";
  constexpr std::uint64_t None = TTextWriter::NoSizeLimit;
  const TFailure failures[] = {
      {"write fails in a streamed title before its Ctrl-Z", "good.m3u", 100000, diskFull, Fill(songOne)},
      {"write fails in a streamed title after its Ctrl-Z was read", "good.m3u", 300000, diskFull, Fill(songOne)},
      {"write fails in a line held whole", "good.m3u", 600000, diskFull, whole.substr(0, 600000)},
      {"write fails at the page's end", "good.m3u", whole.size() - 1, diskFull, whole.substr(0, whole.size() - 1)},
      {"malformed duration at a song boundary", "bad-boundary.m3u", None, "'1:05' is not a valid integer value",
       good.Expand(Fill(upToWaterloo))},
      {"malformed duration in a line held whole", "bad-joined.m3u", None,
       "'" + longDuration + "x' is not a valid integer value", songTwo},
  };
  for (const TFailure& failure : failures) {
    SCOPED_TRACE(failure.name);
    PageOut.LimitSize(failure.sizeLimit, DiskFull);
    EXPECT_THAT([&] { WritePage(dir / failure.playlist, dir / "failed.html", FixedTime); },
                ThrowsMessage<TError>(StrEq(failure.message)));
    PageOut.LimitSize(None, 0);
    EXPECT_FALSE(PlaylistIn.IsOpen());
    EXPECT_FALSE(PageOut.IsOpen());
    EXPECT_TRUE(SameBytes(ReadBytes(dir / "failed.html"), failure.pageLeft));
    EXPECT_EQ(WritePage(dir / "good.m3u", dir / "page.html", FixedTime), 4);
    EXPECT_TRUE(SameBytes(ReadBytes(dir / "page.html"), whole));
    // The text list reads the same playlist afresh as well.
    std::vector<std::string> lines;
    EXPECT_TRUE(ListPlaylist(dir / "good.m3u", [&](const std::string& line) {
      lines.push_back(line);
      return true;
    }));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(SameBytes(lines[1], "Queen - " + good.longTexts[0].text + "  (5:00)"));
  }
}

// Songs that take just less, exactly and just more than the write buffer
// (the writer copies texts in blocks of sixteen bytes and counts four bytes
// of room for each byte of playlist text), and songs whose texts alone need
// about a buffer of room, in every layout and with every kind of format.
// Texts are all "<" and ">", or plain; songs that open a group and songs of
// the artist before are among them.
TEST_F(PageWriterTest, SongsAroundTheWriteBufferSizeInEveryLayoutAndFormat) {
  constexpr std::size_t Buffer = TTextWriter::BufferSize;
  struct TLayout {
    const char* name;
    TPageLayout layout;
  };
  const TLayout layouts[] = {{"paragraphs", TPageLayout::Paragraphs},
                             {"lists", TPageLayout::Lists},
                             {"table", TPageLayout::Table},
                             {"lists in a table", TPageLayout::ListsInTable}};
  struct TFormats {
    const char* name;
    std::int32_t artist, title, length, type;
    const char* tags[4];
  };
  const TFormats formatSets[] = {
      {"no markup (-1)", -1, -1, -1, -1, {nullptr, nullptr, nullptr, nullptr}},
      {"normal (0)", 0, 0, 0, 0, {nullptr, nullptr, nullptr, nullptr}},
      {"in the lists", 2, 4, 1, 2, {"h2", "i", "strong", "em"}},
      {"beyond the lists", 11, 5, 5, 0x7FFFFFFF, {"", "", "", ""}},
  };
  struct TKind {
    const char* name;
    std::string_view title;  // repeated; each of its bytes takes Width bytes on the page
    std::size_t width;
    std::string path, type;
    TFlag includeType;
    // The songs' artists and the bytes each song takes on the page.
    std::vector<std::pair<std::string, std::size_t>> songs;
  };
  // Durations and their lengths of three to six bytes: with texts of "<"
  // and ">" alone, the length brings a song to any size.
  const std::pair<std::string, std::string> durations[] = {
      {"-1", "N/A"}, {"5", "0:05"}, {"1000", "16:40"}, {"10000", "166:40"}};
  std::vector<std::pair<std::string, std::size_t>> heavySongs;
  for (std::size_t size = Buffer - 16; size <= Buffer + 1; ++size)
    heavySongs.push_back({std::string(19, '<') + (size % 2 ? "<" : ">"), size});
  heavySongs.push_back({heavySongs.back().first, Buffer - 9});  // the artist of the song before
  heavySongs.push_back({heavySongs.back().first, Buffer});
  const TKind kinds[] = {
      {"all < and >", "<<<<<<<<<<<>", 4, "x", "", 0, heavySongs},
      {"plain", "Plain text & more, 0-9 ", 1, "C:\\x.MP3", ".mp3", 1,
       {{"Electric Light Band!", Buffer / 4 - 40},
        {"ELECTRIC LIGHT BAND!", Buffer / 4},
        {"Electric Light Bang!", Buffer / 4 + 40},
        {"Electric Light Band!", Buffer - 1},
        {"Electric Light Band!", Buffer},
        {"Electric Light Bang!", Buffer + 1}}},
  };
  for (const TLayout& layout : layouts) {
    for (const TFormats& formats : formatSets) {
      for (const TKind& kind : kinds) {
        SCOPED_TRACE(std::string(kind.name) + ", " + layout.name + ", formats " + formats.name);
        ApplyDefaults();
        SetPageLayout(Settings, layout.layout);
        // The reference reads the record's two bytes as they are.
        TReferencePage expected({Settings.UseList != 0, Settings.UseTable != 0, kind.includeType != 0,
                                 {formats.tags[0], formats.tags[1], formats.tags[2], formats.tags[3]}});
        std::string playlist = "#EXTM3U\r\n";
        for (const auto& [artist, size] : kind.songs) {
          TReferenceSong song{artist, "", "", kind.type};
          std::size_t rest = 0;
          std::string duration;
          for (const auto& [seconds, length] : durations) {
            song.length = length;
            duration = seconds;
            rest = size - expected.Song(song).size();
            if (rest % kind.width == 0) break;
          }
          song.title = Repeated(kind.title, rest / kind.width);
          ASSERT_EQ(expected.Song(song).size(), size);
          expected.Add(song);
          playlist += "#EXTINF:" + duration + "," + song.artist + " - " + song.title + "\r\n" + kind.path + "\r\n";
        }
        Settings.Fullpage = 0;
        Settings.IncludeType = kind.includeType;
        Settings.ArtistFormat = formats.artist;
        Settings.TitleFormat = formats.title;
        Settings.LengthFormat = formats.length;
        Settings.TypeFormat = formats.type;
        const std::string page = Convert(playlist, static_cast<std::int32_t>(kind.songs.size()));
        ASSERT_TRUE(SameBytes(page, Fill(expected.Finish())));
      }
    }
  }
}

TEST_F(PageWriterTest, LargePlaylistStreamsThrough) {
  std::string playlist = "#EXTM3U\r\n";
  for (int i = 0; i < 20000; ++i)
    playlist += "#EXTINF:" + std::to_string(i) + ",Artist " + std::to_string(i / 3) + " - Song\r\nC:\\s.mp3\r\n";
  std::string page = Convert(playlist, 20000);
  EXPECT_THAT(page, HasSubstr("<h2>Artist 6666</h2><p>\r\n   Song <strong>333:18</strong><br>\r\n"
                              "   Song <strong>333:19</strong>\r\n<p class"));
}

}  // namespace
