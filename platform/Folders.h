#pragma once

#include <string>
#include <string_view>

// The folders the program keeps its own files in.

// Full path of the running executable's folder, ending in a separator; empty
// when the system cannot tell it, or when it is too long to name a file in it.
// On Windows a folder whose name the code page cannot spell is given by its
// short name.
std::string ExecutableFolder();

inline constexpr std::string_view NoProgramFolderMsg = "The program's folder cannot be found";
// Why ExecutableFolder() is empty, to begin a message with: NoProgramFolderMsg
// unless the system can tell more (a name it cannot spell on Windows).
std::string ExecutableFolderTrouble();

// The user's own configuration folder, ending in a separator
// ($XDG_CONFIG_HOME, by default ~/.config/; on Windows the roaming
// application data folder, %APPDATA%, in the code page or by its short
// name); empty where it cannot be told.
std::string UserConfigFolder();

// Makes every missing folder on the way to the file at path (split at the
// system's own separator); raises the file error when the system refuses.
void MakeFoldersFor(const std::string& path);
