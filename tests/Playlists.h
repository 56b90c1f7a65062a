#pragma once

#include <string>

#include "TestFiles.h"

// The playlists the window and command-line tests convert.

// Queen - Bicycle Race, Queen - Radio Ga Ga, ABBA - Waterloo.
inline const std::string ThreeSongs = ReadBytes(TestData("list.m3u"));
inline const std::string OneSong = "#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3\r\n";
inline const std::string TwoSongs = "#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3\r\n#EXTINF:62,C - D\r\nd.mp3\r\n";
// Its second song's duration is no integer: the conversion fails there.
inline const std::string BadDuration = "#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3\r\n#EXTINF:6x,C - D\r\nd.mp3\r\n";
