#include "TestSystem.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

void SetEnv(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }

void UnsetEnv(const std::string& name) { unsetenv(name.c_str()); }

std::string FullDevicePath() { return "/dev/full"; }

bool MakeReadOnly(const std::string& path) {
  chmod(path.c_str(), 0444);
  int fd = open(path.c_str(), O_WRONLY);
  if (fd < 0) return true;
  close(fd);
  return false;
}

bool HeldOpen(const std::string& path) {
  std::error_code error;
  for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", error)) {
    fs::path target = fs::read_symlink(fd.path(), error);
    if (!error && target.is_absolute() && fs::equivalent(target, path, error)) return true;
  }
  return false;
}

TExclusiveHold::TExclusiveHold(const std::string& path) : handle(open(path.c_str(), O_RDONLY)) {}

TExclusiveHold::~TExclusiveHold() {
  if (handle >= 0) close(static_cast<int>(handle));
}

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
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = savedLimit;
  setrlimit(RLIMIT_NOFILE, &limit);
}

std::shared_ptr<void> MakeUnreadable(const std::string& path) {
  // Root reads past any permission bits; the kernel still refuses to read
  // this process's memory at address 0, so the read fails for anyone.
  fs::create_symlink("/proc/self/mem", path);
  return nullptr;
}

bool UseTestLocale() {
  SetEnv("LC_ALL", "C");
  return true;
}
