/*
 * Puts up the system's modal message boxes over Owner, all through Box, and runs its file dialogs
 * on a structure the caller has filled in.
 */
#include "ui/win32/Services.h"

int TWinServices::Box(const std::string& text, const char* caption, UINT style) {
  return MessageBoxA(Owner, text.c_str(), caption, style);
}

void TWinServices::ShowErrorDialog(const std::string& message) {
  Box(message, "Error", MB_OK | MB_ICONERROR);
}

// Closing the box answers Cancel.
bool TWinServices::AskWarning(const std::string& question) {
  // MessageBoxA returns 0 when it can make no box, so a failure counts as Cancel too.
  return Box(question, "Warning", MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

void TWinServices::ShowMessage(const std::string& message) {
  // The temporary string lives until the call returns, so the caption pointer stays valid while
  // the box is open.
  Box(message, std::string(ApplicationTitle).c_str(), MB_OK);
}

void TWinServices::ShowErrorBox(const std::string& text) {
  Box(text, std::string(ApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
}

bool TWinServices::RunFileDialog(OPENFILENAMEA& dialog, bool save) {
  // FALSE means cancelled or failed alike; only CommDlgExtendedError tells them apart.
  return (save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog)) != FALSE;
}
