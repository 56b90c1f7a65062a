#include "ui/qt/Dialogs.h"

#include <string>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QUrl>

#include "ui/qt/LayoutWidgets.h"
#include "ui/qt/DisplayPlatform.h"

namespace {

// The boxes of a run without a screen, in the code of the user's terminal.
TTerminalBoxes& Terminal() {
  static TTerminalBoxes terminal(UserTerminalCode());
  return terminal;
}

// Where nobody can answer a dialog, the terminal says which one it was and
// that it was answered Cancel.
bool RefusedUnseen(const QWidget& dialog) {
  if (!NobodyToAsk())
    return false;
  Terminal().RefuseDialog(ToStd(dialog.windowTitle()));
  return true;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeBox(QMessageBox::Icon icon, const QString& caption,
                                     const std::string& text,
                                     QMessageBox::StandardButtons buttons) {
  auto box = std::make_unique<QMessageBox>(icon, caption, QString(), buttons,
                                           QApplication::activeWindow());
  // Set before the text: Qt would otherwise guess, and render markup from a playlist.
  box->setTextFormat(Qt::PlainText);
  box->setText(ToQt(text));
  box->setDefaultButton(QMessageBox::Ok);
  if (buttons & QMessageBox::Cancel)
    box->setEscapeButton(QMessageBox::Cancel);
  return box;
}

std::unique_ptr<QMessageBox> MakeBox(TBoxKind kind, const std::string& text) {
  // In the order of TBoxSymbol.
  static constexpr QMessageBox::Icon Icons[] = {QMessageBox::NoIcon, QMessageBox::Critical,
                                                QMessageBox::Warning};
  const TBoxLook look = BoxLook(kind);
  return MakeBox(Icons[static_cast<int>(look.Symbol)], Latin1(look.Caption), text,
                 look.HasCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
}

// Text in UTF-8 is what ToQt reads in any case.
bool TQtSystemDialogs::Show(TBoxKind kind, const std::string& text, bool utf8) {
  if (NobodyToAsk())
    return Terminal().Show(kind, text, utf8);
  return MakeBox(kind, text)->exec() == QMessageBox::Ok;
}

bool TQtSystemDialogs::ExecDialog(QDialog& dialog) {
  if (RefusedUnseen(dialog))
    return false;
  return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> TQtSystemDialogs::ExecFileDialog(QFileDialog& dialog) {
  if (RefusedUnseen(dialog))
    return std::nullopt;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

bool TQtSystemDialogs::OpenUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}
