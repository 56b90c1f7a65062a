#pragma once

#include <string>

// "tunelark.dat" in the folder of the running executable.
std::string SettingsPath();

// Reads the settings file into Settings and returns true; without a file,
// applies the defaults and returns false. Raises the file error of a file that
// cannot be opened or is shorter than a record (Settings then holds the bytes
// read and its earlier content beyond them).
bool LoadSettings();
bool LoadSettings(const std::string& path);

// Stores the two path texts (cut to 255 characters) into Settings and writes
// the record, replacing the file. Raises the file error when it cannot.
void SaveSettings(const std::string& sourceText, const std::string& destText);
void SaveSettings(const std::string& sourceText, const std::string& destText,
                  const std::string& path);
