#pragma once

#include <deque>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/win32/Services.h"

// What a file dialog was asked to show.
struct TFileDialogCall {
  bool Save;
  std::string Filter;  // the filter's name and pattern, "|" for each terminating zero
  std::string DefaultExt;
  std::string StartName;
  std::string Folder;
  DWORD Flags;
  HWND Owner;
  bool Hooked;
};

// Answers the windows' boxes and file dialogs from a script and writes down,
// in order, every box they showed: "error: ...", "warning: ...",
// "message: ...", "error box: ...".
class TFakeServices : public TServices {
public:
  std::vector<std::string> Shown;
  // Answers to the warning question, first to last; Cancel when none is left.
  std::deque<bool> WarningAnswers;
  // The file a file dialog chooses, nothing for Cancel; and what it was asked.
  std::optional<std::string> FileChoice;
  std::vector<TFileDialogCall> FileDialogs;
  // Called as each box is shown, to look at the program's state then.
  std::function<void()> OnShow;
  HWND Owner = nullptr;

  void SetOwner(HWND owner) override { Owner = owner; }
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

  bool RunFileDialog(OPENFILENAMEA& dialog, bool save) override {
    std::string filter;
    for (const char* part = dialog.lpstrFilter; part && *part; part += std::strlen(part) + 1)
      filter += std::string(part) + "|";
    FileDialogs.push_back({save, filter, dialog.lpstrDefExt ? dialog.lpstrDefExt : "",
                           dialog.lpstrFile, dialog.lpstrInitialDir ? dialog.lpstrInitialDir : "",
                           dialog.Flags, dialog.hwndOwner, dialog.lpfnHook != nullptr});
    if (!FileChoice)
      return false;
    FileChoice->copy(dialog.lpstrFile, dialog.nMaxFile - 1);
    dialog.lpstrFile[std::min<std::size_t>(FileChoice->size(), dialog.nMaxFile - 1)] = '\0';
    return true;
  }

private:
  void Record(std::string text) {
    if (OnShow)
      OnShow();
    Shown.push_back(std::move(text));
  }
};
