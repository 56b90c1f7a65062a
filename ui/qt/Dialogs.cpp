#include "ui/qt/Dialogs.h"

#include <string>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QUrl>

#include "ui/qt/Platform.h"

namespace {

// The boxes of a run without a screen, in the code of the user's terminal.
TTerminalBoxes& Terminal() {
  static TTerminalBoxes terminal(UserTerminalCode());
  return terminal;
}

QMessageBox::StandardButton ShowBox(QMessageBox::Icon icon, const QString& caption,
                                    const std::string& text,
                                    QMessageBox::StandardButtons buttons) {
  return static_cast<QMessageBox::StandardButton>(MakeBox(icon, caption, text, buttons)->exec());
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

void TQtSystemDialogs::ShowErrorDialog(const std::string& message) {
  if (NobodyToAsk())
    return Terminal().ShowErrorDialog(message);
  ShowBox(QMessageBox::Critical, "Error", message, QMessageBox::Ok);
}

bool TQtSystemDialogs::AskWarning(const std::string& question) {
  if (NobodyToAsk())
    return Terminal().AskWarning(question);
  return ShowBox(QMessageBox::Warning, "Warning", question,
                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void TQtSystemDialogs::ShowMessage(const std::string& message) {
  if (NobodyToAsk())
    return Terminal().ShowMessage(message);
  ShowBox(QMessageBox::NoIcon, ToQt(ApplicationTitle), message, QMessageBox::Ok);
}

void TQtSystemDialogs::ShowErrorBox(const std::string& text) {
  if (NobodyToAsk())
    return Terminal().ShowErrorBox(text);
  ShowBox(QMessageBox::Critical, ToQt(ApplicationTitle), text, QMessageBox::Ok);
}

bool TQtSystemDialogs::ExecDialog(QDialog& dialog) {
  if (NobodyToAsk())
    return Terminal().RefuseDialog(ToStd(dialog.windowTitle()));
  return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> TQtSystemDialogs::ExecFileDialog(QFileDialog& dialog) {
  if (NobodyToAsk()) {
    Terminal().RefuseDialog(ToStd(dialog.windowTitle()));
    return std::nullopt;
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

bool TQtSystemDialogs::OpenUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}
