#pragma once

#include <string>

#include "conversion/Reader.h"

// One line of the text list: artist, " - ", title, then the file type and
// "  (length)" as the settings ask.
std::string TextListLine(const TEntry& entry);
