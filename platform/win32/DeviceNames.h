#pragma once

#include <cstddef>
#include <string>

// What a Windows path names, told from the name alone.

// A name that leads to a device rather than to a file on a disk, told from
// the name alone so that nothing is opened: every form of the system's device
// and object names ("\\.\pipe\x", "//./pipe/x", "\??\PIPE\x",
// "\\.\GLOBALROOT\Device\NamedPipe\x", "\\.\COM1"), a network path to the
// pipes or mailslots of a server, and the reserved names (CON, NUL, COM1 and
// the rest) with any extension in any folder. "\\?\C:\x" and
// "\\?\UNC\server\share\x" name files.
bool IsDeviceName(const std::string& path);

// A ":" after the drive or share: "page.htm:x.htm" names a stream of data
// kept within page.htm, out of sight, not a file of its own.
bool IsStreamName(const std::string& path);

// A name of a device or of a stream: nothing the program reads or writes as
// a file.
inline bool NamesNoFile(const std::string& path) { return IsDeviceName(path) || IsStreamName(path); }

// A "*" or "?" in path, outside the prefix "\\?\" or "\??\": no file's name
// holds one.
bool HasWildcard(const std::string& path);

// How much of path comes before its first folder: the drive and its root
// ("C:\"), the prefix with its drive or volume ("\\?\C:\"), or a network
// path's server and share ("\\server\share\", "\\?\UNC\server\share\").
std::size_t RootLength(const std::string& path);
