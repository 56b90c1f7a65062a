/*
 * Brings about, on Linux, the awkward conditions the tests need: refused writes, exhausted
 * descriptors, full disks, special files, over-long paths and child processes. Several helpers
 * change state of the whole process, such as resource limits, signal handling or the alarm, and
 * undo it in a destructor or in the deleter of a returned shared_ptr. The caller must therefore
 * keep that object for as long as the condition should last. Others report whether the condition
 * came about, because privileges decide some of them.
 */
#include "TestSystem.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "SmallDisk.h"

namespace fs = std::filesystem;

void SetEnv(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }

void UnsetEnv(const std::string& name) { unsetenv(name.c_str()); }

// Tries the write instead of trusting chmod: root opens the file in spite of mode 0444, and then
// the answer is false.
bool MakeReadOnly(const std::string& path) {
  chmod(path.c_str(), 0444);
  int fd = open(path.c_str(), O_WRONLY);
  if (fd < 0) return true;
  close(fd);
  return false;
}

// Looks through this process's own descriptors. Pipes and sockets have link texts like
// "pipe:[123]", which are not absolute and are passed over; equivalent compares the files
// themselves, so another spelling of the path matches too.
bool HeldOpen(const std::string& path) {
  std::error_code error;
  for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", error)) {
    fs::path target = fs::read_symlink(fd.path(), error);
    if (!error && target.is_absolute() && fs::equivalent(target, path, error)) return true;
  }
  return false;
}

// Keeps a read descriptor until destruction. A plain open takes no lock on Linux, so others can
// still open the file.
TExclusiveHold::TExclusiveHold(const std::string& path) : handle(open(path.c_str(), O_RDONLY)) {}

TExclusiveHold::~TExclusiveHold() {
  if (handle >= 0) close(static_cast<int>(handle));
}

// Descriptor numbers must stay below the limit of 16, so with only the three standard streams
// open, 13 opens succeed and the 14th fails. Any failure other than EMFILE, such as a missing
// path, sets reached to false.
TFileShortage::TFileShortage(const std::string& path) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  savedLimit = limit.rlim_cur;
  limit.rlim_cur = 16;
  setrlimit(RLIMIT_NOFILE, &limit);
  for (int i = 0; i < 16; ++i) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
      reached = errno == EMFILE;
      break;
    }
    handles.push_back(fd);
  }
}

TFileShortage::~TFileShortage() {
  for (long long fd : handles) close(static_cast<int>(fd));
  // The limits are read again so that only the soft one changes back.
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = savedLimit;
  setrlimit(RLIMIT_NOFILE, &limit);
}

// The path must not exist yet, or create_symlink throws. Opening the link works; it is the read
// that fails. Nothing needs undoing, hence the null result.
std::shared_ptr<void> MakeUnreadable(const std::string& path) {
  // Root reads past any permission bits; the kernel still refuses to read
  // this process's memory at address 0, so the read fails for anyone.
  fs::create_symlink("/proc/self/mem", path);
  return nullptr;
}

bool HasTestLocale() {
  const char* locale = std::getenv("LC_ALL");
  const char* zone = std::getenv("TZ");
  // Both variables are checked for null first, because a string_view must not be built from a null
  // pointer. The match is exact: "C.UTF-8" does not count.
  return locale && std::string_view(locale) == "C" && zone && std::string_view(zone) == "UTC";
}

// Mounting needs privileges, so a refusal is kept as text in whyNot instead of being thrown.
TSmallDisk::TSmallDisk(std::size_t bytes) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tunelark-test", dir.path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
              options.c_str()) == 0)
    mounted = true;
  else
    whyNot = std::string("cannot mount a small file system: ") + std::strerror(errno);
}

TSmallDisk::~TSmallDisk() {
  // Detaching works even while files on the disk are still open. It runs before dir is destroyed,
  // so the folder is no longer a mount point by then.
  if (mounted) ::umount2(dir.path.c_str(), MNT_DETACH);
}

// Writes pages until one is refused, then halves the size: 4096, 2048, down to 1. Only a refused
// single byte proves the disk full; any other error gives false.
bool TSmallDisk::Fill() {
  const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return false;
  const std::string page(4096, 'f');
  bool full = false;
  for (std::size_t size = page.size(); size > 0 && !full;) {
    const ssize_t put = ::write(fd, page.data(), size);
    if (put < 0 && errno == ENOSPC) {
      if (size == 1) full = true;
      size = size == 1 ? 1 : size / 2;
    } else if (put <= 0) {
      break;
    }
  }
  ::close(fd);
  return full;
}

