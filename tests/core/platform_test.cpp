#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "SmallDisk.h"
#include "TestFiles.h"
#include "TestSystem.h"
#include "platform/DateTime.h"
#include "platform/FileError.h"
#include "platform/FileHandles.h"
#include "platform/FileQueries.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/RecordFile.h"
#include "platform/TextReader.h"
#include "platform/TextWriter.h"
#include "platform/Unicode.h"

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/WriteSignals.h"
#endif

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

namespace fs = std::filesystem;

// The names in a folder, to show that nothing was left behind.
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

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
  std::string longLine(200000, 'x');
  std::string skipped(100000, 'y');
  WriteBytes(dir / "in.txt", longLine + "\r\nshort\r\nz\x1A" + skipped + "\r\nlast");
  EXPECT_THAT(ReadAllLines(dir / "in.txt"), ElementsAreArray({longLine, std::string("short"), std::string("z"),
                                                              std::string("last")}));
}

// A line's text by the line rules: without its carriage returns, up to a
// Ctrl-Z.
std::string LineText(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == TTextReader::CtrlZ) break;
    if (c != '\r') text += c;
  }
  return text;
}

TEST(TextReader, LongLineReadInPartsIsTheWholeLine) {
  constexpr std::size_t Block = 1 << 18;  // the reader's buffer
  struct TCase {
    const char* name;
    // Offsets in the file, whose first line "head\r\n" comes before.
    std::size_t at;       // where the line's special bytes begin, if any
    std::string special;  // then the line goes on up to its end
    std::size_t end;      // where its line break begins
    std::string lineBreak;
  };
  const TCase cases[] = {
      {"plain, ending in CR LF", 0, "", 3 * Block + 100, "\r\n"},
      {"lone CR before a block's end", Block - 1, "\r", 2 * Block, "\r\n"},
      {"lone CR at a block's start", Block, "\r", 2 * Block, "\n"},
      {"CR LF split by the block's end", 0, "", 2 * Block - 1, "\r\n"},
      {"line ends with its block", 0, "", 2 * Block - 2, "\r\n"},
      {"Ctrl-Z, the rest skipped over a block's end", Block + 5, "\x1A\r", 3 * Block, "\r\n"},
      {"Ctrl-Z as a block's last byte", 2 * Block - 1, "\x1A", 3 * Block, "\n"},
      {"CRs in a row", Block - 3, "\r\r\r\r\r\r", 2 * Block, "\r\r\n"},
      {"last line of the file, no break", Block + 7, "\r", 2 * Block, ""},
  };
  TTempDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string header = "head\r\n";
    std::string line(c.end - header.size(), 'x');
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('a' + i % 23);
    if (!c.special.empty()) line.replace(c.at - header.size(), c.special.size(), c.special);
    const std::string next = c.lineBreak.empty() ? "" : "next";
    WriteBytes(dir / "in.txt", header + line + c.lineBreak + next + "\r\n");
    const std::string expected = LineText(line);

    TTextReader reader;
    reader.Open(dir / "in.txt");
    ASSERT_EQ(reader.ReadLine(), "head");
    const std::string_view head = reader.ReadLineHead(1000);
    ASSERT_TRUE(reader.LineGoesOn());
    ASSERT_GE(head.size(), 1000u);
    const std::string headText(head);
    std::string parts = headText;
    while (reader.LineGoesOn()) parts += reader.ReadLineRest();
    EXPECT_TRUE(parts == expected) << "parts make " << parts.size() << " bytes, the line " << expected.size();
    EXPECT_TRUE(head == headText) << "the head stays as it was";
    EXPECT_EQ(reader.ReadLine(), next);

    reader.Open(dir / "in.txt");
    reader.ReadLine();
    reader.ReadLineHead(1000);
    EXPECT_TRUE(reader.JoinLineRest() == expected);
    EXPECT_FALSE(reader.LineGoesOn());
    EXPECT_EQ(reader.ReadLine(), next);
  }
}

