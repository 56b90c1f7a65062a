#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include "TestFiles.h"

// A file system of its own of a few pages (tmpfs), for what only a real disk
// shows: running out of room, or a folder that cannot be written. Mounting
// needs root; a test without it skips with WhyNot().
class TSmallDisk {
public:
  explicit TSmallDisk(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tunelark-test", dir.path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                options.c_str()) == 0)
      mounted = true;
    else
      whyNot = std::string("cannot mount a small file system: ") + std::strerror(errno);
  }
  ~TSmallDisk() {
    if (mounted) ::umount2(dir.path.c_str(), MNT_DETACH);
  }
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  bool Mounted() const { return mounted; }
  const std::string& WhyNot() const { return whyNot; }
  std::string operator/(const std::string& name) const { return dir / name; }

  // Takes every byte left with one file; false if the disk never filled.
  bool Fill() {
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
  // Everything on it stays readable, nothing can be written any more.
  bool MakeReadOnly() {
    return ::mount("tunelark-test", dir.path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

private:
  TTempDir dir;
  bool mounted = false;
  std::string whyNot;
};
