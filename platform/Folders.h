#pragma once

#include <string>
#include <string_view>

// The folders the program keeps its own files in.

// Full path of the running executable's folder, ending in a separator; empty
// when the system cannot tell it, or when it is too long to name a file in it.
std::string ExecutableFolder();

// Why ExecutableFolder() is empty, to begin a message with.
inline constexpr std::string_view NoProgramFolderMsg = "The program's folder cannot be found";

// The user's own configuration folder, ending in a separator
// ($XDG_CONFIG_HOME, by default ~/.config/; on Windows the roaming
// application data folder, %APPDATA%); empty where it cannot be told.
std::string UserConfigFolder();

// The folder a program of that title keeps its files in within the user's
// configuration folder, named as this system's programs name theirs and
// ending in a separator: "tunelark/" on Linux, "Tunelark\" on Windows.
std::string ProgramFolderName(std::string_view title);

// Makes every missing folder on the way to the file at path (split at the
// system's own separator); raises the file error when the system refuses.
void MakeFoldersFor(const std::string& path);
