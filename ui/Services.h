#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <QString>

class QDialog;
class QFileDialog;

// Names the program in its message boxes and error boxes.
inline constexpr std::string_view ApplicationTitle = "Tunelark";

// The program's texts are 8-bit strings in the system's encoding; these two
// are the only crossings between them and Qt's strings.
std::string ToStd(const QString& text);
QString ToQt(std::string_view text);

// The dialogs the windows show. Everything that waits for the user goes
// through here, so that a test can answer in its place.
class TServices {
public:
  virtual ~TServices() = default;
  // Caption "Error", error symbol, one "OK" button.
  virtual void ShowErrorDialog(const std::string& message) = 0;
  // Caption "Warning", warning symbol, "OK" and "Cancel"; true for OK.
  virtual bool AskWarning(const std::string& question) = 0;
  // Captioned with the application title, no symbol, one "OK" button.
  virtual void ShowMessage(const std::string& message) = 0;
  // The box that reports a raised error: application title, error symbol,
  // one "OK" button. The text arrives already finished (ErrorBoxText).
  virtual void ShowErrorBox(const std::string& text) = 0;
  // Shows a modal dialog; true when it was closed with OK.
  virtual bool ExecDialog(QDialog& dialog) = 0;
  // Shows a file dialog; the chosen file's full path, nothing when cancelled.
  virtual std::optional<QString> ExecFileDialog(QFileDialog& dialog) = 0;
};

// The message with a full stop added when its last character's code is
// higher than that of the full stop (after a letter or a digit, not after
// a blank, ".", "!" or ")").
std::string ErrorBoxText(std::string message);

// Runs a command. An error it raises ends it and is shown in the error box;
// returns false then. This is the one place where raised errors are caught.
template <typename TCommand>
bool RunReported(TServices& services, TCommand&& command) {
  std::string message;
  try {
    command();
    return true;
  } catch (const std::exception& error) {
    message = error.what();
  }
  // Shown after the handler has unwound, so every file it had open is closed.
  services.ShowErrorBox(ErrorBoxText(std::move(message)));
  return false;
}

// No screen a user could see (the "offscreen" and "minimal" platforms):
// nobody could answer a modal box or use a window there.
bool NobodyToAsk();

// The services on real Qt dialogs. Where no screen is there for a user to see
// (the "offscreen" and "minimal" platforms), boxes are written to the error
// output instead and answered at once: OK to a message, Cancel to a question
// and to every other dialog, so that nothing is replaced without consent.
class TQtServices : public TServices {
public:
  void ShowErrorDialog(const std::string& message) override;
  bool AskWarning(const std::string& question) override;
  void ShowMessage(const std::string& message) override;
  void ShowErrorBox(const std::string& text) override;
  bool ExecDialog(QDialog& dialog) override;
  std::optional<QString> ExecFileDialog(QFileDialog& dialog) override;
};
