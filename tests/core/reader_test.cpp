/*
 * Exercises the playlist reader from file bytes to finished entry, together with the integer
 * parser and the length formatter. The entry tests write a playlist into a temporary directory,
 * open it through the shared PlaylistIn and call ReadNext, which takes its input from there and
 * fills a TEntry. Each table case opens its own content and closes PlaylistIn before the next case
 * begins. The StrToInt and GetLengthStr tests call those functions directly and need no playlist.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "TestSystem.h"
#include "conversion/Reader.h"
#include "platform/FileError.h"

using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

class ReaderTest : public ::testing::Test {
protected:
  // Runs before dir is destroyed, so the playlist is closed by then, also when a test ended early.
  // After the table loops this is a second Close on an already closed playlist.
  void TearDown() override { PlaylistIn.Close(); }

  // Opens a playlist holding the given lines (without a header).
  void OpenLines(const std::string& text) {
    // The same file name is reused for every call, so a loop has to close PlaylistIn before it
    // opens its next case.
    WriteBytes(dir / "list.m3u", text);
    PlaylistIn.Open(dir / "list.m3u");
  }

  TTempDir dir;
};

// An info line supplies artist, title and length, while its path line adds only the lower-cased
// extension. Without an info line, artist and title come from the file name and the length is
// "N/A". The split is at the first " - ", so "A - B - C" gives "A" and "B - C"; an empty or absent
// artist becomes "no artist". A dot in a folder name, as in "C:\My.Music\Song", starts no
// extension.
TEST_F(ReaderTest, TurnsLinesIntoEntries) {
  struct TCase {
    const char* lines;
    TEntry entry;
    // The default lets a case that holds on both systems leave this out.
    TSystem system = TSystem::Any;
  };
  // "/" separates folders on Linux alone; on Windows "\" and ":" only.
  const TCase cases[] = {
      {"#EXTINF:245,Queen - Bicycle Race\r\nC:\\Music\\Queen - Bicycle Race.MP3\r\n",
       {"Queen", "Bicycle Race", ".mp3", "4:05"}},
      {"#EXTINF:-1,Queen - Bicycle Race\r\nC:\\x.Ogg\r\n", {"Queen", "Bicycle Race", ".ogg", "N/A"}},
      {"#EXTINF:200,Only A Title\r\nC:\\x.mp3\r\n", {"no artist", "Only A Title", ".mp3", "3:20"}},
      {"#EXTINF:200,A - B - C\r\nC:\\x.mp3\r\n", {"A", "B - C", ".mp3", "3:20"}},
      {"#EXTINF:200,Earth, Wind - Song\r\nC:\\x.mp3\r\n", {"Earth, Wind", "Song", ".mp3", "3:20"}},
      {"#EXTINF:200, - Song\r\nC:\\x.mp3\r\n", {"no artist", "Song", ".mp3", "3:20"}},
      {"#EXTINF:$FF,X - Y\r\nC:\\x.mp3\r\n", {"X", "Y", ".mp3", "4:15"}},
      {"#EXTINF:0,X - \r\nC:\\x.mp3\r\n", {"X", "", ".mp3", "0:00"}},
      {"C:\\Music\\Queen - Bicycle Race.mp3\r\n", {"Queen", "Bicycle Race", ".mp3", "N/A"}},
      {"C:\\Music\\Bicycle Race.MP3\r\n", {"no artist", "Bicycle Race", ".mp3", "N/A"}},
      {"C:\\Music\\Queen - Bicycle Race\r\n", {"Queen", "Bicycle Race", "", "N/A"}},
      {"C:\\My.Music\\Song\r\n", {"no artist", "Song", "", "N/A"}},
      {"C:\\Music\\ - Song.wav\r\n", {"no artist", "Song", ".wav", "N/A"}},
      {"C:\\Music\\A - B - C.wav\r\n", {"A", "B - C", ".wav", "N/A"}},
      {"C:Queen - Song.mp3\r\n", {"Queen", "Song", ".mp3", "N/A"}},
      {"/home/me/Music/Queen - Song.flac\n", {"Queen", "Song", ".flac", "N/A"}, TSystem::Posix},
      {"/home/me/Music/Queen - Song.flac\n", {"/home/me/Music/Queen", "Song", ".flac", "N/A"}, TSystem::Windows},
      {"C:/Music/Queen - Song.mp3\r\n", {"Queen", "Song", ".mp3", "N/A"}, TSystem::Posix},
      {"C:/Music/Queen - Song.mp3\r\n", {"/Music/Queen", "Song", ".mp3", "N/A"}, TSystem::Windows},
      {"\r\n", {"no artist", "", "", "N/A"}},
      {"#EXTGRP:Rock\r\n", {"no artist", "Rock", "", "N/A"}},
      {"#EXTINF:245,Queen - Bicycle Race", {"Queen", "Bicycle Race", "", "4:05"}},
      {"#EXTINF:100,Caf\xE9 - \xC6on & <b>\r\nC:\\x.mp3\r\n", {"Caf\xE9", "\xC6on & <b>", ".mp3", "1:40"}},
  };
  for (const TCase& c : cases) {
    if (!RunsHere(c.system)) continue;
    SCOPED_TRACE(c.lines);
    OpenLines(c.lines);
    // Filled beforehand so that a field ReadNext fails to overwrite shows up, even where the
    // expected value is empty.
    TEntry entry{"stale", "stale", "stale", "stale"};
    ReadNext(entry);
    EXPECT_EQ(entry.Artist, c.entry.Artist);
    EXPECT_EQ(entry.Title, c.entry.Title);
    EXPECT_EQ(entry.FileType, c.entry.FileType);
    EXPECT_EQ(entry.Length, c.entry.Length);
    EXPECT_TRUE(PlaylistIn.Eof()) << "the entry's lines are consumed";
    PlaylistIn.Close();
  }
}

// Mixes both kinds of entry to show that a bare path line consumes one line and leaves the
// following info line for the next call. The last entry is named "Three" after its info line, not
// "3" after its path.
TEST_F(ReaderTest, ReadsOneOrTwoLinesPerEntry) {
  OpenLines("#EXTINF:1,A - One\r\nC:\\A - One.mp3\r\nC:\\B - Two.wma\r\n#EXTINF:2,C - Three\r\nC:\\3.ogg\r\n");
  std::vector<std::string> seen;
  TEntry entry;
  while (!PlaylistIn.Eof()) {
    ReadNext(entry);
    seen.push_back(entry.Artist + "|" + entry.Title + "|" + entry.FileType + "|" + entry.Length);
  }
  EXPECT_THAT(seen, ::testing::ElementsAre("A|One|.mp3|0:01", "B|Two|.wma|N/A", "C|Three|.ogg|0:02"));
}

// The reader hands out lines as views into its read buffer: an info line must
// stay intact while its path line is read, wherever that refills the buffer.
TEST_F(ReaderTest, InfoLineSurvivesItsPathLineAcrossTheReadBuffer) {
  constexpr std::size_t Block = 1 << 18;  // the reader's buffer
  const std::string info = "#EXTINF:245,Queen - Bicycle Race\r\n";
  struct TCase {
    const char* name;
    std::size_t infoEnd;     // where the info line's line break ends
    std::size_t pathLength;  // of the path line's text
  };
  // The filler and info line together take up exactly infoEnd bytes, so the path text starts at
  // that offset. With Block - 10 and a length of 20, ten bytes lie on each side of the boundary.
  const TCase cases[] = {
      {"path line starts a new block", Block, 20},
      {"path line across the boundary", Block - 10, 20},
      {"CR LF of the path line split", Block - 19, 20},
      {"path line longer than a block", Block - 100, Block + 5000},
      {"info line across the boundary too", Block + 10, 2 * Block},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A path line alone fills the space before the info line.
    std::string filler = "C:\\" + std::string(c.infoEnd - info.size() - 5, 'x') + "\r\n";
    // The 7 stands for the three characters of the drive prefix and the four of ".MP3".
    std::string path = "C:\\" + std::string(c.pathLength - 7, 'p') + ".MP3";
    OpenLines(filler + info + path + "\r\n");
    TEntry entry;
    ReadNext(entry);
    // What remains of the filler as title is its run of x: the prefix and the line break account
    // for the 5.
    EXPECT_EQ(entry.Title.size(), filler.size() - 5);
    ReadNext(entry);
    EXPECT_EQ(entry.Artist, "Queen");
    EXPECT_EQ(entry.Title, "Bicycle Race");
    EXPECT_EQ(entry.FileType, ".mp3");
    EXPECT_EQ(entry.Length, "4:05");
    EXPECT_TRUE(PlaylistIn.Eof());
    PlaylistIn.Close();
  }
}

// An info line far longer than the reader's buffer, whose title it reads in
// parts: the entry is the same as that of a short line.
TEST_F(ReaderTest, LongInfoLineGivesTheWholeEntry) {
  const std::string title(700000, 't');
  struct TCase {
    const char* name;
    std::string lines;
    TEntry entry;
  };
  // A lone CR is dropped and the text after it kept, whereas a Ctrl-Z discards the rest of its
  // line but not the lines that follow.
  const TCase cases[] = {
      {"title with a lone CR", "#EXTINF:245,Queen - " + title + "\rend\r\nC:\\x.MP3\r\n",
       {"Queen", title + "end", ".mp3", "4:05"}},
      {"title cut by a Ctrl-Z", "#EXTINF:1,Queen - " + title + "\x1Askipped\r\nC:\\x.wav\r\n",
       {"Queen", title, ".wav", "0:01"}},
      {"no path line", "#EXTINF:2,Queen - " + title, {"Queen", title, "", "0:02"}},
      {"long artist", "#EXTINF:3," + title + " - Song\r\nC:\\x.ogg\r\n", {title, "Song", ".ogg", "0:03"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A song follows, but for the last line of the file.
    const bool last = c.entry.FileType.empty();
    OpenLines(c.lines + (last ? "" : "#EXTINF:4,Next - One\r\nC:\\y.mp3\r\n"));
    TEntry entry;
    ReadNext(entry);
    EXPECT_EQ(entry.Artist, c.entry.Artist);
    // Compared inside EXPECT_TRUE so that a failure prints the size instead of 700000 characters.
    EXPECT_TRUE(entry.Title == c.entry.Title) << "title of " << entry.Title.size() << " bytes";
    EXPECT_EQ(entry.FileType, c.entry.FileType);
    EXPECT_EQ(entry.Length, c.entry.Length);
    // Reading the next song proves that the long line was consumed to its end and no further.
    if (!last) {
      ReadNext(entry);
      EXPECT_EQ(entry.Title, "One");
    }
    EXPECT_TRUE(PlaylistIn.Eof());
    PlaylistIn.Close();
  }
}

TEST_F(ReaderTest, MalformedDurationStopsWithTheConversionError) {
  struct TCase {
    const char* line;
    const char* message;
  };
  // The number is taken from the ninth character up to the first comma, and is empty if that finds
  // none. A leading "x" shifts the line by one, hence ':200'.
  const TCase cases[] = {
      {"#EXTINF:200 ,X - Y", "'200 ' is not a valid integer value"},
      {"#EXTINF:Queen - Song", "'' is not a valid integer value"},
      {"#EXTINF:,X - Y", "'' is not a valid integer value"},
      {"#EXTINF:4:05,X - Y", "'4:05' is not a valid integer value"},
      {"x#EXTINF:200,X - Y", "':200' is not a valid integer value"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    OpenLines(std::string(c.line) + "\r\nC:\\x.mp3\r\n");
    TEntry entry;
    EXPECT_THAT([&] { ReadNext(entry); }, ThrowsMessage<TError>(StrEq(c.message)));
    PlaylistIn.Close();
  }
}

TEST(StrToInt, ReadsDecimalAndHexadecimalIntegers) {
  struct TCase {
    const char* text;
    std::int32_t value;
  };
  // Hexadecimal values fill all 32 bits and wrap: $FFFFFFFF is -1, and a minus sign before it
  // gives 1. Leading zeros do not count towards the size. The smallest value is written as a
  // subtraction because 2147483648 does not fit a 32-bit int.
  const TCase cases[] = {
      {"0", 0},
      {"245", 245},
      {"-1", -1},
      {"+7", 7},
      {"   12", 12},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"00000000002147483647", 2147483647},
      {"$FF", 255},
      {"$ff", 255},
      {"0x1F", 31},
      {"0X1f", 31},
      {"x10", 16},
      {"X10", 16},
      {"-$10", -16},
      {"+0x10", 16},
      {"  -x1", -1},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", -2147483647 - 1},
      {"$FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},
      {"$000000000FF", 255},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToInt(c.text), c.value);
  }
}

TEST(StrToInt, RefusesEverythingElse) {
  // Leading spaces are allowed, but not a tab, a trailing space, a second sign or a space after
  // the sign. A sign must precede the hexadecimal prefix, and values beyond 32 bits are refused,
  // not wrapped.
  const char* cases[] = {
      "",        " ",          "-",          "+",     "$",          "0x",        "x",
      "200 ",    "2 0",        "\t5",        "--5",   "+-5",        "-+5",       " - 5",
      "12a",     "1.5",        "2147483648", "-2147483649",         "99999999999999999999",
      "$100000000", "$G",      "0x-5",       "$-5",   "0b101",      "1e3",       "$FF ",
      "00x10",   "0$10",       "５",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // The message quotes the text unchanged, blanks included.
    EXPECT_THAT([&] { StrToInt(text); },
                ThrowsMessage<TError>(StrEq(std::string(1, '\'') + text + "' is not a valid integer value")));
  }
}

TEST(GetLengthStr, MinutesAndTwoDigitSeconds) {
  struct TCase {
    std::int32_t seconds;
    const char* text;
  };
  // Minutes are never carried into hours: 7325 is 122 * 60 + 5, giving "122:05".
  const TCase cases[] = {
      {0, "0:00"},       {9, "0:09"},       {10, "0:10"},      {61, "1:01"},
      {245, "4:05"},     {3599, "59:59"},   {3600, "60:00"},   {7325, "122:05"},
      {2147483647, "35791394:07"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(GetLengthStr(c.seconds), c.text);
  }
}

}  // namespace