// Remounts in place, keeping the files. The kernel refuses while a file there is open for writing.
bool TSmallDisk::MakeReadOnly() {
  return ::mount("tunelark-test", dir.path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// SIGALRM ends the process by default, so a hanging test cannot block the run. A process has one
// alarm: a second watchdog replaces the first, and destroying either cancels it.
TWatchdog::TWatchdog(unsigned seconds) { ::alarm(seconds); }

TWatchdog::~TWatchdog() { ::alarm(0); }

// Lists only the paths that could really be made. Reading the pipe would wait for a writer, and
// /dev/zero never ends.
TNonFiles MakeNonFiles(const std::string& folder, const std::string& ext) {
  TNonFiles made;
  const auto at = [&](const char* stem) { return (fs::path(folder) / (stem + ext)).string(); };
  if (::mkfifo(at("pipe").c_str(), 0644) == 0) made.paths.push_back(at("pipe"));
  std::error_code error;
  fs::create_symlink("/dev/zero", at("zero"), error);
  if (!error) made.paths.push_back(at("zero"));
  fs::create_symlink("/dev/null", at("null"), error);
  if (!error) made.paths.push_back(at("null"));
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = at("socket");
  // Strictly less leaves room for the closing zero, which the zeroed address already supplies.
  if (listener >= 0 && socketPath.size() < sizeof address.sun_path) {
    socketPath.copy(address.sun_path, socketPath.size());
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
      made.paths.push_back(socketPath);
  }
  // A shared_ptr holding null still runs its deleter, so the socket stays open until the last copy
  // of hold goes.
  made.hold = std::shared_ptr<void>(nullptr, [listener](void*) {
    if (listener >= 0) ::close(listener);
  });
  return made;
}

bool MakeSymlink(const std::string& target, const std::string& link) {
  std::error_code error;
  fs::create_symlink(target, link, error);
  return !error;
}

bool MakeHardLink(const std::string& existing, const std::string& link) {
  return ::link(existing.c_str(), link.c_str()) == 0;
}

// Counts all bytes this process got from read calls, cached or not, so callers should compare two
// values. Reading the counter adds to it as well. Gives -1 if it cannot be found.
long long BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

std::shared_ptr<void> FailTheNextSave(const std::string&) {
  // The system takes only the first 4 bytes of any file from this process,
  // and says so by a short write rather than by a signal.
  const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit tight = saved;
  tight.rlim_cur = 4;
  setrlimit(RLIMIT_FSIZE, &tight);
  // The limit goes back before the signal handling: in the reverse order, a write in between could
  // end the process.
  return std::shared_ptr<void>(nullptr, [saved, savedSignal](void*) {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);
  });
}

namespace {

// A folder chain longer than PATH_MAX, made and removed one step at a time
// (no single path can reach its end).
class TDeepFolder {
public:
  // Each step adds 201 characters: from a base of 20, 22 steps reach 4442, past PATH_MAX + 200 =
  // 4296. All descriptors are kept, since only they can reach the folders later.
  explicit TDeepFolder(const fs::path& base) {
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t length = base.string().size(); fd >= 0 && length <= PATH_MAX + 200;
         length += step.size() + 1) {
      folders.push_back(fd);
      if (::mkdirat(fd, step.c_str(), 0755) != 0) return;
      fd = ::openat(fd, step.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd >= 0) folders.push_back(fd);
  }
  ~TDeepFolder() {
    // Works from the deepest folder up, because a folder must be empty before its parent's
    // descriptor can remove it. Index 0 is the base: it stays, but loses files of these two names.
    for (std::size_t i = folders.size(); i-- > 0;) {
      for (const char* name : {"tunelark_test_copy", "tunelark.dat"}) ::unlinkat(folders[i], name, 0);
      if (i > 0) ::unlinkat(folders[i - 1], step.c_str(), AT_REMOVEDIR);
      ::close(folders[i]);
    }
  }
  TDeepFolder(const TDeepFolder&) = delete;
  TDeepFolder& operator=(const TDeepFolder&) = delete;
  // The first entry is the base itself, so a second one means a step was made. Deepest needs a
  // non-empty list, so ask this first.
  bool Made() const { return folders.size() > 1; }
  int Deepest() const { return folders.back(); }

private:
  const std::string step = std::string(200, 'd');
  std::vector<int> folders;
};

}  // namespace

// Runs a copy of the current program from the deep folder with the variable set to 1. If a step
// fails before the child has exited normally, the result keeps its initial values.
TCopyRun RunCopyTooDeep(const std::string& workingFolder, const std::string& variable) {
  TCopyRun run;
  TDeepFolder deep(workingFolder);
  if (!deep.Made()) return run;
  {
    std::ifstream self("/proc/self/exe", std::ios::binary);
    const std::string program{std::istreambuf_iterator<char>(self), std::istreambuf_iterator<char>()};
    // This descriptor must be closed before the start, as Linux refuses to execute a file that is
    // open for writing.
    const int copy = ::openat(deep.Deepest(), "tunelark_test_copy", O_WRONLY | O_CREAT | O_CLOEXEC, 0755);
    if (copy < 0) return run;
    const bool written = ::write(copy, program.data(), program.size()) == static_cast<ssize_t>(program.size());
    ::close(copy);
    if (!written) return run;
  }
  const int program = ::openat(deep.Deepest(), "tunelark_test_copy", O_RDONLY | O_CLOEXEC);
  if (program < 0) return run;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(program);
    return run;
  }
  // The child leaves only by _exit: a normal return would run the destructor of deep and remove
  // the folders under the parent. Codes 101 and 102 tell a failed chdir from a failed start.
  if (child == 0) {
    // Started through its descriptor (no path could reach it).
    if (::chdir(workingFolder.c_str()) != 0) ::_exit(101);
    ::setenv(variable.c_str(), "1", 1);
    char* const arguments[] = {const_cast<char*>("tunelark_test_copy"), nullptr};
    ::fexecve(program, arguments, environ);
    ::_exit(102);
  }
  ::close(program);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return run;
  run.exitCode = WEXITSTATUS(status);
  // Has to be looked up before deep is destroyed, which deletes the file.
  run.settingsBesideIt = ::faccessat(deep.Deepest(), "tunelark.dat", F_OK, 0) == 0;
  return run;
}

