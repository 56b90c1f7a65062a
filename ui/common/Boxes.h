#pragma once

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/FileError.h"

// Names the program in its message boxes and error boxes.
inline constexpr std::string_view ApplicationTitle = "Tunelark";

// The program's own lines.
inline constexpr std::string_view NoRoomForPageMsg = "Not enough memory to display HTML.";
inline constexpr std::string_view NoRoomForListMsg = "Not enough memory to continue.";
// A command that runs out of memory ends with the same words.
inline constexpr std::string_view NoMemoryMsg = NoRoomForListMsg;
inline constexpr std::string_view NoScreenMsg = "No screen to show the window on.";
// Open Page in Browser found nothing to hand the page to.
inline constexpr std::string_view NoBrowserMsg = "No program is set to open web pages.";
std::string ConversionSuccessMsg(long long addedCount);

// The message boxes of the platform, text only. Everything that waits for
// the user goes through a front end's boxes, so that a test can answer.
class TBoxes {
public:
  virtual ~TBoxes() = default;
  // Caption "Error", error symbol, one "OK" button.
  virtual void ShowErrorDialog(const std::string& message) = 0;
  // Caption "Warning", warning symbol, "OK" and "Cancel"; true for OK.
  virtual bool AskWarning(const std::string& question) = 0;
  // Captioned with the application title, no symbol, one "OK" button.
  virtual void ShowMessage(const std::string& message) = 0;
  // The box that reports a raised error: application title, error symbol,
  // one "OK" button. The text arrives already finished (ErrorBoxText).
  virtual void ShowErrorBox(const std::string& text) = 0;
  // The same box for a text that holds a UTF-8 playlist's text: shown as
  // UTF-8 where the boxes otherwise take the system's 8-bit text.
  virtual void ShowUtf8ErrorBox(const std::string& text) { ShowErrorBox(text); }
};

// The message with a full stop added when its last character's code is
// higher than that of the full stop (after a letter or a digit, not after
// a blank, ".", "!" or ")").
std::string ErrorBoxText(std::string message);

// Runs a command. An error it raises ends it and is shown in the error box;
// returns false then. This is the one place where raised errors are caught:
// the windows' steps and the messages of the Windows windows come through
// here. The only other catch is at the Windows program's start, where a
// window that cannot be made leaves no window to show a box in.
template <typename TCommand>
bool RunReported(TBoxes& boxes, TCommand&& command) {
  std::string message;
  bool utf8 = false;
  try {
    command();
    return true;
  } catch (const std::bad_alloc&) {
    message = NoMemoryMsg;
  } catch (const TError& error) {
    message = error.what();
    utf8 = error.Utf8();
  } catch (const std::exception& error) {
    message = error.what();
  }
  // Shown after the handler has unwound, so every file it had open is closed.
  if (utf8)
    boxes.ShowUtf8ErrorBox(ErrorBoxText(std::move(message)));
  else
    boxes.ShowErrorBox(ErrorBoxText(std::move(message)));
  return false;
}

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

  void ShowErrorDialog(const std::string& message) override;
  bool AskWarning(const std::string& question) override;
  void ShowMessage(const std::string& message) override;
  void ShowErrorBox(const std::string& text) override;
  // Any other dialog, by its caption: answered Cancel.
  bool RefuseDialog(std::string_view caption);

private:
  void Write(std::string_view caption, std::string_view text, std::string_view answer = {});

  TTerminalCode Code;
  std::FILE* Out;
};
