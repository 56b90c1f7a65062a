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

// A message box of kind showing text as it is: never read as markup.
std::unique_ptr<QMessageBox> MakeBox(TBoxKind kind, const std::string& text);
// The same for a box of Qt's own, a warning under a dialog's caption.
std::unique_ptr<QMessageBox> MakeBox(QMessageBox::Icon icon, const QString& caption,
                                     const std::string& text,
                                     QMessageBox::StandardButtons buttons);

// The boxes and dialogs on real Qt widgets; where no screen is there for a
// user to see, the terminal's (TTerminalBoxes).
class TQtSystemDialogs : public TQtDialogs {
public:
  bool Show(TBoxKind kind, const std::string& text, bool utf8) override;
  bool ExecDialog(QDialog& dialog) override;
  std::optional<QString> ExecFileDialog(QFileDialog& dialog) override;
  bool OpenUrl(const QUrl& url) override;
};