// Does the same by an ordinary path and leaves the folder in place. workingFolder should be
// absolute, since the child changes into it before starting the copy by its path.
TCopyRun RunCopyIn(const std::string& workingFolder, const std::string& folderName,
                   const std::string& variable) {
  TCopyRun run;
  const fs::path folder = fs::path(workingFolder) / folderName;
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path copy = folder / "tunelark_test_copy";
  if (error || !fs::copy_file("/proc/self/exe", copy, error)) return run;
  const pid_t child = ::fork();
  if (child < 0) return run;
  if (child == 0) {
    if (::chdir(workingFolder.c_str()) != 0) ::_exit(101);
    ::setenv(variable.c_str(), "1", 1);
    char* const arguments[] = {const_cast<char*>(copy.c_str()), nullptr};
    ::execv(copy.c_str(), arguments);
    ::_exit(102);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return run;
  run.exitCode = WEXITSTATUS(status);
  run.settingsBesideIt = fs::exists(folder / "tunelark.dat", error);
  return run;
}

// The relative form reaches the file only while folder is the current directory.
std::vector<TPathForm> PathForms(const std::string& folder, const std::string& name) {
  return {
      {"as it is", folder + "/" + name},
      {"relative", name},
      {"with . and //", folder + "/.//" + name},
  };
}

unsigned long ThisProcessId() { return static_cast<unsigned long>(::getpid()); }

unsigned long EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  // Waiting removes the finished child from the process table, so its id no longer names a
  // process.
  if (child > 0) ::waitpid(child, nullptr, 0);
  return static_cast<unsigned long>(child);
}

// The child sleeps until the returned object is released, which kills it and waits for it; id is
// only meaningful until then.
std::shared_ptr<void> StartRunningProcess(unsigned long& id) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::pause();
    ::_exit(0);
  }
  id = static_cast<unsigned long>(child);
  return std::shared_ptr<void>(nullptr, [child](void*) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  });
}

// Adds 41 characters at a time: a folder of 10 becomes 338 after 8 steps. An empty result means
// the folders could not be made.
std::string MakeLongPathFolder(const std::string& folder) {
  fs::path path(folder);
  while (path.string().size() <= 300) path /= std::string(40, 'd');
  std::error_code error;
  fs::create_directories(path, error);
  return error ? std::string() : path.string();
}

void WriteLongPath(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out late write errors, which the stream's destructor would swallow. A
  // failed open ends up here too.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as empty, with no error.
std::string ReadLongPath(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string PathThroughOtherDrive(const std::string&) { return {}; }

bool UnderWine() { return false; }
