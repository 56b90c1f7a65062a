// Times WritePage against what the machine can do on the same files.
//
// For each layout the conversion is timed together with its ceiling: a plain
// unbuffered read of the playlist with a memchr scan for its line feeds, plus
// a plain unbuffered write of the same page bytes to a new file, in blocks of
// the text files' size. Both are reported as MB/s of
// playlist read, with the conversion's share of the ceiling. The playlist is
// written before any timing; rounds interleave the three layouts and their
// ceilings, each page goes to a new file, and the medians are printed.
// The peak memory of one conversion is measured in a child process of its
// own, so that the page bytes this program keeps for the ceiling do not count.
//
//   pagewriter_bench [--entries N] [--rounds N] [--folder DIR] [--memory-only]
//   pagewriter_bench --long-lines [--sizes N,N...] [--rounds N] [--folder DIR]
//   pagewriter_bench --entries N --write-playlist FILE
//
// --long-lines converts playlists whose one entry line is 1, 16 and 128 MiB
// (or the --sizes given) (paragraphs layout) and prints the rate, the median
// of the rounds, in MB/s of playlist read, and the peak memory of one
// conversion: the same work per byte as the ordinary playlist, in other
// lines. Each line is a long title ("A - ttt...") and then a long artist
// ("aaa... - T", held whole as its group's artist). For each, the text list
// of the same playlist into the Linux window's output area is timed and
// measured too, against the conversion. The last form only writes the
// playlist, for bench/instructions.sh.
// The defaults are 1,000,000 entries (about 100 MB), 7 rounds and the
// system's temporary folder.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "conversion/PageWriter.h"
#include "settings/Settings.h"
#include "ui/common/MemoLines.h"

namespace {

constexpr std::size_t BlockSize = 1 << 18;  // the text files' buffer size
// The layouts measured, by their index.
struct TMeasuredLayout {
  const char* name;
  TPageLayout layout;
};
constexpr TMeasuredLayout Layouts[] = {
    {"paragraphs", TPageLayout::Paragraphs}, {"lists", TPageLayout::Lists}, {"table", TPageLayout::Table}};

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
  if (!out.flush()) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

void SetLayout(int layout) {
  ApplyDefaults();
  SetPageLayout(Settings, Layouts[layout].layout);
  Settings.IncludeType = 1;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

[[noreturn]] void Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "%s %s: %s\n", what, path.c_str(), std::strerror(errno));
  std::exit(1);
}

// A file read or written without a buffer of the library's own: every call
// goes to the system with the caller's block, as the text files do.
std::FILE* OpenPlain(const std::string& path, const char* mode) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file && std::setvbuf(file, nullptr, _IONBF, 0) != 0) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

// The read half of the ceiling: every byte read and every line found.
double TimeReadScan(const std::string& path, long& lines) {
  static std::vector<char> buffer(BlockSize);
  auto start = std::chrono::steady_clock::now();
  std::FILE* file = OpenPlain(path, "rb");
  if (!file) Fail("cannot open", path);
  lines = 0;
  for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), file)) != 0;) {
    const char* at = buffer.data();
    const char* end = at + got;
    while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
      ++lines;
      at = static_cast<const char*>(found) + 1;
    }
  }
  if (std::ferror(file)) Fail("cannot read", path);
  std::fclose(file);
  return Seconds(start);
}

// The write half of the ceiling: the page's bytes to a new file, in blocks.
double TimeWrite(const std::string& path, const std::string& bytes) {
  std::remove(path.c_str());
  auto start = std::chrono::steady_clock::now();
  std::FILE* file = OpenPlain(path, "wb");
  if (!file) Fail("cannot create", path);
  for (std::size_t done = 0; done < bytes.size();) {
    std::size_t put = std::fwrite(bytes.data() + done, 1, std::min(BlockSize, bytes.size() - done), file);
    if (put == 0) Fail("cannot write", path);
    done += put;
  }
  if (std::fclose(file) != 0) Fail("cannot close", path);
  return Seconds(start);
}

