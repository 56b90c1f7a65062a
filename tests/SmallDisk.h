#pragma once

#include <cstddef>
#include <string>

#include "TestFiles.h"

// A file system of its own of a few pages (tmpfs), for what only a real disk
// shows: running out of room, or a folder that cannot be written. Mounting
// needs root on Linux, and Windows has no such thing for a test to make; a
// test without it skips with WhyNot().
class TSmallDisk {
public:
  explicit TSmallDisk(std::size_t bytes);
  ~TSmallDisk();
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  bool Mounted() const { return mounted; }
  const std::string& WhyNot() const { return whyNot; }
  std::string operator/(const std::string& name) const { return dir / name; }

  // Takes every byte left with one file; false if the disk never filled.
  bool Fill();
  // Everything on it stays readable, nothing can be written any more.
  bool MakeReadOnly();

private:
  TTempDir dir;
  bool mounted = false;
  std::string whyNot;
};
