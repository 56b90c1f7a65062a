#pragma once

#include <string>

// The program may create files in folder.
bool FolderIsWritable(const std::string& folder);

// The user's own configuration folder, ending in a separator
// ($XDG_CONFIG_HOME, by default ~/.config/); empty where the system keeps
// no such folder for programs, or it cannot be told.
std::string UserConfigFolder();

// Makes every missing folder on the way to the file at path (split at the
// system's own separator); raises the file error when the system refuses.
void MakeFoldersFor(const std::string& path);
