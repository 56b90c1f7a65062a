// Times WritePage on a generated playlist of 1,000,000 entries (about 100 MB)
// and reports the playlist read rate and the peak memory of the process.
//
//   pagewriter_bench [entries] [folder]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "PeakMemory.h"
#include "conversion/PageWriter.h"
#include "settings/Settings.h"

namespace {

// Mostly info line plus path line, every seventh entry a path line alone,
// artists in runs of one to five songs, several file types, CR LF.
void GeneratePlaylist(const std::string& path, long entries) {
  static const char* const types[] = {".mp3", ".MP3", ".wma", ".ogg", ".flac", ".wav", ".avi"};
  std::ofstream out(path, std::ios::binary);
  std::string buffer = "#EXTM3U\r\n";
  unsigned seed = 12345;
  long artist = 0;
  for (long i = 0; i < entries; ++i) {
    seed = seed * 1103515245u + 12345u;
    if (seed % 3 == 0) ++artist;
    std::string name = "Artist " + std::to_string(artist) + " - Song Title " + std::to_string(i);
    const char* type = types[(seed >> 8) % 7];
    if (i % 7 != 0) buffer += "#EXTINF:" + std::to_string((seed >> 4) % 600) + "," + name + "\r\n";
    buffer += "C:\\Music\\Collection\\" + name + type + "\r\n";
    if (buffer.size() > (1 << 20)) {
      out << buffer;
      buffer.clear();
    }
  }
  out << buffer;
}

}  // namespace

int main(int argc, char** argv) {
  long entries = argc > 1 ? std::atol(argv[1]) : 1000000;
  std::filesystem::path folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
  std::string playlist = (folder / "tunelark-bench.m3u").string();
  std::string page = (folder / "tunelark-bench.html").string();

  GeneratePlaylist(playlist, entries);
  double megabytes = static_cast<double>(std::filesystem::file_size(playlist)) / 1e6;
  long memoryBefore = PeakMemoryKiB();

  const char* layouts[] = {"paragraphs", "lists", "table"};
  for (int layout = 0; layout < 3; ++layout) {
    ApplyDefaults();
    Settings.UseList = layout == 1;
    Settings.UseTable = layout == 2;
    Settings.IncludeType = 1;
    auto start = std::chrono::steady_clock::now();
    std::int32_t count = WritePage(playlist, page);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-10s %ld entries, %.1f MB read in %.3f s: %.0f MB/s, page %.1f MB, %d added\n", layouts[layout],
                entries, megabytes, seconds, megabytes / seconds,
                static_cast<double>(std::filesystem::file_size(page)) / 1e6, count);
  }
  std::printf("peak memory: %.1f MB (%.1f MB before the runs)\n", PeakMemoryKiB() / 1024.0,
              memoryBefore / 1024.0);
  std::filesystem::remove(playlist);
  std::filesystem::remove(page);
  return 0;
}
