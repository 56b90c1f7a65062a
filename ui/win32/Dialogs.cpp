#include "ui/win32/Dialogs.h"

#include <shellapi.h>

#include "ui/win32/WideText.h"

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
  MessageBoxW(Owner, WideText(text, CP_UTF8).c_str(), WideText(ApplicationTitle).c_str(),
              MB_OK | MB_ICONERROR);
}

bool TWinSystemDialogs::RunFileDialog(OPENFILENAMEA& dialog, bool save) {
  return (save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog)) != FALSE;
}

// The shell tells the user itself when no program opens the file.
void TWinSystemDialogs::ShellOpen(const std::wstring& file) {
  ShellExecuteW(Owner, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
