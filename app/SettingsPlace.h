#pragma once

#include "settings/SettingsFile.h"

// Where the program keeps its settings. The program installed for the system
// (Linux: by the package; Windows: into Program Files, a folder shared by
// every user and not theirs to write) keeps each user's in their own
// configuration or application data folder; a copy in a folder of one's
// own, beside itself.
#ifdef TUNELARK_INSTALLED
inline constexpr TSettingsPlace SettingsPlace = TSettingsPlace::UserConfig;
#else
inline constexpr TSettingsPlace SettingsPlace = TSettingsPlace::BesideProgram;
#endif
