#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

// A Windows program run by Wine.
bool UnderWine();

void SetEnv(const std::string& name, const std::string& value);
void UnsetEnv(const std::string& name);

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

// Ends the test program with a failure when it still runs after the given
// seconds: a call that waits forever (for the other end of a pipe) shows as
// a failure instead of a test that never ends.
class TWatchdog {
public:
  explicit TWatchdog(unsigned seconds);
  ~TWatchdog();
  TWatchdog(const TWatchdog&) = delete;
  TWatchdog& operator=(const TWatchdog&) = delete;

private:
  std::shared_ptr<void> timer;
};

// Things with names like files that are no files, kept for the life of hold:
// on POSIX a pipe nobody writes to, links to /dev/zero and /dev/null and a
// socket, in folder; on Windows the reserved device names (NUL, COM1, CON
// and others) as names in folder, and a named pipe that nobody serves under
// every form of the system's names for it, and streams of a file made in
// folder ("stream-host.m3u:x.m3u"). Every name ends in ext. reached
// says whether anything opened the pipe so far (Windows; elsewhere nothing
// can tell, and it says no).
struct TNonFiles {
  std::vector<std::string> paths;
  std::shared_ptr<void> hold;
  std::function<bool()> reached = [] { return false; };
};
TNonFiles MakeNonFiles(const std::string& folder, const std::string& ext);

// A symbolic link at link that leads to target (relative to the link's
// folder); false where the system makes none (Windows without the right,
// Wine, which answers yes and makes nothing).
bool MakeSymlink(const std::string& target, const std::string& link);

// A second name for an existing file; false where the system makes none.
bool MakeHardLink(const std::string& existing, const std::string& link);

// The bytes this process has read from files so far; -1 where the system
// does not count them (Wine answers 0 for ever).
long long BytesReadSoFar();

// Makes the next save of the record file at path fail after its new file
// was made, until the hold goes: on POSIX no file of this process may grow
// beyond 4 bytes (a short write); on Windows another program holds the old
// file open without letting it be replaced.
std::shared_ptr<void> FailTheNextSave(const std::string& path);
inline constexpr const char* FailedSaveMessage =
    ThisSystem == TSystem::Windows ? "File access denied" : "Disk full";

// Starts a copy of this test program in a folder too deep for the program
// to keep a file beside it (POSIX: deeper than PATH_MAX, so the system
// cannot name it; Windows: within MAX_PATH, but no room is left for the
// program's own file names), with workingFolder as its working folder and
// the environment variable set to "1", which makes the copy run a
// TChildHalf instead of the tests. Answers its exit code (-1: the copy could
// not be made or started) and whether a tunelark.dat appeared beside it.
struct TCopyRun {
  int exitCode = -1;
  bool settingsBesideIt = false;
};
TCopyRun RunCopyTooDeep(const std::string& workingFolder, const std::string& variable);

// Starts a copy of this test program in the folder folderName (UTF-8, any
// characters) under workingFolder, with workingFolder as its working folder,
// the environment variable set to "1"; as above.
TCopyRun RunCopyIn(const std::string& workingFolder, const std::string& folderName,
                   const std::string& variable);

// The half of a test that runs in the copy of the test program that the test
// starts: where variable is set, body runs before any test, and its result
// (0 when all its checks held) is the copy's exit code. It is no test of its
// own, so a run of the tests neither skips nor counts it.
struct TChildHalf {
  TChildHalf(const char* variable, int (*body)()) {
    if (std::getenv(variable)) std::exit(body());
  }
};

// The ways of writing the path of folder/name that the system takes for that
// same file, each with what it shows: as it is; relative to folder (for a
// working folder that is folder); on POSIX with "." and a doubled slash in
// it; on Windows with the prefix "\\?\", with forward slashes, in capitals,
// and by its short name when it has one of its own (only an existing file).
struct TPathForm {
  std::string form;
  std::string path;
};
std::vector<TPathForm> PathForms(const std::string& folder, const std::string& name);

// A folder under folder whose path is longer than MAX_PATH of Windows (over
// 300 characters), made; empty when it could not be made.
std::string MakeLongPathFolder(const std::string& folder);
// WriteBytes and ReadBytes at a path of any length (the narrow calls of
// Windows take MAX_PATH characters at most).
void WriteLongPath(const std::string& path, std::string_view bytes);
std::string ReadLongPath(const std::string& path);

// The file at path under a name that the system takes for one on another
// volume: under Wine its name on drive Z:, which is the Unix root; empty
// where there is no such name.
std::string PathThroughOtherDrive(const std::string& path);

// Process ids for the temporary files of saves: this process's; one that no
// process has any longer (a child that has ended); and one of a child that
// runs until the returned holder is dropped.
unsigned long ThisProcessId();
unsigned long EndedProcessId();
std::shared_ptr<void> StartRunningProcess(unsigned long& id);

// Whether the test runs in the locale and time zone whose date and time
// texts the tests expect, as tests/CMakeLists.txt sets them for every test
// (LC_ALL=C, TZ=UTC): the C locale on POSIX; on Windows its user's locale US
// English, which Wine makes of LC_ALL=C.
bool HasTestLocale();
