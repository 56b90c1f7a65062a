#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QFileDialog>

#include "ui/qt/Services.h"

// Answers the windows' dialogs from a script and writes down, in order, every
// box they showed: "error: ...", "warning: ...", "message: ...", "error box: ...".
class TFakeServices : public TServices {
public:
  std::vector<std::string> Shown;
  // Answers to the warning question, first to last; Cancel when none is left.
  std::deque<bool> WarningAnswers;
  // Runs while a dialog is shown; it may press its buttons. A dialog the
  // script leaves open is taken as closed with its close box.
  std::function<void(QDialog&)> DialogScript;
  // The file a file dialog chooses, nothing for Cancel; and the folder it
  // was opened in. With a script, the dialog is shown and the script works
  // it instead; what it accepts is the choice.
  std::optional<QString> FileChoice;
  std::function<void(QFileDialog&)> FileDialogScript;
  std::vector<QString> FileDialogFolders;
  // Called as each box is shown, to look at the program's state then.
  std::function<void()> OnShow;

  void ShowErrorDialog(const std::string& message) override { Record("error: " + message); }
  bool AskWarning(const std::string& question) override {
    Record("warning: " + question);
    if (WarningAnswers.empty())
      return false;
    const bool answer = WarningAnswers.front();
    WarningAnswers.pop_front();
    return answer;
  }
  void ShowMessage(const std::string& message) override { Record("message: " + message); }
  void ShowErrorBox(const std::string& text) override { Record("error box: " + text); }

  bool ExecDialog(QDialog& dialog) override {
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (DialogScript)
      DialogScript(dialog);
    const bool accepted = dialog.isHidden() && dialog.result() == QDialog::Accepted;
    dialog.hide();
    return accepted;
  }

  std::optional<QString> ExecFileDialog(QFileDialog& dialog) override {
    FileDialogFolders.push_back(dialog.directory().absolutePath());
    if (!FileDialogScript)
      return FileChoice;
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    FileDialogScript(dialog);
    const bool accepted = dialog.isHidden() && dialog.result() == QDialog::Accepted;
    dialog.hide();
    if (!accepted || dialog.selectedFiles().isEmpty())
      return std::nullopt;
    return dialog.selectedFiles().constFirst();
  }

private:
  void Record(std::string text) {
    if (OnShow)
      OnShow();
    Shown.push_back(std::move(text));
  }
};