TEST(Files, OpeningReportsTheFileError) {
  TTempDir dir;
  WriteBytes(dir / "file", "x");
  WriteBytes(dir / "locked.m3u", "x");
  TExclusiveHold lock(dir / "locked.m3u");
  std::filesystem::create_directory(dir / "folder.m3u");
  const char separator = SystemSeparator;
  struct TCase {
    std::string path;
    const char* message;
    bool onlyReading;  // a missing file is created for writing
    TSystem system = TSystem::Any;
  };
  const TCase cases[] = {
      {dir / "missing.m3u", "File not found", true},
      {dir / "no-folder" + separator + "list.m3u", "Invalid filename", false},
      {dir / "file" + separator + "list.m3u", "Invalid filename", false},
      {dir.path.string(), "File access denied", false},
      {dir / "folder.m3u", "File access denied", false},
      // Held open by another program that shares it with nobody.
      {dir / "locked.m3u", "I/O error 32", false, TSystem::Windows},
  };
  for (const TCase& c : cases) {
    if (!RunsHere(c.system)) continue;
    SCOPED_TRACE(c.path);
    TTextReader reader;
    EXPECT_THAT([&] { reader.Open(c.path); }, ThrowsMessage<TError>(StrEq(c.message)));
    EXPECT_FALSE(reader.IsOpen());
    if (c.onlyReading) continue;
    TTextWriter writer;
    EXPECT_THAT([&] { writer.Create(c.path); }, ThrowsMessage<TError>(StrEq(c.message)));
    EXPECT_FALSE(writer.IsOpen());
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "no-folder"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.m3u"));
  EXPECT_EQ(ReadBytes(dir / "file"), "x");
}

TEST(Files, ReadOnlyFileIsNotWritten) {
  TTempDir dir;
  WriteBytes(dir / "page.htm", "old");
  WriteBytes(dir / "tunelark.dat", "old");
  if (!MakeReadOnly(dir / "page.htm") || !MakeReadOnly(dir / "tunelark.dat"))
    GTEST_SKIP() << "this user may write read-only files (root)";
  TTextWriter writer;
  EXPECT_THAT([&] { writer.Create(dir / "page.htm"); }, ThrowsMessage<TError>(StrEq("File access denied")));
  EXPECT_FALSE(writer.IsOpen());
  // Record files are opened for writing even to be read.
  char record[3];
  EXPECT_THAT([&] { ReadRecordFile(dir / "tunelark.dat", record, sizeof record); },
              ThrowsMessage<TError>(StrEq("File access denied")));
  EXPECT_EQ(ReadBytes(dir / "page.htm"), "old");
  EXPECT_EQ(ReadBytes(dir / "tunelark.dat"), "old");
}

TEST(TextReader, TooManyOpenFiles) {
  TTempDir dir;
  WriteBytes(dir / "in.txt", "x");
  TFileShortage shortage(dir / "in.txt");
  if (!shortage.Reached()) GTEST_SKIP() << "the system gave every file asked for";
  TTextReader reader;
  EXPECT_THAT([&] { reader.Open(dir / "in.txt"); }, ThrowsMessage<TError>(StrEq("Too many open files")));
  EXPECT_FALSE(reader.IsOpen());
}

TEST(TextWriter, WritesCrLfLineBreaksAndEmptiesAnExistingFile) {
  TTempDir dir;
  WriteBytes(dir / "out.html", "old content that is longer than the new one");
  TTextWriter writer;
  writer.Create(dir / "out.html");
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
  writer.Put(std::string_view{});
  writer.PutLine();
  writer.Put("");
  writer.PutLine(std::string_view{});
  writer.Close();
  EXPECT_EQ(ReadBytes(dir / "out.html"), "\r\n\r\n");
}

// Reserve gives every byte asked for, wherever the buffer stands and however
// much is asked: the whole room is written (a sanitizer build sees any byte
// beyond the buffer) and then only the part committed reaches the file.
TEST(TextWriter, ReserveGivesTheRoomAskedFor) {
  constexpr std::size_t Buffer = TTextWriter::BufferSize;
  struct TCase {
    std::size_t before;  // bytes put first
    std::size_t room;
    std::size_t committed;
  };
  const TCase cases[] = {
      {0, 16, 3},
      {Buffer - 10, 16, 16},
      {Buffer - 16, 16, 0},
      {0, Buffer, Buffer},
      {5, Buffer, 7},
      {0, Buffer + 1, Buffer + 1},
      {Buffer - 1, Buffer + 16, Buffer + 3},
      {100, 3 * Buffer + 5, 2 * Buffer},
  };
  TTempDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " put, " + std::to_string(c.room) + " reserved");
    TTextWriter writer;
    writer.Create(dir / "out.html");
    writer.Put(std::string(c.before, 'a'));
    char* room = writer.Reserve(c.room);
    std::memset(room, 'z', c.room);
    std::memset(room, 'b', c.committed);
    writer.Commit(room + c.committed);
    writer.PutLine("end");
    writer.Close();
    EXPECT_EQ(ReadBytes(dir / "out.html"), std::string(c.before, 'a') + std::string(c.committed, 'b') + "end\r\n");
  }
}

TEST(TextWriter, RewindTakesBackWhatWasPutSinceAPosition) {
  constexpr std::size_t Buffer = TTextWriter::BufferSize;
  struct TCase {
    const char* name;
    std::size_t kept;   // bytes put before the position
    std::size_t taken;  // bytes put after it, then taken back
  };
  const TCase cases[] = {
      {"within the buffer", 10, 20},
      {"nothing after the position", 10, 0},
      {"the file cut where it was written out", Buffer - 5, 3 * Buffer},
      {"back to the start of the file", 0, 2 * Buffer + 1},
  };
  TTempDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTextWriter writer;
    writer.Create(dir / "out.html");
    writer.Put(std::string(c.kept, 'a'));
    const std::uint64_t position = writer.Position();
    EXPECT_EQ(position, c.kept);
    writer.Put(std::string(c.taken, 'b'));
    EXPECT_EQ(writer.Position(), c.kept + c.taken);
    writer.Rewind(position);
    EXPECT_EQ(writer.Position(), position);
    writer.PutLine("end");
    writer.Close();
    EXPECT_EQ(ReadBytes(dir / "out.html"), std::string(c.kept, 'a') + "end\r\n");
  }
}

