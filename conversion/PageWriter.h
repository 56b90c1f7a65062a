#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "conversion/Reader.h"
#include "platform/TextWriter.h"

// Run state of the page writer; kept after a run until the next one starts.
// LastArtist shows the writer's own copy of the artist (a very long one is
// not copied again for it).
extern std::string_view LastArtist;
extern std::int32_t AddedCount;
extern TTextWriter PageOut;

// Writes the page for the playlist at sourcePath into destPath according to
// Settings and returns AddedCount. The credit line carries the time now.
std::int32_t WritePage(const std::string& sourcePath, const std::string& destPath,
                       std::time_t now = std::time(nullptr));
