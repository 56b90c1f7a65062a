/*
 * Exercises the platform layer against real files: text reading and writing, fixed-size records,
 * path strings, existence checks and date formatting. Most file tests put exact bytes into a
 * temporary folder and compare lines read, bytes written or the full text of the TError thrown, so
 * a reworded message fails here. The open-file limit and LC_ALL belong to the whole process: the
 * first is put back by its test, the second stays set.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <vector>

#include "TestFiles.h"
#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/Paths.h"

using ::testing::ElementsAreArray;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// Eof is asked before each read, so an empty file gives no lines at all. One extra read at the end
// checks that going on is harmless and does not clear Eof.
std::vector<std::string> ReadAllLines(const std::string& path) {
  TTextReader reader;
  reader.Open(path);
  std::vector<std::string> lines;
  while (!reader.Eof()) lines.push_back(reader.ReadLine());
  EXPECT_EQ(reader.ReadLine(), "") << "reading past the end yields an empty line";
  EXPECT_TRUE(reader.Eof());
  return lines;
}

TEST(TextReader, FollowsTheLineRules) {
  struct TCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Only LF ends a line and CR vanishes wherever it stands: "a\rb\r\nc\r" gives "ab" and "c".
  // Ctrl-Z hides the rest of a line already begun, but ends the file where a new line would begin.
  // The literals are split after \x1A because a hex escape would otherwise swallow the letters
  // that follow.
  const TCase cases[] = {
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"last line without break", "a\r\nb", {"a", "b"}},
      {"lone CR dropped", "a\rb\r\nc\r", {"ab", "c"}},
      {"CR CR LF", "a\r\r\nb", {"a", "b"}},
      {"empty lines", "\r\n\n\r\nx", {"", "", "", "x"}},
      {"empty file", "", {}},
      {"Ctrl-Z inside a line skips the rest of it", "ab\x1A" "cd\r\nef\n", {"ab", "ef"}},
      {"Ctrl-Z at the start of the rest ends the file", "a\r\n\x1A" "b\r\nc\r\n", {"a"}},
      {"Ctrl-Z as the first byte", std::string("\x1A" "abc\n"), {}},
      {"bytes pass unchanged", "\xE9t\xE9\t \x01\n", {"\xE9t\xE9\t \x01"}},
      {"NUL inside a line", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  TTempDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / "in.txt", c.bytes);
    EXPECT_THAT(ReadAllLines(dir / "in.txt"), ElementsAreArray(c.lines));
  }
}

TEST(TextReader, ReadsLinesAcrossItsBuffer) {
  TTempDir dir;
  // Both the kept line and the stretch skipped after Ctrl-Z are long, so collecting and skipping
  // each have to carry on over many bytes and still find the next LF.
  std::string longLine(200000, 'x');
  std::string skipped(100000, 'y');
  WriteBytes(dir / "in.txt", longLine + "\r\nshort\r\nz\x1A" + skipped + "\r\nlast");
  EXPECT_THAT(ReadAllLines(dir / "in.txt"), ElementsAreArray({longLine, std::string("short"), std::string("z"),
                                                              std::string("last")}));
}

TEST(Files, OpeningReportsTheFileError) {
  TTempDir dir;
  WriteBytes(dir / "file", "x");
  struct TCase {
    std::string path;
    const char* message;
    bool onlyReading;  // a missing file is created for writing
  };
  // A missing folder and a plain file used as a folder give the same message, while naming an
  // existing folder itself is an access error.
  const TCase cases[] = {
      {dir / "missing.m3u", "File not found", true},
      {dir / "no-folder/list.m3u", "Invalid filename", false},
      {dir / "file/list.m3u", "Invalid filename", false},
      {dir.path.string(), "File access denied", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.path);
    TTextReader reader;
    EXPECT_THAT([&] { reader.Open(c.path); }, ThrowsMessage<TError>(StrEq(c.message)));
    // A failed open must leave the object closed, not half open; the writer is held to the same
    // rule.
    EXPECT_FALSE(reader.IsOpen());
    if (c.onlyReading) continue;
    TTextWriter writer;
    EXPECT_THAT([&] { writer.Create(c.path); }, ThrowsMessage<TError>(StrEq(c.message)));
    EXPECT_FALSE(writer.IsOpen());
  }
  // Create must not make missing parent folders on its way to failing.
  EXPECT_FALSE(std::filesystem::exists(dir / "no-folder"));
}

TEST(TextReader, TooManyOpenFiles) {
  TTempDir dir;
  WriteBytes(dir / "in.txt", "x");
  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  // Copying the saved limits keeps the hard limit as it was; an unprivileged process could not
  // raise it again afterwards.
  rlimit tight = saved;
  tight.rlim_cur = 16;
  setrlimit(RLIMIT_NOFILE, &tight);
  // Keeps every reader alive so that their descriptors add up. Those the process already has count
  // too, so the limit of 16 is met well before 32 readers.
  std::vector<std::unique_ptr<TTextReader>> readers;
  std::string message;
  try {
    for (int i = 0; i < 32; ++i) {
      readers.push_back(std::make_unique<TTextReader>());
      readers.back()->Open(dir / "in.txt");
    }
  } catch (const TError& error) {
    message = error.what();
  }
  // Descriptors are released and the limit restored before the check, so later tests run normally.
  // If nothing was thrown, message is still empty and the check fails.
  readers.clear();
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(message, "Too many open files");
}

TEST(TextWriter, WritesCrLfLineBreaksAndEmptiesAnExistingFile) {
  TTempDir dir;
  WriteBytes(dir / "out.html", "old content that is longer than the new one");
  TTextWriter writer;
  writer.Create(dir / "out.html");
  // PutLine adds CR LF after its text, Put adds nothing, and PutLine without text just ends the
  // line begun by the two Puts. The final 100000 bytes get no break, so the file holds 7 + 8 +
  // 100000 bytes.
  writer.PutLine("first");
  writer.Put("se");
  writer.Put("cond");
  writer.PutLine();
  writer.Put(std::string(100000, 'z'));
  writer.Close();
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(ReadBytes(dir / "out.html"), "first\r\nsecond\r\n" + std::string(100000, 'z'));
}

TEST(TextWriter, EmptyTextsAddNothing) {
  TTempDir dir;
  TTextWriter writer;
  writer.Create(dir / "out.html");
  // A default string_view has a null data pointer, so the writer must accept null with length
  // zero. Only the two PutLine calls leave bytes.
  writer.Put(std::string_view{});
  writer.PutLine();
  writer.Put("");
  writer.PutLine(std::string_view{});
  writer.Close();
  EXPECT_EQ(ReadBytes(dir / "out.html"), "\r\n\r\n");
}

TEST(TextWriter, FullDiskReportsTheSystemsCode) {
  TTextWriter full;
  // Linux refuses every write to /dev/full with ENOSPC, which is 28. The short line is accepted
  // and the error surfaces at Close, which must still leave the writer closed.
  full.Create("/dev/full");
  full.PutLine("a line");
  EXPECT_THAT([&] { full.Close(); }, ThrowsMessage<TError>(StrEq("I/O error 28")));
  EXPECT_FALSE(full.IsOpen());
}

TEST(RecordFile, ReadsWritesAndReportsShortFilesAndFullDisks) {
  TTempDir dir;
  const std::string record = "0123456789";
  WriteRecordFile(dir / "rec.dat", record.data(), record.size());
  EXPECT_EQ(ReadBytes(dir / "rec.dat"), record);

  // A longer file is no error: exactly the asked number of bytes is read and the tail ignored.
  WriteBytes(dir / "long.dat", record + "tail");
  std::string read(10, '-');
  ReadRecordFile(dir / "long.dat", read.data(), read.size());
  EXPECT_EQ(read, record);

  WriteBytes(dir / "short.dat", "abc");
  // The dashes show which bytes the failed read touched: three are replaced, seven remain.
  read.assign(10, '-');
  EXPECT_THAT([&] { ReadRecordFile(dir / "short.dat", read.data(), read.size()); },
              ThrowsMessage<TError>(StrEq("Read beyond end of file")));
  EXPECT_EQ(read, "abc-------") << "the bytes read stay, the rest is untouched";

  EXPECT_THAT([&] { ReadRecordFile(dir / "missing.dat", read.data(), read.size()); },
              ThrowsMessage<TError>(StrEq("File not found")));
  // The same device that gives the text writer a numbered error gives a worded one here.
  EXPECT_THAT([&] { WriteRecordFile("/dev/full", record.data(), record.size()); },
              ThrowsMessage<TError>(StrEq("Disk full")));
  EXPECT_THAT([&] { WriteRecordFile(dir / "rec.dat/x", record.data(), record.size()); },
              ThrowsMessage<TError>(StrEq("Invalid filename")));
}

TEST(Paths, FileNameHelpers) {
  struct TCase {
    const char* path;
    const char* ext;
    const char* name;
    const char* folder;
    const char* htm;
  };
  // Backslash, slash and colon all end the folder part, which keeps its separator; hence
  // "#EXTGRP:Rock" splits at the colon. The extension runs from the last dot of the name alone, so
  // the dot in "My.Music" does not count, and a closing dot is an extension by itself.
  const TCase cases[] = {
      {"C:\\Music\\Queen - Bicycle Race.MP3", ".MP3", "Queen - Bicycle Race.MP3", "C:\\Music\\",
       "C:\\Music\\Queen - Bicycle Race.HTM"},
      {"C:\\My.Music\\Song", "", "Song", "C:\\My.Music\\", "C:\\My.Music\\Song.HTM"},
      {"C:list.m3u", ".m3u", "list.m3u", "C:", "C:list.HTM"},
      {"#EXTGRP:Rock", "", "Rock", "#EXTGRP:", "#EXTGRP:Rock.HTM"},
      {"/home/me/lists/road.trip.m3u", ".m3u", "road.trip.m3u", "/home/me/lists/",
       "/home/me/lists/road.trip.HTM"},
      {"/home/me.d/list", "", "list", "/home/me.d/", "/home/me.d/list.HTM"},
      {"list.", ".", "list.", "", "list.HTM"},
      {"", "", "", "", ".HTM"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(ChangeFileExt(c.path, ".HTM"), c.htm);
  }
}

// The high bytes are accented letters in Latin-1 and must pass unchanged, whatever the locale.
TEST(Paths, CaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(AsciiUpper("abz.Mp3 \xE9\xFF"), "ABZ.MP3 \xE9\xFF");
  EXPECT_EQ(AsciiLower("ABZ.mP3 \xC9\xDF"), "abz.mp3 \xC9\xDF");
}

TEST(Files, ExistsMeansAFileNotAFolder) {
  TTempDir dir;
  WriteBytes(dir / "list.m3u", "");
  EXPECT_TRUE(FileExists(dir / "list.m3u"));
  EXPECT_FALSE(FileExists(dir.path.string()));
  EXPECT_FALSE(FileExists(dir / "missing.m3u"));
  EXPECT_FALSE(FileExists(""));
}

TEST(Files, ExecutableFolderHoldsTheRunningProgram) {
  std::string folder = ExecutableFolder();
  // Must stop the test here, since back() on an empty string is undefined.
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(FileExists(folder + "platform_test"));
}

TEST(DateTime, ShortDateThenLongTimeOfTheLocale) {
  // The C locale: %m/%d/%y and %H:%M:%S.
  setenv("LC_ALL", "C", 1);
  std::tm afternoon{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026.
  afternoon.tm_year = 126;
  afternoon.tm_mon = 11;
  afternoon.tm_mday = 15;
  afternoon.tm_hour = 14;
  afternoon.tm_min = 30;
  afternoon.tm_sec = 5;
  EXPECT_EQ(FormatDateTime(afternoon), "12/15/26 14:30:05");

  // Exactly midnight prints the date alone; a single second past it brings the whole time back.
  std::tm midnight = afternoon;
  midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
  EXPECT_EQ(FormatDateTime(midnight), "12/15/26");

  std::tm oneSecondPast = midnight;
  oneSecondPast.tm_sec = 1;
  EXPECT_EQ(FormatDateTime(oneSecondPast), "12/15/26 00:00:01");
}

}  // namespace
