#pragma once

#include <windows.h>
#include <commdlg.h>

#include <optional>
#include <string>

#include "ui/common/Boxes.h"

// The boxes and file dialogs the Win32 windows show. Everything that waits
// for the user goes through here, so that a test can answer in its place.
class TWinDialogs : public TBoxes {
public:
  // The window that owns the boxes from now on.
  virtual void SetOwner(HWND owner) = 0;
  // Shows the common file dialog described by dialog, the open one or the
  // save one; true when the user chose a file (its path is in dialog.lpstrFile).
  virtual bool RunFileDialog(OPENFILENAMEW& dialog, bool save) = 0;
  // Opens file with the shell's "open", which starts its program without
  // waiting for it; a test writes the file down instead. False when the
  // shell has no program for it.
  virtual bool ShellOpen(const std::wstring& file) = 0;
};

// The system's own message boxes and common file dialogs, owned by
// the main window.
class TWinSystemDialogs : public TWinDialogs {
public:
  void SetOwner(HWND owner) override { Owner = owner; }
  bool Show(TBoxKind kind, const std::string& text, bool utf8) override;
  bool RunFileDialog(OPENFILENAMEW& dialog, bool save) override;
  bool ShellOpen(const std::wstring& file) override;

private:
  HWND Owner = nullptr;
};
