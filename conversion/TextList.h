#pragma once

#include <functional>
#include <string>

#include "conversion/Reader.h"

// One line of the text list: artist, " - ", title, then the file type and
// "  (length)" as the settings ask.
std::string TextListLine(const TEntry& entry);

// Answers whether the output area had room for one more line.
using TAddLine = std::function<bool(const std::string& line)>;

// Reads the playlist at path, its header line dropped, and hands the text-list
// line of every entry to addLine, whatever its file type. Stops and returns
// false as soon as addLine finds no room. Of a line longer than keep bytes
// only its first keep bytes are handed over: an area that takes lines of
// fewer characters can still tell that it is too long, and a title of any
// length is read in parts, never held whole. Read errors are raised; the
// playlist is closed on every way out.
bool ListPlaylist(const std::string& path, const TAddLine& addLine,
                  std::size_t keep = std::string::npos);

