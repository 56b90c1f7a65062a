#pragma once

#include <string>

// Where "tunelark.dat" is kept. A copy of the program built or unpacked into
// a folder of one's own keeps it beside its executable. An installed program,
// whose folder belongs to the system and serves every user, keeps each user's
// own in their configuration folder ($XDG_CONFIG_HOME, by default ~/.config/,
// under "tunelark/"; on Windows %APPDATA%, under "Tunelark\"); that folder
// is made at the first save. Which of the two is fixed when the program is
// built for its place, never guessed from what the folder allows.
enum class TSettingsPlace { BesideProgram, UserConfig };

// The path of the settings file for the running program; empty when its
// folder cannot be found (the program's folder, or the user's configuration
// folder).
std::string SettingsPath(TSettingsPlace place = TSettingsPlace::BesideProgram);
// The same for a given program folder and configuration folder, each ending
// in a separator (empty where the system cannot tell it).
std::string ChooseSettingsPath(TSettingsPlace place, const std::string& programFolder,
                               const std::string& configFolder);

// Reads the settings file into Settings and returns true; without a file
// (nothing there, or something that is not a regular file), applies the
// defaults and returns false. An empty path (the settings folder is unknown)
// applies the defaults and raises an error that says so. Raises the file
// error of a file that cannot be opened or is shorter than a record (Settings
// then holds the bytes read and its earlier content beyond them).
bool LoadSettings();
bool LoadSettings(const std::string& path);

// Stores the two path texts (cut to 255 characters) into Settings and writes
// the record, replacing the file only once the new one is complete. Raises
// the file error when it cannot, or an error that says the settings folder
// is unknown when path is empty; the old file is then left as it was.
void SaveSettings(const std::string& sourceText, const std::string& destText);
void SaveSettings(const std::string& sourceText, const std::string& destText,
                  const std::string& path);