TEST(TextWriter, FullDiskReportsTheSystemsCode) {
  TSmallDisk disk(16 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  ASSERT_TRUE(disk.Fill());
  TTextWriter full;
  full.Create(disk / "page.htm");
  full.PutLine("a line");
  EXPECT_THAT([&] { full.Close(); }, ThrowsMessage<TError>(StrEq(FullDiskMessage)));
  EXPECT_FALSE(full.IsOpen());
}

TEST(RecordFile, ReadsWritesAndReportsShortFilesAndFullDisks) {
  TTempDir dir;
  const std::string record = "0123456789";
  WriteRecordFile(dir / "rec.dat", record.data(), record.size());
  EXPECT_EQ(ReadBytes(dir / "rec.dat"), record);

  WriteBytes(dir / "long.dat", record + "tail");
  std::string read(10, '-');
  ReadRecordFile(dir / "long.dat", read.data(), read.size());
  EXPECT_EQ(read, record);

  WriteBytes(dir / "short.dat", "abc");
  read.assign(10, '-');
  EXPECT_THAT([&] { ReadRecordFile(dir / "short.dat", read.data(), read.size()); },
              ThrowsMessage<TError>(StrEq("Read beyond end of file")));
  EXPECT_EQ(read, "abc-------") << "the bytes read stay, the rest is untouched";

  EXPECT_THAT([&] { ReadRecordFile(dir / "missing.dat", read.data(), read.size()); },
              ThrowsMessage<TError>(StrEq("File not found")));
  EXPECT_THAT([&] { WriteRecordFile(dir / "rec.dat" + SystemSeparator + "x", record.data(), record.size()); },
              ThrowsMessage<TError>(StrEq("Invalid filename")));
  EXPECT_THAT([&] { WriteRecordFile(dir / "no-folder/x", record.data(), record.size()); },
              ThrowsMessage<TError>(StrEq("Invalid filename")));
  EXPECT_EQ(NamesIn(dir.path), (std::set<std::string>{"long.dat", "rec.dat", "short.dat"}));
}

// The record goes to a new file that replaces the old one when complete: a
// save that fails halfway (a short write; on Windows an old file that cannot
// be replaced) leaves the old file whole and no new file behind.
TEST(RecordFile, SaveThatFailsHalfwayKeepsTheOldFile) {
  TTempDir dir;
  WriteBytes(dir / "rec.dat", "old record");
  const std::string record = "new record";
  std::string message;
  {
    const std::shared_ptr<void> fault = FailTheNextSave(dir / "rec.dat");
    try {
      WriteRecordFile(dir / "rec.dat", record.data(), record.size());
    } catch (const TError& error) {
      message = error.what();
    }
  }
  EXPECT_EQ(message, FailedSaveMessage);
  EXPECT_EQ(ReadBytes(dir / "rec.dat"), "old record");
  EXPECT_EQ(NamesIn(dir.path), std::set<std::string>{"rec.dat"});
}

TEST(RecordFile, FullOrReadOnlyDiskKeepsTheOldFile) {
  TSmallDisk disk(16 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  WriteBytes(disk / "rec.dat", "old record");
  ASSERT_TRUE(disk.Fill());
  const std::string record = "new record";

  EXPECT_THAT([&] { WriteRecordFile(disk / "rec.dat", record.data(), record.size()); },
              ThrowsMessage<TError>(StrEq("Disk full")));
  EXPECT_THAT([&] { WriteRecordFile(disk / "new.dat", record.data(), record.size()); },
              ThrowsMessage<TError>(StrEq("Disk full")));
  EXPECT_EQ(ReadBytes(disk / "rec.dat"), "old record");
  EXPECT_EQ(NamesIn(disk / ""), (std::set<std::string>{"filler", "rec.dat"}));

  fs::remove(disk / "filler");
  ASSERT_TRUE(disk.MakeReadOnly());
  EXPECT_THAT([&] { WriteRecordFile(disk / "rec.dat", record.data(), record.size()); },
              ThrowsMessage<TError>(StrEq("File access denied")));
  EXPECT_EQ(ReadBytes(disk / "rec.dat"), "old record");
  EXPECT_EQ(NamesIn(disk / ""), std::set<std::string>{"rec.dat"});
}

// A save killed between writing its temporary file and moving it into place
// leaves "NAME.<pid>-<n>.tmp": the next save removes those of ended processes,
// and keeps those of a save that may still be running and all other files.
TEST(RecordFile, SaveRemovesTemporaryFilesOfKilledSaves) {
  TTempDir dir;
  unsigned long runningId = 0;
  const std::shared_ptr<void> runningChild = StartRunningProcess(runningId);
  const unsigned long endedId = EndedProcessId();
  ASSERT_NE(runningId, 0u);
  ASSERT_NE(endedId, 0u);
  const std::string ended = std::to_string(endedId);
  const std::string running = std::to_string(runningId);
  const std::string self = std::to_string(ThisProcessId());
  const std::set<std::string> stale = {"rec.dat." + ended + "-0.tmp", "rec.dat." + self + "-3.tmp"};
  const std::set<std::string> kept = {
      "rec.dat." + running + "-0.tmp", "other.dat." + ended + "-0.tmp", "rec.dat." + ended + ".tmp",
      "rec.dat." + ended + "-x.tmp",   "rec.dat.-0.tmp",                 "rec.dat." + ended + "-0.tmp.bak"};
  for (const std::string& name : stale) WriteBytes(dir / name, "part of a rec");
  for (const std::string& name : kept) WriteBytes(dir / name, "other");
  const std::string record = "new record";

  WriteRecordFile(dir / "rec.dat", record.data(), record.size());

  std::set<std::string> expected = kept;
  expected.insert("rec.dat");
  EXPECT_EQ(NamesIn(dir.path), expected);
  EXPECT_EQ(ReadBytes(dir / "rec.dat"), record);
}

// Both systems name their temporary files alike, passing over names that are
// taken (another save of the same process number left one), and stop at the
// first error; the names are those the stale-file cleanup reads back.
TEST(RecordFile, TemporaryNamesPassOverTakenOnesAndStopAtAnError) {
  constexpr int Taken = 17, Refused = 13;
  struct {
    const char* name;
    int takenBefore;  // how many names are taken before the free one
    int error;        // what the first free name answers
    int result;
    std::string tempPath;
  } const cases[] = {
      {"the first name", 0, 0, 0, "rec.dat.42-0.tmp"},
      {"past two taken", 2, 0, 0, "rec.dat.42-2.tmp"},
      {"an error ends it", 1, Refused, Refused, ""},
      {"every name taken", 100, 0, Taken, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> tried;
    std::string tempPath = "left over";
    const int result = CreateTempFile("rec.dat", 42, Taken,
                                      [&](const std::string& name) {
                                        tried.push_back(name);
                                        return static_cast<int>(tried.size()) <= c.takenBefore ? Taken : c.error;
                                      },
                                      tempPath);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(tempPath, c.tempPath);
    EXPECT_EQ(tried.size(), static_cast<std::size_t>(std::min(c.takenBefore + 1, 100)));
    EXPECT_EQ(TempFileWriter(tried.back(), "rec.dat"), 42u);
  }
}

TEST(RecordFile, ReplacesTheFileALinkLeadsToAndKeepsItsPermissions) {
  if (ThisSystem == TSystem::Windows)
    GTEST_SKIP() << "Windows replaces a link as itself, and keeps rights in access lists";
  TTempDir dir;
  fs::create_directory(dir / "kept");
  WriteBytes(dir / "kept/rec.dat", "old record");
  fs::permissions(dir / "kept/rec.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(MakeSymlink("kept/rec.dat", dir / "rec.dat"));
  const std::string record = "new record";

  WriteRecordFile(dir / "rec.dat", record.data(), record.size());

  EXPECT_TRUE(fs::is_symlink(dir / "rec.dat"));
  EXPECT_EQ(ReadBytes(dir / "kept/rec.dat"), record);
  EXPECT_EQ(fs::status(dir / "kept/rec.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(NamesIn(dir / "kept"), std::set<std::string>{"rec.dat"});
}

// The characters that the terminal's escaping, the Qt fields and, on
// Windows, paths read.
TEST(Utf8, ACharacterIsWellFormedOrNone) {
  struct {
    const char* name;
    std::string text;
    std::size_t length;
    char32_t code;
  } const cases[] = {
      {"ASCII", "a", 1, U'a'},
      {"two bytes", "\xC3\xA9", 2, U'\u00E9'},
      {"the first of two bytes", "\xC2\x80", 2, U'\u0080'},
      {"three bytes", "\xE2\x80\x94", 3, U'\u2014'},
      {"four bytes", "\xF0\x9F\x8E\xB5", 4, U'\U0001F3B5'},
      {"the last code point", "\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF'},
      {"a lone continuation byte", "\x80", 0, 0},
      {"a Latin-1 letter", "\xE9t", 0, 0},
      {"cut short", "\xE2\x80", 0, 0},
      {"a broken continuation", "\xE2\x28\xA1", 0, 0},
      {"an overlong slash", "\xC0\xAF", 0, 0},
      {"an overlong three bytes", "\xE0\x80\xAF", 0, 0},
      {"an overlong four bytes", "\xF0\x8F\xBF\xBF", 0, 0},
      {"a surrogate", "\xED\xA0\x80", 0, 0},
      {"beyond Unicode", "\xF4\x90\x80\x80", 0, 0},
      {"no lead byte past F4", "\xF5\x80\x80\x80", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char32_t code = 0;
    EXPECT_EQ(Utf8CharAt(c.text, 0, code), c.length);
    if (c.length > 0) {
      EXPECT_EQ(code, c.code);
    }
  }
  // Read where it starts, not from the text's beginning.
  char32_t code = 0;
  EXPECT_EQ(Utf8CharAt("ab\xC3\xA9", 2, code), 2u);
  EXPECT_EQ(Utf8CharAt("ab\xC3", 2, code), 0u);
}

// Windows names are UTF-16, which may hold a surrogate without its partner;
// every name comes back whole from its UTF-8 form, and a page gets only
// well-formed UTF-8 of it.
TEST(Utf8, Utf16NamesComeBackWhole) {
  struct {
    const char* name;
    std::u16string wide;
    std::string utf8, valid;
  } const cases[] = {
      {"ASCII", u"C:\\a.m3u", "C:\\a.m3u", "C:\\a.m3u"},
      {"Latin, Greek and CJK", u"Caf\u00E9 \u03A9 \u65E5", "Caf\xC3\xA9 \xCE\xA9 \xE6\x97\xA5",
       "Caf\xC3\xA9 \xCE\xA9 \xE6\x97\xA5"},
      {"a pair of surrogates", u"\U0001F3B5", "\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},
      {"a lone high surrogate", std::u16string(u"a") + char16_t(0xD83C) + u"b", "a\xED\xA0\xBC" "b",
       "a\xEF\xBF\xBD" "b"},
      {"a lone low surrogate at the end", std::u16string(u"a") + char16_t(0xDFB5), "a\xED\xBE\xB5",
       "a\xEF\xBF\xBD"},
      {"a low surrogate before a high one", std::u16string{char16_t(0xDC00), char16_t(0xD800)},
       "\xED\xB0\x80\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToUtf8(c.wide), c.utf8);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.wide);
    EXPECT_EQ(ValidUtf8(c.utf8), c.valid);
  }
  // Bytes that start no character, which no name of the system's brings.
  EXPECT_EQ(Utf8ToUtf16("a\xE9" "b\xC3"), u"a\uFFFD" "b\uFFFD");
  EXPECT_EQ(ValidUtf8("a\xE9" "b\xC3"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(Paths, FileNameHelpers) {
  struct TCase {
    const char* path;
    const char* ext;
    const char* name;
    const char* folder;
    const char* htm;
    TSystem system = TSystem::Any;
  };
  // "/" separates on Linux alone.
  const TCase cases[] = {
      {"C:\\Music\\Queen - Bicycle Race.MP3", ".MP3", "Queen - Bicycle Race.MP3", "C:\\Music\\",
       "C:\\Music\\Queen - Bicycle Race.HTM"},
      {"C:\\My.Music\\Song", "", "Song", "C:\\My.Music\\", "C:\\My.Music\\Song.HTM"},
      {"C:list.m3u", ".m3u", "list.m3u", "C:", "C:list.HTM"},
      {"#EXTGRP:Rock", "", "Rock", "#EXTGRP:", "#EXTGRP:Rock.HTM"},
      {"/home/me/lists/road.trip.m3u", ".m3u", "road.trip.m3u", "/home/me/lists/",
       "/home/me/lists/road.trip.HTM", TSystem::Posix},
      {"/home/me/lists/road.trip.m3u", ".m3u", "/home/me/lists/road.trip.m3u", "",
       "/home/me/lists/road.trip.HTM", TSystem::Windows},
      {"/home/me.d/list", "", "list", "/home/me.d/", "/home/me.d/list.HTM", TSystem::Posix},
      {"/home/me.d/list", ".d/list", "/home/me.d/list", "", "/home/me.HTM", TSystem::Windows},
      {"C:/Music/Queen - Song.mp3", ".mp3", "Queen - Song.mp3", "C:/Music/", "C:/Music/Queen - Song.HTM",
       TSystem::Posix},
      {"C:/Music/Queen - Song.mp3", ".mp3", "/Music/Queen - Song.mp3", "C:", "C:/Music/Queen - Song.HTM",
       TSystem::Windows},
      {"list.", ".", "list.", "", "list.HTM"},
      {"\\Queen - Song.mp3", ".mp3", "Queen - Song.mp3", "\\", "\\Queen - Song.HTM"},
      {"C:\\Music.\\Song", "", "Song", "C:\\Music.\\", "C:\\Music.\\Song.HTM"},
      {"", "", "", "", ".HTM"},
  };
  for (const TCase& c : cases) {
    if (!RunsHere(c.system)) continue;
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(ChangeFileExt(c.path, ".HTM"), c.htm);
  }
}

TEST(Paths, CaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(AsciiUpper("abz.Mp3 \xE9\xFF"), "ABZ.MP3 \xE9\xFF");
  EXPECT_EQ(AsciiLower("ABZ.mP3 \xC9\xDF"), "abz.mp3 \xC9\xDF");
}

TEST(Files, ExistsMeansAFileNotAFolder) {
  TTempDir dir;
  WriteBytes(dir / "list.m3u", "");
  EXPECT_TRUE(FileExists(dir / "list.m3u"));
  if (MakeSymlink("list.m3u", dir / "link.m3u")) {
    EXPECT_TRUE(FileExists(dir / "link.m3u"));
  }
  if (MakeSymlink("missing.m3u", dir / "nowhere.m3u")) {
    EXPECT_FALSE(FileExists(dir / "nowhere.m3u"));
  }
  EXPECT_FALSE(FileExists(dir.path.string()));
  EXPECT_FALSE(FileExists(dir / "missing.m3u"));
  EXPECT_FALSE(FileExists(""));
}

// Sets the working folder for a while.
class TWorkingFolder {
public:
  explicit TWorkingFolder(const fs::path& folder) : saved(fs::current_path()) { fs::current_path(folder); }
  ~TWorkingFolder() { fs::current_path(saved); }

private:
  fs::path saved;
};

// However the path of a file is written, it is the same file: it exists, it
// is the file itself, it opens; and a missing name or a folder is no file in
// any of its forms.
TEST(Files, EveryFormOfAPathGetsTheSameAnswers) {
  TTempDir dir;
  WriteBytes(dir / "existing page.htm", "#EXTM3U\r\n");
  fs::create_directory(dir / "folder.htm");
  TWorkingFolder here(dir.path);
  for (const TPathForm& form : PathForms(dir.path.string(), "existing page.htm")) {
    SCOPED_TRACE(form.form + ": " + form.path);
    EXPECT_TRUE(FileExists(form.path));
    EXPECT_TRUE(SameFile(form.path, dir / "existing page.htm"));
    EXPECT_TRUE(FirstLineIs(form.path, "#EXTM3U"));
    EXPECT_EQ(FileSize(form.path), 9u);
  }
  for (const char* name : {"missing.htm", "folder.htm"}) {
    for (const TPathForm& form : PathForms(dir.path.string(), name)) {
      SCOPED_TRACE(form.form + ": " + form.path);
      EXPECT_FALSE(FileExists(form.path));
      EXPECT_FALSE(SameFile(form.path, dir / "existing page.htm"));
    }
  }
}

// Pipes, devices and sockets are not files: they count as missing, and
// opening one is refused at once, before a byte is read or written. A pipe
// nobody writes to would otherwise wait forever, and /dev/zero never ends.
TEST(Files, OnlyRegularFilesAreFiles) {
  TWatchdog watchdog(20);
  TTempDir dir;
  const TNonFiles nonFiles = MakeNonFiles(dir.path.string(), ".m3u");
  ASSERT_GE(nonFiles.paths.size(), ThisSystem == TSystem::Windows ? 9u : 4u);
  const std::set<std::string> namesBefore = NamesIn(dir.path);
  for (const std::string& path : nonFiles.paths) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(FileExists(path));
    TTextReader reader;
    EXPECT_THAT([&] { reader.Open(path); }, ThrowsMessage<TError>(StrEq("File access denied")));
    TTextWriter writer;
    EXPECT_THAT([&] { writer.Create(path); }, ThrowsMessage<TError>(StrEq("File access denied")));
    EXPECT_THAT([&] { FirstLineIs(path, "#EXTM3U"); },
                ThrowsMessage<TError>(StrEq("File access denied")));
    char record[8];
    EXPECT_THAT([&] { ReadRecordFile(path, record, sizeof record); },
                ThrowsMessage<TError>(StrEq("File access denied")));
    EXPECT_THAT([&] { WriteRecordFile(path, record, sizeof record); },
                ThrowsMessage<TError>(StrEq("File access denied")));
  }
  // Nothing was made beside them, none of them was replaced by a file, and
  // the pipe was never opened: its server would have taken that for a client.
  EXPECT_EQ(NamesIn(dir.path), namesBefore);
  for (const std::string& path : nonFiles.paths) EXPECT_FALSE(FileExists(path)) << path;
  EXPECT_FALSE(nonFiles.reached());
}

// The system reads a name only up to a NUL byte: "list.m3u\0x.htm" would
// open list.m3u. Such a path names no file, in every call.
TEST(Files, PathWithANulByteIsAnInvalidFilename) {
  TTempDir dir;
  WriteBytes(dir / "list.m3u", "#EXTM3U\r\n");
  const std::string path = dir / "list.m3u" + std::string(1, '\0') + "x.htm";
  char record[8] = "record";

  EXPECT_FALSE(FileExists(path));
  EXPECT_FALSE(SameFile(path, dir / "list.m3u"));
  const std::vector<std::function<void()>> calls = {
      [&] { TTextReader().Open(path); },
      [&] { TTextWriter().Create(path); },
      [&] { FirstLineIs(path, "#EXTM3U"); },
      [&] { ReadRecordFile(path, record, sizeof record); },
      [&] { WriteRecordFile(path, record, sizeof record); },
      [&] { RefuseSameFile(dir / "list.m3u", path); },
      [&] { RefuseSameFile(path, dir / "page.htm"); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i));
    EXPECT_THAT(calls[i], ThrowsMessage<TError>(StrEq("Invalid filename")));
  }
  EXPECT_EQ(ReadBytes(dir / "list.m3u"), "#EXTM3U\r\n");
  EXPECT_EQ(NamesIn(dir.path), std::set<std::string>{"list.m3u"});
}

// A file the reader holds cannot be written meanwhile, under any of its
// names: the page writer opens the playlist before it creates the page, so
// that a page that is the playlist under a name the same-file check misses
// fails instead of emptying the playlist.
TEST(Files, OpenFileCannotBeEmptiedThroughAnotherName) {
  if (ThisSystem != TSystem::Windows) GTEST_SKIP() << "only Windows keeps others from writing to an open file";
  TTempDir dir;
  WriteBytes(dir / "list.m3u", "#EXTM3U\r\n");
  if (!MakeHardLink(dir / "list.m3u", dir / "hard.htm")) GTEST_SKIP() << "no hard links here";
  TTextReader reader;
  reader.Open(dir / "list.m3u");
  EXPECT_THAT([&] { TTextWriter().Create(dir / "hard.htm"); }, ThrowsMessage<TError>(StrEq("I/O error 32")));
  reader.Close();
  EXPECT_EQ(ReadBytes(dir / "list.m3u"), "#EXTM3U\r\n");
}

TEST(Files, SameFileComparesTheFilesNotTheirNames) {
  TTempDir dir;
  WriteBytes(dir / "list.m3u", "#EXTM3U\r\n");
  WriteBytes(dir / "other.htm", "");
  fs::create_directory(dir / "sub");
  const bool hardLinks = MakeHardLink(dir / "list.m3u", dir / "hard.htm");
  const bool symlinks = MakeSymlink("list.m3u", dir / "list.HTM") && MakeSymlink(".", dir / "here") &&
                        MakeSymlink("other.htm", dir / "link.htm");
  const std::string up = std::string("sub") + SystemSeparator + ".." + SystemSeparator;
  enum TNeeds { Nothing, HardLinks, Symlinks };
  struct TCase {
    std::string dest;
    bool same;
    TNeeds needs = Nothing;
    TSystem system = TSystem::Any;
  };
  const TCase cases[] = {
      {"list.m3u", true},
      {up + "list.m3u", true},
      {"hard.htm", true, HardLinks},
      {"LIST.M3U", true, Nothing, TSystem::Windows},  // names that differ in case only
      {"LIST.M3U", false, Nothing, TSystem::Posix},
      {"list.HTM", true, Symlinks},
      {std::string("here") + SystemSeparator + "list.m3u", true, Symlinks},
      {"other.htm", false},
      {"link.htm", false, Symlinks},
      {"missing.htm", false},
  };
  for (const TCase& c : cases) {
    if (!RunsHere(c.system) || (c.needs == HardLinks && !hardLinks) || (c.needs == Symlinks && !symlinks))
      continue;
    SCOPED_TRACE(c.dest);
    EXPECT_EQ(SameFile(dir / "list.m3u", dir / c.dest), c.same);
    EXPECT_EQ(SameFile(dir / c.dest, dir / "list.m3u"), c.same);
    if (c.same)
      EXPECT_THAT([&] { RefuseSameFile(dir / "list.m3u", dir / c.dest); },
                  ThrowsMessage<TError>(StrEq("The destination file is the source file.")));
    else
      EXPECT_NO_THROW(RefuseSameFile(dir / "list.m3u", dir / c.dest));
  }
  EXPECT_FALSE(SameFile(dir / "missing.m3u", dir / "missing.m3u"));
  EXPECT_FALSE(SameFile("", ""));
  EXPECT_EQ(ReadBytes(dir / "list.m3u"), "#EXTM3U\r\n");
  if (!hardLinks) GTEST_SKIP() << "no hard links here: that row was left out";
  if (!symlinks) GTEST_SKIP() << "no symbolic links here (Wine makes none): their rows were left out";
}

// The header check reads by the line rules of the reader (and, as the checks
// show, no further than it takes to know the answer).
TEST(FirstLine, AgreesWithTheReadersFirstLine) {
  const std::string firstLines[] = {
      "#EXTM3U\r\nx",  "#EXTM3U\nx",   "#EXTM3U",      "#EXTM3U\r",     "#EXT\rM3U\r\r\n",
      "#EXTM3U\x1A" "junk\n", "\x1A#EXTM3U", "#EXTM3U ",     "#EXTM3",       "#EXTM3UU\n",
      "",              "\r\n",        "#extm3u\n",    "\xEF\xBB\xBF#EXTM3U\n", "#EXT\x1AM3U\n",
      std::string("#EXTM3U\0", 8), "\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF#EXTM3U", "\xEF\xBB#EXTM3U",
      "\xEF\xBB\xBF\x1A#EXTM3U", "\xEF\xBB\xBF\r#EXTM3U\r\n", "#EXTM3U\xEF\xBB\xBF\n",
  };
  TTempDir dir;
  for (const std::string& bytes : firstLines) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    WriteBytes(dir / "list.m3u", bytes);
    TTextReader reader;
    reader.Open(dir / "list.m3u");
    EXPECT_EQ(FirstLineIs(dir / "list.m3u", "#EXTM3U"), reader.ReadLine() == "#EXTM3U");
  }
}

TEST(ReadTextLines, HandsOverTheLinesUntilOneFindsNoRoom) {
  TTempDir dir;
  WriteBytes(dir / "page.htm", "<html>\r\n<body>\r\n</html>");
  std::vector<std::string> lines;
  EXPECT_TRUE(ReadTextLines(dir / "page.htm", [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  }));
  EXPECT_THAT(lines, ElementsAre("<html>", "<body>", "</html>"));

  lines.clear();
  EXPECT_FALSE(ReadTextLines(dir / "page.htm", [&](std::string_view line) {
    lines.emplace_back(line);
    return lines.size() < 2;
  }));
  EXPECT_THAT(lines, ElementsAre("<html>", "<body>"));
}

// A UTF-8 byte-order mark at the very start is no part of the text, and the
// reader says it was there (until the next file is opened); anywhere else its
// bytes are text like any other.
TEST(TextReader, ByteOrderMarkAtTheStartIsNoPartOfTheText) {
  struct TCase {
    std::string bytes;
    std::vector<std::string> lines;
    bool marked;
  };
  const std::string mark = "\xEF\xBB\xBF";
  const TCase cases[] = {
      {mark + "#EXTM3U\r\nx\r\n", {"#EXTM3U", "x"}, true},
      {mark, {}, true},
      {mark + "\x1A" "#EXTM3U\r\n", {}, true},
      {mark + mark + "a", {mark + "a"}, true},
      {"\xEF\xBB" "a\n", {"\xEF\xBB" "a"}, false},
      {"a\n" + mark + "b", {"a", mark + "b"}, false},
      {"#EXTM3U\r\n", {"#EXTM3U"}, false},
  };
  TTempDir dir;
  TTextReader reader;
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    WriteBytes(dir / "list.m3u", c.bytes);
    reader.Open(dir / "list.m3u");
    std::vector<std::string> lines;
    while (!reader.Eof()) lines.push_back(reader.ReadLine());
    reader.Close();
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(reader.BeganWithMark(), c.marked);
  }
  // A mark that begins the second block the reader reads is text: the
  // first line fills the first block (of 256 KiB) exactly.
  const std::string longLine((1 << 18) - mark.size() - 1, 'x');
  WriteBytes(dir / "list.m3u", mark + longLine + "\n" + mark + "y\n");
  reader.Open(dir / "list.m3u");
  EXPECT_EQ(reader.ReadLine(), longLine);
  EXPECT_EQ(reader.ReadLine(), mark + "y");
  EXPECT_TRUE(reader.Eof());
  EXPECT_TRUE(reader.BeganWithMark());
}

// What the settings file's place is chosen and made by: sizes (a device or
// pipe has none to count on), folders that take files, and folders made on
// the way to a new file.
TEST(FileSystem, SizesWritableFoldersAndFoldersOnTheWay) {
  TTempDir dir;
  const std::string sep(1, SystemSeparator);
  WriteBytes(dir / "list.m3u", "12345");
  EXPECT_EQ(FileSize(dir / "list.m3u"), 5u);
  EXPECT_EQ(FileSize(dir / "missing.m3u"), std::nullopt);
  const TNonFiles nonFiles = MakeNonFiles(dir.path.string(), ".htm");
  for (const std::string& path : nonFiles.paths) {
    // A pipe that cannot be asked about without taking it is no size either.
    const auto size = FileSize(path);
    EXPECT_TRUE(!size || *size == UINT64_MAX) << path;
  }
  const std::set<std::string> namesBefore = NamesIn(dir.path);

  EXPECT_TRUE(FolderIsWritable(dir.path.string()));
  EXPECT_TRUE(FolderIsWritable(dir.path.string() + sep));
  EXPECT_FALSE(FolderIsWritable(dir / "missing"));
  EXPECT_FALSE(FolderIsWritable(""));

  const std::string deep = dir / "a" + sep + "b" + sep + "tunelark.dat";
  MakeFoldersFor(deep);
  MakeFoldersFor(deep);  // folders that are there already are passed by
  EXPECT_TRUE(fs::is_directory(dir / "a" + sep + "b"));
  EXPECT_FALSE(fs::exists(deep));
  EXPECT_THAT([&] { MakeFoldersFor(dir / "list.m3u" + sep + "x" + sep + "tunelark.dat"); },
              ThrowsMessage<TError>(StrEq("Invalid filename")));
  std::set<std::string> names = namesBefore;
  names.insert("a");
  if (ThisSystem == TSystem::Windows) {
    // The folders after the prefix and its drive.
    MakeFoldersFor("\\\\?\\" + dir / "c" + sep + "d" + sep + "tunelark.dat");
    EXPECT_TRUE(fs::is_directory(dir / "c" + sep + "d"));
    names.insert("c");
  }
  EXPECT_EQ(NamesIn(dir.path), names) << "no file is left where a folder's use was tried";
}

// A page is remembered by its full path, which still names it once the
// current folder has changed.
TEST(Files, FullPathJoinsARelativePathToTheCurrentFolder) {
  TTempDir dir;
  const fs::path before = fs::current_path();
  fs::current_path(dir.path);
  const std::string here = fs::current_path().string();
  const std::string full = FullPath("page.html");
  fs::current_path(before);
  EXPECT_EQ(full, (fs::path(here) / "page.html").string());
  EXPECT_EQ(FullPath(full), full);
  EXPECT_EQ(FullPath(""), "");
  // A working folder removed under the program has no path: the name stays
  // as it was given.
  if (RunsHere(TSystem::Posix)) {
    fs::create_directory(dir.path / "gone");
    fs::current_path(dir.path / "gone");
    fs::remove(dir.path / "gone");
    const std::string kept = FullPath("page.html");
    fs::current_path(before);
    EXPECT_EQ(kept, "page.html");
  }
}

// The page handed to the browser is named by the path the system reaches it
// by: a browser that tidies "link/../page.htm" as text would look beside the
// link. On POSIX ".." after a link leads out of the link's target; Windows
// takes ".." by the name.
TEST(Files, RealPathResolvesLinksAsTheSystemDoes) {
  TTempDir dir;
  const std::string sep(1, SystemSeparator);
  const std::string root = FullPath(PathString(dir.path));
  fs::create_directories(dir.path / "real" / "in");
  WriteBytes(root + sep + "real" + sep + "page.html", "page");
  WriteBytes(root + sep + "page.html", "beside the link");
  const std::string dotted = root + sep + "real" + sep + "." + sep + "in" + sep + ".." + sep + "page.html";
  EXPECT_EQ(RealPath(dotted), root + sep + "real" + sep + "page.html");
  if (RunsHere(TSystem::Posix)) {
    ASSERT_TRUE(MakeSymlink("real/in", root + "/link"));
    const std::string real = PathString(fs::canonical(dir.path)) + "/real/page.html";
    EXPECT_EQ(RealPath(root + "/link/../page.html"), real);
    EXPECT_EQ(RealPath(root + "/link/.././page.html"), real);
  }
  // A name that reaches no file keeps its full path.
  EXPECT_EQ(RealPath(root + sep + "gone.html"), root + sep + "gone.html");
}

// Paths longer than MAX_PATH (on Windows the limit of the narrow calls) name
// files as any other: the playlist, the page, record files and the folders
// on the way, in every call, and the checks of names and files.
TEST(Files, PathsLongerThanMaxPathWorkInEveryCall) {
  TTempDir dir;
  const std::string deep = MakeLongPathFolder(dir.path.string());
  ASSERT_FALSE(deep.empty()) << "a folder over 300 characters deep could not be made";
  const std::string sep(1, SystemSeparator);
  const std::string list = deep + sep + "list.m3u", page = deep + sep + "new" + sep + "page.htm";
  ASSERT_GT(list.size(), 300u);
  WriteLongPath(list, "#EXTM3U\r\nx\r\n");

  EXPECT_TRUE(FileExists(list));
  EXPECT_EQ(FileSize(list), 12u);
  EXPECT_TRUE(FirstLineIs(list, "#EXTM3U"));
  EXPECT_EQ(ReadAllLines(list), (std::vector<std::string>{"#EXTM3U", "x"}));
  EXPECT_EQ(FullPath(list), list);
  EXPECT_TRUE(SameFile(list, deep + sep + ".." + sep + std::string(ExtractFileName(deep)) + sep + "list.m3u"));
  EXPECT_THAT([&] { RefuseSameFile(list, list); },
              ThrowsMessage<TError>(StrEq("The destination file is the source file.")));
  EXPECT_TRUE(FolderIsWritable(deep));

  MakeFoldersFor(page);
  TTextWriter writer;
  writer.Create(page);
  writer.PutLine("<p>");
  writer.Close();
  EXPECT_EQ(ReadLongPath(page), "<p>\r\n");
  EXPECT_FALSE(SameFile(list, page));

  char record[6] = "12345", back[6] = "";
  WriteRecordFile(deep + sep + "rec.dat", record, sizeof record);
  WriteRecordFile(deep + sep + "rec.dat", record, sizeof record);  // replacing the old one
  ReadRecordFile(deep + sep + "rec.dat", back, sizeof back);
  EXPECT_STREQ(back, "12345");
  EXPECT_EQ(ReadLongPath(deep + sep + "rec.dat"), std::string(record, sizeof record));

  // What names no file at a short path names none at a long one.
  if (ThisSystem == TSystem::Windows) {
    for (const char* name : {"NUL.htm", "list.m3u:x.htm"}) {
      SCOPED_TRACE(name);
      EXPECT_FALSE(FileExists(deep + sep + name));
      EXPECT_THAT([&] { TTextWriter().Create(deep + sep + name); },
                  ThrowsMessage<TError>(StrEq("File access denied")));
    }
    // Beyond the system's own limit of 32767 characters a name is one no
    // file can have.
    const std::string tooLong = deep + sep + std::string(33000, 'x') + ".htm";
    EXPECT_FALSE(FileExists(tooLong));
    EXPECT_THAT([&] { TTextWriter().Create(tooLong); }, ThrowsMessage<TError>(StrEq("Invalid filename")));
  }
  EXPECT_EQ(ReadLongPath(list), "#EXTM3U\r\nx\r\n");
}

TEST(Files, ExecutableFolderHoldsTheRunningProgram) {
  std::string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), SystemSeparator);
  EXPECT_TRUE(FileExists(folder + ProgramFileName("platform_test")));
}

TEST(DateTime, ShortDateThenLongTimeOfTheLocale) {
  if (!HasTestLocale()) GTEST_SKIP() << "not run in the tests' locale and time zone (run through ctest)";
  // The C locale: %m/%d/%y and %H:%M:%S; US English on Windows: M/d/yyyy
  // and h:mm:ss tt.
  struct TCase {
    int hour, minute, second;
    const char* text;
    TSystem system;
  };
  const TCase cases[] = {
      {14, 30, 5, "12/15/26 14:30:05", TSystem::Posix},
      {0, 0, 0, "12/15/26", TSystem::Posix},
      {0, 0, 1, "12/15/26 00:00:01", TSystem::Posix},
      {14, 30, 5, "12/15/2026 2:30:05 PM", TSystem::Windows},
      {0, 0, 0, "12/15/2026", TSystem::Windows},
      {0, 0, 1, "12/15/2026 12:00:01 AM", TSystem::Windows},
  };
  for (const TCase& c : cases) {
    if (!RunsHere(c.system)) continue;
    SCOPED_TRACE(c.text);
    std::tm time{};
    time.tm_year = 126;
    time.tm_mon = 11;
    time.tm_mday = 15;
    time.tm_wday = 2;
    time.tm_hour = c.hour;
    time.tm_min = c.minute;
    time.tm_sec = c.second;
    EXPECT_EQ(FormatDateTime(time), c.text);
  }
}

#ifndef _WIN32
// A write into a pipe whose reader has gone, or past the file size limit,
// fails with its code instead of ending the program by a signal (the
// program's own tests show the error it reports). A program it starts, as a
// shell here, gets the signals as it would anywhere else: one that sends
// itself either ends by it.
TEST(WriteSignals, WritesFailWithTheirCodeAndTheProgramsStartedGetThemAsUsual) {
  TTempDir dir;
  const std::string file = dir / "limited";
  for (int signal : {SIGPIPE, SIGXFSZ}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string script = "kill -" + std::to_string(signal) + " $$; exit 0";
    // The child says how its writes failed before it starts the shell.
    int said[2];
    ASSERT_EQ(pipe(said), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(said[0]);
      FailWritesInsteadOfSignals();
      int unread[2];
      if (pipe(unread) != 0) _exit(126);
      close(unread[0]);
      const bool pipeFails = write(unread[1], "x", 1) == -1 && errno == EPIPE;
      const rlimit limit{4, 4};
      const int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const bool limitFails = setrlimit(RLIMIT_FSIZE, &limit) == 0 && write(out, "12345678", 8) == 4 &&
                              write(out, "9", 1) == -1 && errno == EFBIG;
      const char answer[] = {pipeFails ? 'P' : '-', limitFails ? 'F' : '-'};
      if (write(said[1], answer, sizeof answer) != 2) _exit(126);
      execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(said[1]);
    char answer[3] = {};
    EXPECT_EQ(read(said[0], answer, 2), 2);
    close(said[0]);
    EXPECT_STREQ(answer, "PF") << "P: the pipe's write failed with EPIPE, F: the file's with EFBIG";
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
  }
}
#endif

}  // namespace
