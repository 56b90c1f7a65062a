#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "ui/common/Boxes.h"

// How the terminal reads the bytes written to it: one character each, or
// UTF-8 (as the user's locale says).
enum class TTerminalCode { EightBit, Utf8 };

// A box's caption and text as one line for a terminal: "caption: text".
// Control characters are written as \xHH, so that text from a playlist
// cannot move the cursor, recolour or retitle the terminal: those below 32
// and 127, the 8-bit controls 0x80 to 0x9F, and for a UTF-8 terminal the
// characters U+0080 to U+009F (both bytes of each).
std::string TerminalLine(std::string_view caption, std::string_view text,
                         std::string_view answer = {},
                         TTerminalCode code = TTerminalCode::EightBit);

// Text for a terminal with its control characters written as TerminalLine
// writes them.
std::string TerminalText(std::string_view text, TTerminalCode code = TTerminalCode::EightBit);

// The boxes where no screen is there for a user to see: each is a line on
// the error output (TerminalLine), answered at once: OK to a message, Cancel
// to a question and to every other dialog, so that nothing is replaced
// without consent.
class TTerminalBoxes : public TBoxes {
public:
  explicit TTerminalBoxes(TTerminalCode code, std::FILE* out = stderr) : Code(code), Out(out) {}

  bool Show(TBoxKind kind, const std::string& text, bool utf8) override;
  // Any other dialog, by its caption: answered Cancel.
  bool RefuseDialog(std::string_view caption);

private:
  void Write(std::string_view caption, std::string_view text, std::string_view answer = {});

  TTerminalCode Code;
  std::FILE* Out;
};
