/*
 * Shows the program's boxes and dialogs through Qt, or answers them itself when nobody could. Each
 * TQtServices method asks NobodyToAsk first, because a modal exec there would wait forever. It
 * then writes a line to the error output and returns the refusing answer where one is needed.
 * Otherwise the message boxes go through ShowBox, while the two Exec methods run the dialog they
 * are given.
 */
#include "ui/Services.h"

#include <cstdio>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

// Characters the system's encoding cannot represent do not survive this conversion.
std::string ToStd(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

// The size is passed along because a string_view need not end in a null character.
QString ToQt(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ErrorBoxText(std::string message) {
  // The cast matters for bytes above 127, such as accented letters: as a signed char they would be
  // negative and get no full stop.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
    message += '.';
  return message;
}

bool NobodyToAsk() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

namespace {

// Nothing separates text and answer, so AskWarning passes " Cancel" with its own blank, while
// ExecDialog, whose text is empty, passes "Cancel" and prints "Options: Cancel".
void WriteBox(const QString& caption, const QString& text, const char* answer = "") {
  std::fprintf(stderr, "%s: %s%s\n", caption.toLocal8Bit().constData(),
               text.toLocal8Bit().constData(), answer);
  std::fflush(stderr);
}

QString Title() {
  return ToQt(ApplicationTitle);
}

QMessageBox::StandardButton ShowBox(QMessageBox::Icon icon, const QString& caption,
                                    const std::string& text,
                                    QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, caption, ToQt(text), buttons, QApplication::activeWindow());
  box.setDefaultButton(QMessageBox::Ok);
  // Closing the box or pressing Escape then counts as Cancel, so AskWarning returns true for a
  // deliberate OK alone.
  if (buttons & QMessageBox::Cancel)
    box.setEscapeButton(QMessageBox::Cancel);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void TQtServices::ShowErrorDialog(const std::string& message) {
  if (NobodyToAsk())
    return WriteBox("Error", ToQt(message));
  ShowBox(QMessageBox::Critical, "Error", message, QMessageBox::Ok);
}

bool TQtServices::AskWarning(const std::string& question) {
  if (NobodyToAsk()) {
    WriteBox("Warning", ToQt(question), " Cancel");
    return false;
  }
  return ShowBox(QMessageBox::Warning, "Warning", question,
                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void TQtServices::ShowMessage(const std::string& message) {
  if (NobodyToAsk())
    return WriteBox(Title(), ToQt(message));
  ShowBox(QMessageBox::NoIcon, Title(), message, QMessageBox::Ok);
}

void TQtServices::ShowErrorBox(const std::string& text) {
  if (NobodyToAsk())
    return WriteBox(Title(), ToQt(text));
  ShowBox(QMessageBox::Critical, Title(), text, QMessageBox::Ok);
}

bool TQtServices::ExecDialog(QDialog& dialog) {
  if (NobodyToAsk()) {
    WriteBox(dialog.windowTitle(), "", "Cancel");
    return false;
  }
  return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> TQtServices::ExecFileDialog(QFileDialog& dialog) {
  if (NobodyToAsk()) {
    WriteBox(dialog.windowTitle(), "", "Cancel");
    return std::nullopt;
  }
  // An accepted dialog without a selection counts as cancelled, which also keeps constFirst from
  // being called on an empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return dialog.selectedFiles().constFirst();
}
