#pragma once

#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/FileError.h"
#include "ui/common/Messages.h"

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
