#pragma once

#include <string>

// Where "tunelark.dat" is kept: in the folder of the running executable when
// the file exists there or that folder is writable; otherwise (a system-wide
// installation) in the user's configuration folder, under "tunelark/". Empty
// when the program's folder cannot be found.
std::string SettingsPath();
// The same choice for a given program folder and configuration folder (empty
// where the system has none: the file then stays beside the program).
std::string ChooseSettingsPath(const std::string& programFolder, const std::string& configFolder);

// Reads the settings file into Settings and returns true; without a file
// (nothing there, or something that is not a regular file), applies the
// defaults and returns false. An empty path (the program's folder is unknown)
// applies the defaults and raises an error that says so. Raises the file
// error of a file that cannot be opened or is shorter than a record (Settings
// then holds the bytes read and its earlier content beyond them).
bool LoadSettings();
bool LoadSettings(const std::string& path);

// Stores the two path texts (cut to 255 characters) into Settings and writes
// the record, replacing the file only once the new one is complete. Raises
// the file error when it cannot, or an error that says the program's folder
// is unknown when path is empty; the old file is then left as it was.
void SaveSettings(const std::string& sourceText, const std::string& destText);
void SaveSettings(const std::string& sourceText, const std::string& destText,
                  const std::string& path);
