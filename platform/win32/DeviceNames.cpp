#include "platform/win32/DeviceNames.h"

#include <windows.h>

#include <string_view>

namespace {

bool IsSlash(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// The part of path up to the next slash, taken off the front of path.
std::string_view TakePart(std::string_view& path) {
  std::size_t end = 0;
  while (end < path.size() && !IsSlash(path[end])) ++end;
  std::string_view part = path.substr(0, end);
  path.remove_prefix(end);
  return part;
}

// "\\.\", "\\?\" (with either slash) and "\??\": what follows is the name of
// an object of the system, not a path of folders on a drive.
bool TakeDevicePrefix(std::string_view& path) {
  if (path.size() < 4) return false;
  const bool win32 = IsSlash(path[0]) && IsSlash(path[1]) && (path[2] == '.' || path[2] == '?') &&
                     IsSlash(path[3]);
  const bool native = path.substr(0, 4) == "\\??\\";
  if (!win32 && !native) return false;
  path.remove_prefix(4);
  return true;
}

// The digit of the port names COM1 and LPT1, at the start of text: its
// length, 0 when there is none. The superscripts one, two and three count
// as well.
std::size_t PortDigitLength(std::string_view text) {
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') return 1;
  for (std::string_view superscript : {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"})
    if (text.substr(0, 2) == superscript) return 2;
  return 0;
}

// CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0 to COM9 and LPT0 to LPT9, in
// any case: the system opens these devices in every folder, whatever the
// extension ("NUL.htm") and with blanks before it ("CON .htm").
bool IsReservedName(std::string_view name) {
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (SameLetters(name, device)) return true;
  return name.size() >= 4 && (SameLetters(name.substr(0, 3), "COM") || SameLetters(name.substr(0, 3), "LPT")) &&
         PortDigitLength(name.substr(3)) == name.size() - 3;
}

}  // namespace

bool IsDeviceName(const std::string& whole) {
  std::string_view path = whole;
  // The last part names a device in any folder.
  std::size_t last = whole.find_last_of("\\/:");
  if (IsReservedName(last == std::string::npos ? path : path.substr(last + 1))) return true;

  if (TakeDevicePrefix(path)) {
    // Only a drive ("C:\"), a volume ("Volume{...}\") or a network share
    // ("UNC\server\share\") leads on to files; anything else (pipe,
    // GLOBALROOT, COM1, PhysicalDrive0) is a device, and so is a drive or
    // volume named without the folder after it.
    const std::string_view object = TakePart(path);
    if (path.empty()) return true;
    path.remove_prefix(1);
    if (object.size() == 2 && IsLetter(object[0]) && object[1] == ':') return false;
    if (SameLetters(object.substr(0, 7), "Volume{")) return false;
    if (!SameLetters(object, "UNC")) return true;
  } else if (path.size() >= 2 && IsSlash(path[0]) && IsSlash(path[1])) {
    path.remove_prefix(2);
  } else {
    return false;
  }
  // A network path, "server\share\...": the share "pipe" holds the pipes of
  // that server, and "mailslot" its mailslots.
  TakePart(path);
  if (path.empty()) return false;
  path.remove_prefix(1);
  const std::string_view share = TakePart(path);
  return SameLetters(share, "pipe") || SameLetters(share, "mailslot");
}

bool IsStreamName(const std::string& path) {
  return path.find(':', RootLength(path)) != std::string::npos;
}

bool HasWildcard(const std::string& whole) {
  std::string_view path = whole;
  TakeDevicePrefix(path);
  return path.find_first_of("*?") != std::string_view::npos;
}

std::size_t RootLength(const std::string& whole) {
  std::string_view path = whole;
  const auto taken = [&] { return whole.size() - path.size(); };
  // The slash after a part, when there is one.
  const auto skipSlash = [&] {
    if (!path.empty()) path.remove_prefix(1);
  };
  bool network = false;
  if (TakeDevicePrefix(path)) {
    network = SameLetters(TakePart(path), "UNC");
    skipSlash();
  } else if (path.size() >= 2 && IsSlash(path[0]) && IsSlash(path[1])) {
    path.remove_prefix(2);
    network = true;
  } else {
    if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') path.remove_prefix(2);
    if (!path.empty() && IsSlash(path[0])) path.remove_prefix(1);
    return taken();
  }
  if (network) {
    TakePart(path);  // the server
    skipSlash();
    TakePart(path);  // the share
    skipSlash();
  }
  return taken();
}
