#pragma once

#include <memory>
#include <string>
#include <vector>

// What the tests need of the operating system beyond the program's own
// platform layer: each system answers in a folder of its own.

// The system a row of a test table is for.
enum class TSystem { Any, Posix, Windows };
#ifdef _WIN32
inline constexpr TSystem ThisSystem = TSystem::Windows;
#else
inline constexpr TSystem ThisSystem = TSystem::Posix;
#endif
inline constexpr bool RunsHere(TSystem system) {
  return system == TSystem::Any || system == ThisSystem;
}

// The separator in the paths the system itself gives.
inline constexpr char SystemSeparator = ThisSystem == TSystem::Windows ? '\\' : '/';

// The name the test programs have on disk, given its stem.
inline std::string ProgramFileName(const std::string& stem) { return stem + TUNELARK_EXE_SUFFIX; }

void SetEnv(const std::string& name, const std::string& value);
void UnsetEnv(const std::string& name);

// A file that never has room for what is written to it (/dev/full); empty
// where the system has none.
std::string FullDevicePath();

// Makes the file read-only and says whether that keeps this process from
// opening it for writing (root passes over it on Linux and under Wine, which
// leaves the check to the Unix permissions).
bool MakeReadOnly(const std::string& path);

// Whether this process holds the file open.
bool HeldOpen(const std::string& path);

// Keeps a file open as another program may, without sharing it: whoever
// opens it meanwhile is refused. Only Windows has such locks; elsewhere it
// holds the file open and refuses nobody.
class TExclusiveHold {
public:
  explicit TExclusiveHold(const std::string& path);
  ~TExclusiveHold();
  TExclusiveHold(const TExclusiveHold&) = delete;
  TExclusiveHold& operator=(const TExclusiveHold&) = delete;

private:
  long long handle;
};

// Uses up the files this process may open, by opening the file at path
// until the system refuses; gives them back when it goes.
class TFileShortage {
public:
  explicit TFileShortage(const std::string& path);
  ~TFileShortage();
  TFileShortage(const TFileShortage&) = delete;
  TFileShortage& operator=(const TFileShortage&) = delete;
  // The system refused a file for want of handles: the next open fails.
  bool Reached() const { return reached; }

private:
  std::vector<long long> handles;
  bool reached = false;
  unsigned long savedLimit = 0;
};

// A file that exists but whose reading fails whoever reads it, kept so for
// the life of the returned hold.
std::shared_ptr<void> MakeUnreadable(const std::string& path);

// What a write to a full disk reports: the system's code for it.
inline constexpr const char* FullDiskMessage =
    ThisSystem == TSystem::Windows ? "I/O error 112" : "I/O error 28";

// Sets the locale whose date and time formats the tests expect: C on POSIX.
// Windows takes its user's locale at start; the answer says whether it is US
// English, which Wine makes of LC_ALL=C.
bool UseTestLocale();
