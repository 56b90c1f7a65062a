#pragma once

#include <string>
#include <vector>

#include "TestFiles.h"

// The playlists the window and command-line tests convert.

// Queen - Bicycle Race, Queen - Radio Ga Ga, ABBA - Waterloo.
inline const std::string ThreeSongs = ReadBytes(TestData("list.m3u"));
inline const std::string OneSong = "#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3\r\n";
inline const std::string TwoSongs = "#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3\r\n#EXTINF:62,C - D\r\nd.mp3\r\n";
// Its second song's duration is no integer: the conversion fails there.
inline const std::string BadDuration = "#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3\r\n#EXTINF:6x,C - D\r\nd.mp3\r\n";
// A playlist of one song a title, each by the artist "A".
inline std::string Playlist(const std::vector<std::string>& titles) {
  std::string playlist = "#EXTM3U\r\n";
  for (const std::string& title : titles)
    playlist += "#EXTINF:1,A - " + title + "\r\nC:\\a.mp3\r\n";
  return playlist;
}
