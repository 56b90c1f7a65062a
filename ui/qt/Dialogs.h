#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QMessageBox>
#include <QString>

#include "ui/common/Boxes.h"
#include "ui/qt/Strings.h"

class QDialog;
class QFileDialog;
class QUrl;

// The boxes and dialogs the Qt windows show. Everything that waits for the
// user goes through here, so that a test can answer in its place.
class TQtDialogs : public TBoxes {
public:
  // Shows a modal dialog; true when it was closed with OK.
  virtual bool ExecDialog(QDialog& dialog) = 0;
  // Shows a file dialog; the chosen file's full path, nothing when cancelled.
  virtual std::optional<QString> ExecFileDialog(QFileDialog& dialog) = 0;
  // Hands url to the desktop's default handler for it, which it starts
  // without waiting; a test writes the url down instead. False when the
  // desktop has no handler for it.
  virtual bool OpenUrl(const QUrl& url) = 0;
};

// Without a display to show windows on, or with none that can be opened (a
// DISPLAY with no server behind it, a WAYLAND_DISPLAY without Qt's Wayland
// plugin), the program runs on the offscreen platform rather than refusing to
// start; its boxes then go to the error output, and Qt's own notes about what
// such a run lacks (a display, a runtime folder, fonts, the platform's
// features) are not passed on to the user. To be called before the
// application object is made.
void ChoosePlatform();
// To be called once the application object is made: Qt's notes held while
// it looked for a screen are dropped without one, passed on with one.
void PlatformStarted();

// No screen a user could see (the "offscreen" and "minimal" platforms):
// nobody could answer a modal box or use a window there.
bool NobodyToAsk();

// The code of the user's terminal, for the lines written to it.
TTerminalCode UserTerminalCode();

// A message box showing text as it is: never read as markup.
std::unique_ptr<QMessageBox> MakeBox(QMessageBox::Icon icon, const QString& caption,
                                     const std::string& text,
                                     QMessageBox::StandardButtons buttons);

// The boxes and dialogs on real Qt widgets; where no screen is there for a
// user to see, the terminal's (TTerminalBoxes).
class TQtSystemDialogs : public TQtDialogs {
public:
  void ShowErrorDialog(const std::string& message) override;
  bool AskWarning(const std::string& question) override;
  void ShowMessage(const std::string& message) override;
  void ShowErrorBox(const std::string& text) override;
  bool ExecDialog(QDialog& dialog) override;
  std::optional<QString> ExecFileDialog(QFileDialog& dialog) override;
  bool OpenUrl(const QUrl& url) override;
};
