#pragma once

#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "conversion/Checks.h"
#include "platform/FileError.h"
#include "ui/common/Messages.h"

// The kinds of box the program shows.
enum class TBoxKind {
  Error,     // a refused request
  Warning,   // a question before something is replaced
  Message,   // a result
  ErrorBox,  // a raised error
};

enum class TBoxSymbol { None, Error, Warning };

// How a box of each kind looks and what it answers. Every box has an "OK"
// button, the default; a box with Cancel is a question, and closing it, or
// Escape, answers Cancel.
struct TBoxLook {
  std::string_view Caption;
  TBoxSymbol Symbol;
  bool HasCancel;
};

constexpr TBoxLook BoxLook(TBoxKind kind) {
  switch (kind) {
    case TBoxKind::Error: return {"Error", TBoxSymbol::Error, false};
    case TBoxKind::Warning: return {"Warning", TBoxSymbol::Warning, true};
    case TBoxKind::Message: return {ApplicationTitle, TBoxSymbol::None, false};
    case TBoxKind::ErrorBox: break;
  }
  return {ApplicationTitle, TBoxSymbol::Error, false};
}

// The message boxes of the platform, text only. Everything that waits for
// the user goes through a front end's boxes, so that a test can answer.
// A front end writes Show alone, with its system's box in the look of
// BoxLook(kind); the named calls are the program's.
class TBoxes : public TCheckBoxes {
public:
  // Shows a box of kind with text, which is the system's 8-bit text, or
  // UTF-8 where utf8 says so (a UTF-8 playlist's). True when it was answered
  // OK; a box without Cancel may return anything.
  virtual bool Show(TBoxKind kind, const std::string& text, bool utf8) = 0;

  void ShowErrorDialog(const std::string& message) final { Show(TBoxKind::Error, message, false); }
  // True for OK.
  bool AskWarning(const std::string& question) final {
    return Show(TBoxKind::Warning, question, false);
  }
  void ShowMessage(const std::string& message) { Show(TBoxKind::Message, message, false); }
  // The box that reports a raised error. The text arrives already finished
  // (ErrorBoxText).
  void ShowErrorBox(const std::string& text) { Show(TBoxKind::ErrorBox, text, false); }
  // The same box for a text that holds a UTF-8 playlist's text.
  void ShowUtf8ErrorBox(const std::string& text) { Show(TBoxKind::ErrorBox, text, true); }
};

// The message with a full stop added when its last character's code is
// higher than that of the full stop (after a letter or a digit, not after
// a blank, ".", "!" or ")").
std::string ErrorBoxText(std::string message);

// Runs a command. An error it raises ends it and is shown in the error box;
// returns false then. The windows' steps and the messages of the Windows
// windows come through here. The one other catch is StartProgram's
// (ProgramStart.h), around making the window: a window that cannot be made
// leaves no window to show a box in, so that error goes to the error output.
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
