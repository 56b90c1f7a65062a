#pragma once

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui_common/ScriptedBoxes.h"
#include "platform/win32/SystemPaths.h"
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

  // The files handed to the shell, which opens nothing; or, without
  // ShellTakes, finds no program to open them.
  std::vector<std::wstring> ShellOpened;
  bool ShellTakes = true;

  void SetOwner(HWND owner) override { Owner = owner; }
  bool ShellOpen(const std::wstring& file) override {
    ShellOpened.push_back(file);
    return ShellTakes;
  }
  // Texts of the dialog in UTF-8, as the program keeps paths.
  bool RunFileDialog(OPENFILENAMEW& dialog, bool save) override {
    const auto text = [](const wchar_t* wide) { return wide ? PathFromWide(wide) : std::string(); };
    std::string filter;
    for (const wchar_t* part = dialog.lpstrFilter; part && *part; part += std::wcslen(part) + 1)
      filter += text(part) + "|";
    FileDialogs.push_back({save, filter, text(dialog.lpstrDefExt), text(dialog.lpstrFile),
                           text(dialog.lpstrInitialDir), dialog.Flags, dialog.hwndOwner,
                           dialog.lpfnHook != nullptr});
    if (!FileChoice)
      return false;
    const std::wstring choice = WidePath(*FileChoice);
    choice.copy(dialog.lpstrFile, dialog.nMaxFile - 1);
    dialog.lpstrFile[std::min<std::size_t>(choice.size(), dialog.nMaxFile - 1)] = L'\0';
    return true;
  }
};
