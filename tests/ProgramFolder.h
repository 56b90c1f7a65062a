#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "Playlists.h"
#include "TestFiles.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

// A fresh folder with a copy of the built program (program, named name
// there), the playlist list.m3u and, beside the program, its settings file:
// the table layout, so that a page shows the settings were read. Saving would
// write the same bytes again, so the file is dated a day back: its time tells
// whether it was written at all.
class TProgramFolder {
public:
  TProgramFolder(const std::string& program, const std::string& name) {
    std::filesystem::copy_file(program, Dir / name);
    WriteBytes(Dir / "list.m3u", ThreeSongs);
    ApplyDefaults();
    Settings.UseTable = 1;
    SaveSettings("stored.m3u", "stored.html", Dir / "tunelark.dat");
    StoredSettings = ReadBytes(Dir / "tunelark.dat");
    StoredTime = std::filesystem::last_write_time(Dir / "tunelark.dat") - std::chrono::hours(24);
    std::filesystem::last_write_time(Dir / "tunelark.dat", StoredTime);
  }

  void ExpectSettingsUntouched() const {
    EXPECT_EQ(ReadBytes(Dir / "tunelark.dat"), StoredSettings);
    EXPECT_EQ(std::filesystem::last_write_time(Dir / "tunelark.dat"), StoredTime);
  }

  TTempDir Dir;

private:
  std::string StoredSettings;
  std::filesystem::file_time_type StoredTime;
};
