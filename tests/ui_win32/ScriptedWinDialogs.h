#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui_common/ScriptedBoxes.h"
#include "ui/win32/Dialogs.h"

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
class TScriptedWinDialogs : public TScriptedBoxes<TWinDialogs> {
public:
  // The file a file dialog chooses, nothing for Cancel; and what it was asked.
  std::optional<std::string> FileChoice;
  std::vector<TFileDialogCall> FileDialogs;
  HWND Owner = nullptr;

  // The files handed to the shell, which opens nothing.
  std::vector<std::wstring> ShellOpened;

  void SetOwner(HWND owner) override { Owner = owner; }
  void ShellOpen(const std::wstring& file) override { ShellOpened.push_back(file); }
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
};
