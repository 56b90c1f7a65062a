/*
 * Checks how an error's message becomes the text of the error box: first the closing full stop
 * alone, then the path from a thrown exception to the box shown.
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

TEST(ErrorBox, AddsAFullStopAfterCharactersAboveIt) {
  // The last byte decides: '8' (0x38) and '?' (0x3F) lie above '.' (0x2E) and gain a stop, '!'
  // (0x21) and ')' (0x29) do not. The final 0xA9 has to compare as unsigned; as a negative char it
  // would gain none.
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

// The errors a command raises reach the error box; running out of memory
// in the program's own words, not the library's.
TEST(RunReported, ShowsTheRaisedErrorInTheErrorBox) {
  struct TRecordingBoxes : TBoxes {
    bool Show(TBoxKind kind, const std::string& text, bool) override {
      EXPECT_EQ(kind, TBoxKind::ErrorBox);
      Shown.push_back(text);
      return false;
    }
    std::vector<std::string> Shown;
  } boxes;
  EXPECT_TRUE(RunReported(boxes, [] {}));
  EXPECT_FALSE(RunReported(boxes, [] { throw std::runtime_error("I/O error 28"); }));
  EXPECT_FALSE(RunReported(boxes, [] { throw std::bad_alloc(); }));
  // Two texts for three runs: the command that returned normally showed no box.
  EXPECT_EQ(boxes.Shown, (std::vector<std::string>{"I/O error 28.", "Not enough memory to continue."}));
}

}  // namespace
