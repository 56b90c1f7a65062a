#pragma once

#include <string>

// "tunelark.dat" in the folder of the running executable; empty when that
// folder cannot be found.
std::string SettingsPath();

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
