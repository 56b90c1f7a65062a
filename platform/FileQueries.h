#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the system tells about files and folders by their names, without
// reading or writing any of them.

// A regular file of that name exists, after following links. Folders,
// devices, pipes and sockets are not files.
bool FileExists(const std::string& path);

// The path as the system finds the file now: a relative path joined to the
// current folder (on Windows in the system's own spelling, as it opens it),
// so that it names the same file after the current folder changes. The path
// itself when the current folder cannot be told.
std::string FullPath(const std::string& path);

// The path by which the system reaches the file: the full path with links,
// "." and ".." resolved as the system resolves them when it opens the file
// (on POSIX a link is followed before the ".." after it; Windows takes ".."
// by the name, so there the full path is the real one). The full path when
// no file of that name can be reached.
std::string RealPath(const std::string& path);

// Both paths name one and the same file, whatever the names: through a link,
// a hard link or another spelling. False when either names no file.
bool SameFile(const std::string& a, const std::string& b);

// Raises "The destination file is the source file." when writing dest would
// replace source, "Invalid filename" when either path has a NUL byte.
void RefuseSameFile(const std::string& source, const std::string& dest);

// The size of the file at path in bytes; nothing when the system cannot tell
// it. Anything but a regular file (a device, a pipe) has no end to count on
// and is taken as endless (the largest size there is).
std::optional<std::uint64_t> FileSize(const std::string& path);

// The program may create files in folder.
bool FolderIsWritable(const std::string& folder);
