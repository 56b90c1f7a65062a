#include "ui/win32/Dialogs.h"

#include <shellapi.h>

#include "ui/win32/WideText.h"

// Closing a question answers Cancel, as its Cancel button does.
bool TWinSystemDialogs::Show(TBoxKind kind, const std::string& text, bool utf8) {
  // In the order of TBoxSymbol.
  static constexpr UINT Symbols[] = {0, MB_ICONERROR, MB_ICONWARNING};
  const TBoxLook look = BoxLook(kind);
  const UINT style = (look.HasCancel ? MB_OKCANCEL : MB_OK) | Symbols[static_cast<int>(look.Symbol)];
  const std::string caption(look.Caption);
  if (!utf8)
    return MessageBoxA(Owner, text.c_str(), caption.c_str(), style) == IDOK;
  // Through the wide call, whatever the system's code page: bytes that are
  // not UTF-8 show as replacement characters.
  return MessageBoxW(Owner, WideText(text, CP_UTF8).c_str(), WideText(caption).c_str(), style) ==
         IDOK;
}

bool TWinSystemDialogs::RunFileDialog(OPENFILENAMEW& dialog, bool save) {
  return (save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog)) != FALSE;
}

// The shell shows no box of its own: the window tells the user, in the same
// words on every system, when no program opens the file.
bool TWinSystemDialogs::ShellOpen(const std::wstring& file) {
  SHELLEXECUTEINFOW open{};
  open.cbSize = sizeof open;
  open.fMask = SEE_MASK_FLAG_NO_UI;
  open.hwnd = Owner;
  open.lpVerb = L"open";
  open.lpFile = file.c_str();
  open.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&open) != FALSE;
}
