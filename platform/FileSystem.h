#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The size of the file at path in bytes; nothing when the system cannot tell
// it. Anything but a regular file (a device, a pipe) has no end to count on
// and is taken as endless (the largest size there is).
std::optional<std::uint64_t> FileSize(const std::string& path);

// The program may create files in folder.
bool FolderIsWritable(const std::string& folder);

// The user's own configuration folder, ending in a separator
// ($XDG_CONFIG_HOME, by default ~/.config/); empty where the system keeps
// no such folder for programs, or it cannot be told.
std::string UserConfigFolder();

// Makes every missing folder on the way to the file at path (split at the
// system's own separator); raises the file error when the system refuses.
void MakeFoldersFor(const std::string& path);
