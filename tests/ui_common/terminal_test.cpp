/*
 * Checks the text that messages take on a terminal: a heading, a colon, the message with its
 * control characters escaped, and a line end. Tables pair each input with the exact expected line,
 * the second one for both terminal codes. The last test sends a run of boxes through
 * TTerminalBoxes into a temporary file and compares everything written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "ui/common/Terminal.h"

namespace {

TEST(TerminalLine, WritesControlCharactersEscaped) {
  struct {
    const char* name;
    // A std::string with a given length holds the NUL case whole; built from the bare literal, it
    // would end after "a".
    std::string text;
    std::string line;
  } const cases[] = {
      {"plain text", "Invalid playlist.", "Error: Invalid playlist.\n"},
      {"escape sequences that would recolour and retitle",
       "'6\x1b[31m\x1b]0;pwn\x07' is not a valid integer value",
       "Error: '6\\x1b[31m\\x1b]0;pwn\\x07' is not a valid integer value\n"},
      {"line breaks, tab and delete", "a\r\nb\tc\x7f", "Error: a\\x0d\\x0ab\\x09c\\x7f\n"},
      {"a NUL byte", std::string("a\0b", 3), "Error: a\\x00b\n"},
      {"8-bit bytes pass", "caf\xE9 \xC3\xA9", "Error: caf\xE9 \xC3\xA9\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TerminalLine("Error", c.text), c.line);
  }
  // The third argument follows the text directly, so it brings its own leading space.
  EXPECT_EQ(TerminalLine("Warning", "Overwrite?", " Cancel"), "Warning: Overwrite? Cancel\n");
}

// 0x9B is CSI on an 8-bit terminal, and U+009B (C2 9B) on a UTF-8 one: either
// would clear and recolour the screen. Text of both kinds is kept otherwise.
TEST(TerminalLine, WritesEightBitControlsEscapedForTheTerminalsCode) {
  struct {
    const char* name;
    // Literals are split after \x9b because a hex escape takes in every hex digit that follows:
    // "\x9b41m" would read 9b41 as one number.
    std::string text;
    // Here each byte is judged alone: of F0 9F 8E B5, 9F and 8E are escaped, while F0 and B5 lie
    // outside 80 to 9F and stay.
    std::string eightBit;
    std::string utf8;
  } const cases[] = {
      {"CSI as one byte", "6\x9b" "41m\x9b" "2J", "6\\x9b41m\\x9b2J", "6\\x9b41m\\x9b2J"},
      {"CSI in UTF-8", "6\xc2\x9b" "41m", "6\xc2\\x9b41m", "6\\xc2\\x9b41m"},
      {"the ends of the range", "\x80\x9f\xc2\x80\xc2\x9f", "\\x80\\x9f\xc2\\x80\xc2\\x9f",
       "\\x80\\x9f\\xc2\\x80\\xc2\\x9f"},
      {"letters next to them", "\xc2\xa0\xc3\x80\xd1\x80\xe2\x80\x94\xf0\x9f\x8e\xb5",
       "\xc2\xa0\xc3\\x80\xd1\\x80\xe2\\x80\\x94\xf0\\x9f\\x8e\xb5",
       "\xc2\xa0\xc3\x80\xd1\x80\xe2\x80\x94\xf0\x9f\x8e\xb5"},
      {"Latin-1 letters", "caf\xe9 \xa0\xff", "caf\xe9 \xa0\xff", "caf\xe9 \xa0\xff"},
      {"a broken sequence", "\xe2\x80 \xc2", "\xe2\\x80 \xc2", "\xe2\\x80 \xc2"},
      {"an overlong form of U+009B", "\xe0\x82\x9b", "\xe0\\x82\\x9b", "\xe0\\x82\\x9b"},
      {"no lead byte before continuation bytes", "\x9b\x80\x80", "\\x9b\\x80\\x80", "\\x9b\\x80\\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TerminalLine("Error", c.text, "", TTerminalCode::EightBit), "Error: " + c.eightBit + "\n");
    EXPECT_EQ(TerminalLine("Error", c.text, "", TTerminalCode::Utf8), "Error: " + c.utf8 + "\n");
  }
}

// What a run from the command line shows for each box: one line on the
// terminal, the question with the answer the run takes.
TEST(TerminalBoxes, EachBoxIsOneLine) {
  TTempDir dir;
  // Opened for update so the same stream can be read back, and in binary so that "\n" stays one
  // byte on Windows too.
  std::FILE* out = std::fopen((dir.path / "shown.txt").string().c_str(), "w+b");
  ASSERT_NE(out, nullptr);
  TTerminalBoxes boxes(TTerminalCode::Utf8, out);
  boxes.ShowErrorDialog("Invalid playlist.");
  EXPECT_FALSE(boxes.AskWarning("The destination file already exists. Overwrite?"));
  boxes.ShowMessage("Conversion successful! 2 files added.");
  boxes.ShowErrorBox("Disk full");
  EXPECT_FALSE(boxes.RefuseDialog("Open"));
  // Writing began at 0, so the position is the number of bytes written. The rewind must come
  // before the read, as C requires between output and input on one stream.
  std::string shown(std::size_t(std::ftell(out)), '\0');
  std::rewind(out);
  shown.resize(std::fread(shown.data(), 1, shown.size(), out));
  std::fclose(out);
  EXPECT_EQ(shown,
            "Error: Invalid playlist.\n"
            "Warning: The destination file already exists. Overwrite? Cancel\n"
            "Tunelark: Conversion successful! 2 files added.\n"
            "Tunelark: Disk full\n"
            "Open: Cancel\n");
}

}  // namespace
