#include <gtest/gtest.h>

#include <string>

#include "ui/common/Boxes.h"

namespace {

TEST(ErrorBox, AddsAFullStopAfterCharactersAboveIt) {
  struct {
    const char* message;
    const char* text;
  } const cases[] = {
      {"File not found", "File not found."},
      {"I/O error 28", "I/O error 28."},
      {"Overwrite?", "Overwrite?."},
      {"Invalid playlist.", "Invalid playlist."},
      {"Done!", "Done!"},
      {"(4:05)", "(4:05)"},
      {"trailing blank ", "trailing blank "},
      {"", ""},
      {"caf\xC3\xA9", "caf\xC3\xA9."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorBoxText(c.message), c.text);
  }
}

TEST(TerminalLine, WritesControlCharactersEscaped) {
  struct {
    const char* name;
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
  EXPECT_EQ(TerminalLine("Warning", "Overwrite?", " Cancel"), "Warning: Overwrite? Cancel\n");
}

}  // namespace
