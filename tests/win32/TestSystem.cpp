#include "TestSystem.h"

#include <windows.h>

#include <cstdlib>

namespace {

HANDLE Open(const std::string& path, DWORD access, DWORD sharing) {
  return CreateFileA(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Wine shows the Unix files under the drive Z:.
bool UnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace

void SetEnv(const std::string& name, const std::string& value) { _putenv_s(name.c_str(), value.c_str()); }

// An empty value removes the variable.
void UnsetEnv(const std::string& name) { _putenv_s(name.c_str(), ""); }

std::string FullDevicePath() { return UnderWine() ? "Z:\\dev\\full" : ""; }

bool MakeReadOnly(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  HANDLE file = Open(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (file == INVALID_HANDLE_VALUE) return true;
  CloseHandle(file);
  return false;
}

bool HeldOpen(const std::string& path) {
  HANDLE file = Open(path, GENERIC_READ, 0);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

TExclusiveHold::TExclusiveHold(const std::string& path)
    : handle(reinterpret_cast<long long>(Open(path, GENERIC_READ | GENERIC_WRITE, 0))) {}

TExclusiveHold::~TExclusiveHold() {
  if (reinterpret_cast<HANDLE>(handle) != INVALID_HANDLE_VALUE) CloseHandle(reinterpret_cast<HANDLE>(handle));
}

TFileShortage::TFileShortage(const std::string& path) {
  // Windows itself gives millions of handles; Wine as many as its server
  // may open Unix files (tools/wine-run.sh keeps that low).
  constexpr int Most = 20000;
  for (int i = 0; i < Most; ++i) {
    HANDLE file = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (file == INVALID_HANDLE_VALUE) {
      reached = GetLastError() == ERROR_TOO_MANY_OPEN_FILES;
      break;
    }
    handles.push_back(reinterpret_cast<long long>(file));
  }
}

TFileShortage::~TFileShortage() {
  for (long long file : handles) CloseHandle(reinterpret_cast<HANDLE>(file));
}

std::shared_ptr<void> MakeUnreadable(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  return std::shared_ptr<void>(file, [](void* held) { CloseHandle(static_cast<HANDLE>(held)); });
}

bool UseTestLocale() { return GetUserDefaultLCID() == MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT); }