double TimeConversion(const std::string& playlist, const std::string& page, int layout, std::int32_t& count) {
  SetLayout(layout);
  std::remove(page.c_str());
  auto start = std::chrono::steady_clock::now();
  count = WritePage(playlist, page);
  return Seconds(start);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The peak memory of a child process that converts once, in KiB.
long ConversionPeakKiB(const std::string& playlist, const std::string& page, int layout) {
  const long peak = RunThisProgram({"--convert", std::to_string(layout), playlist, page});
  if (peak < 0) {
    std::fprintf(stderr, "the conversion in the child process failed\n");
    std::exit(1);
  }
  return peak;
}

// One entry whose info line holds mebibytes of title, or of artist.
void GenerateLongLine(const std::string& path, long mebibytes, bool longArtist = false) {
  std::ofstream out(path, std::ios::binary);
  out << (longArtist ? "#EXTM3U\r\n#EXTINF:61," : "#EXTM3U\r\n#EXTINF:61,A - ");
  const std::string part(1 << 20, longArtist ? 'a' : 't');
  for (long i = 0; i < mebibytes; ++i) out << part;
  out << (longArtist ? " - T\r\nC:\\a.mp3\r\n" : "\r\nC:\\a.mp3\r\n");
  if (!out.flush()) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// The output area of the Linux window: 4 MiB, lines up to MemoLineChars.
constexpr TMemoCapacity AreaCapacity{4 * 1024 * 1024, MemoLineChars};

double TimeTextList(const std::string& playlist) {
  ApplyDefaults();
  auto start = std::chrono::steady_clock::now();
  TMemoLines lines(AreaCapacity);
  ListForMemo(playlist, lines);
  return Seconds(start);
}

void TimeLongLines(const std::filesystem::path& folder, int rounds, const std::vector<long>& sizes) {
  const std::string playlist = (folder / "tunelark-long.m3u").string();
  const std::string page = (folder / "tunelark-long.html").string();
  std::printf("one entry line, paragraphs, median of %d rounds; text list into the output area:\n", rounds);
  for (bool longArtist : {false, true})
    for (long mebibytes : sizes) {
      GenerateLongLine(playlist, mebibytes, longArtist);
      const double megabytes = static_cast<double>(std::filesystem::file_size(playlist)) / 1e6;
      std::vector<double> times, listTimes;
      for (int round = 0; round < rounds; ++round) {
        std::int32_t count;
        times.push_back(TimeConversion(playlist, page, 0, count));
        listTimes.push_back(TimeTextList(playlist));
      }
      const double convert = Median(times), list = Median(listTimes);
      std::printf("%5ld MiB %s: page %7.0f MB/s %7.2f s, peak %7.1f MB; text list %7.2f s (%.2f x), peak %7.1f MB\n",
                  mebibytes, longArtist ? "artist" : "title ", megabytes / convert, convert,
                  ConversionPeakKiB(playlist, page, 0) / 1024.0, list, list / convert,
                  RunThisProgram({"--list", playlist}) / 1024.0);
      std::fflush(stdout);
    }
  std::filesystem::remove(playlist);
  std::filesystem::remove(page);
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--convert") == 0) {
    SetLayout(std::atoi(argv[2]));
    WritePage(argv[3], argv[4]);
    std::printf("%ld\n", PeakMemoryKiB());
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--list") == 0) {
    TimeTextList(argv[2]);
    std::printf("%ld\n", PeakMemoryKiB());
    return 0;
  }

  if (argc == 5 && std::strcmp(argv[1], "--entries") == 0 && std::strcmp(argv[3], "--write-playlist") == 0) {
    GeneratePlaylist(argv[4], std::atol(argv[2]));
    return 0;
  }

  long entries = 1000000;
  int rounds = 7;
  bool memoryOnly = false, longLines = false;
  std::vector<long> sizes = {1, 16, 128};
  std::filesystem::path folder = std::filesystem::temp_directory_path();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--entries" && i + 1 < argc) entries = std::atol(argv[++i]);
    else if (arg == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--folder" && i + 1 < argc) folder = argv[++i];
    else if (arg == "--memory-only") memoryOnly = true;
    else if (arg == "--long-lines") longLines = true;
    else if (arg == "--sizes" && i + 1 < argc) {
      sizes.clear();
      std::istringstream list(argv[++i]);
      for (std::string size; std::getline(list, size, ',');) sizes.push_back(std::atol(size.c_str()));
    }
    else {
      std::fprintf(stderr, "usage: %s [--entries N] [--rounds N] [--folder DIR] [--memory-only | --long-lines [--sizes N,N...]]\n",
                   argv[0]);
      return 2;
    }
  }
  if (longLines) {
    TimeLongLines(folder, rounds, sizes);
    return 0;
  }
  std::string playlist = (folder / "tunelark-bench.m3u").string();
  std::string page = (folder / "tunelark-bench.html").string();
  std::string copy = (folder / "tunelark-bench-copy.html").string();

  GeneratePlaylist(playlist, entries);
  double megabytes = static_cast<double>(std::filesystem::file_size(playlist)) / 1e6;
  std::printf("playlist: %ld entries, %.1f MB\n", entries, megabytes);

  if (!memoryOnly) {
    // The page bytes each layout writes, for the write half of its ceiling.
    std::vector<std::string> pages(3);
    std::vector<std::int32_t> counts(3);
    for (int layout = 0; layout < 3; ++layout) {
      TimeConversion(playlist, page, layout, counts[layout]);
      pages[layout] = ReadWhole(page);
    }
    long lines = 0;
    std::vector<double> read[3], write[3], convert[3];
    for (int round = 0; round < rounds; ++round)
      for (int layout = 0; layout < 3; ++layout) {
        read[layout].push_back(TimeReadScan(playlist, lines));
        std::int32_t count;
        convert[layout].push_back(TimeConversion(playlist, page, layout, count));
        if (count != counts[layout]) {
          std::fprintf(stderr, "the %s page changed between rounds\n", Layouts[layout].name);
          return 1;
        }
        write[layout].push_back(TimeWrite(copy, pages[layout]));
      }
    std::printf("medians of %d interleaved rounds; read+scan (%ld lines) and write in ms, ceiling and\n"
                "conversion in MB/s of playlist read:\n", rounds, lines);
    std::printf("%-10s  %7s  %7s  %7s  %7s  %7s  %s\n", "layout", "page MB", "read ms", "write ms", "ceiling",
                "convert", "share");
    for (int layout = 0; layout < 3; ++layout) {
      double r = Median(read[layout]), w = Median(write[layout]), c = Median(convert[layout]);
      std::printf("%-10s  %7.1f  %7.1f  %8.1f  %7.0f  %7.0f  %4.0f %%  (%d added)\n", Layouts[layout].name,
                  static_cast<double>(pages[layout].size()) / 1e6, 1000 * r, 1000 * w,
                  megabytes / (r + w), megabytes / c, 100 * (r + w) / c, counts[layout]);
    }
  }

  std::printf("peak memory of one conversion:");
  for (int layout = 0; layout < 3; ++layout)
    std::printf(" %s %.1f MB%s", Layouts[layout].name, ConversionPeakKiB(playlist, page, layout) / 1024.0,
                layout < 2 ? "," : "\n");
  std::filesystem::remove(playlist);
  std::filesystem::remove(page);
  std::filesystem::remove(copy);
  return 0;
}
