#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QFileDialog>
#include <QUrl>

#include "ui_common/ScriptedBoxes.h"
#include "ui/qt/Dialogs.h"

// Answers the windows' dialogs from a script and writes down, in order, every
// box they showed: "error: ...", "warning: ...", "message: ...", "error box: ...".
class TScriptedQtDialogs : public TScriptedBoxes<TQtDialogs> {
public:
  // Runs while a dialog is shown; it may press its buttons. A dialog the
  // script leaves open is taken as closed with its close box.
  std::function<void(QDialog&)> DialogScript;
  // How many dialogs the script has worked, so that a test can tell that its
  // checks inside the script ran at all.
  int DialogScriptRuns = 0;
  // The file a file dialog chooses, nothing for Cancel; and the folder it
  // was opened in. With a script, the dialog is shown and the script works
  // it instead; what it accepts is the choice.
  std::optional<QString> FileChoice;
  std::function<void(QFileDialog&)> FileDialogScript;
  std::vector<QString> FileDialogFolders;

  // The URLs handed to the desktop, which starts nothing; or, without
  // UrlsOpen, finds no program to start.
  std::vector<QUrl> OpenedUrls;
  bool UrlsOpen = true;

  bool OpenUrl(const QUrl& url) override {
    OpenedUrls.push_back(url);
    return UrlsOpen;
  }

  bool ExecDialog(QDialog& dialog) override {
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (DialogScript) {
      DialogScript(dialog);
      ++DialogScriptRuns;
    }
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
};
