#include "ui/win32/Dialogs.h"

#include <shellapi.h>

int TWinSystemDialogs::Box(const std::string& text, const char* caption, UINT style) {
  return MessageBoxA(Owner, text.c_str(), caption, style);
}

void TWinSystemDialogs::ShowErrorDialog(const std::string& message) {
  Box(message, "Error", MB_OK | MB_ICONERROR);
}

// Closing the box answers Cancel.
bool TWinSystemDialogs::AskWarning(const std::string& question) {
  return Box(question, "Warning", MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

void TWinSystemDialogs::ShowMessage(const std::string& message) {
  Box(message, std::string(ApplicationTitle).c_str(), MB_OK);
}

void TWinSystemDialogs::ShowErrorBox(const std::string& text) {
  Box(text, std::string(ApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
}

// Through the wide call, whatever the system's code page: bytes that are not
// UTF-8 show as replacement characters.
void TWinSystemDialogs::ShowUtf8ErrorBox(const std::string& text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  const std::string caption(ApplicationTitle);
  const std::wstring wideCaption(caption.begin(), caption.end());
  MessageBoxW(Owner, wide.c_str(), wideCaption.c_str(), MB_OK | MB_ICONERROR);
}

bool TWinSystemDialogs::RunFileDialog(OPENFILENAMEA& dialog, bool save) {
  return (save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog)) != FALSE;
}

// The shell tells the user itself when no program opens the file.
void TWinSystemDialogs::ShellOpen(const std::wstring& file) {
  ShellExecuteW(Owner, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
