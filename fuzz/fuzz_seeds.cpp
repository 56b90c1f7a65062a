// Writes the seed corpora of the fuzz targets from the test fixtures:
//   fuzz_seeds <folder of the test data> <corpus folder>
// makes <corpus folder>/page, /duration and /settings.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzReport.h"
#include "PageInput.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

struct TVariant {
  std::string_view name;
  std::function<void()> apply;
};

// Option sets worth starting from: each layout, lists in a table,
// formats beyond the tag lists with the filter on, and no markup at all.
const std::vector<TVariant> Variants = {
    {"paragraphs", [] { Settings.StyleSheet.Assign("style.css"); }},
    {"lists", [] { SetPageLayout(Settings, TPageLayout::Lists); Settings.IncludeType = 1; }},
    {"table", [] { SetPageLayout(Settings, TPageLayout::Table); Settings.PageTitle.Assign("My songs"); }},
    {"both", [] { SetPageLayout(Settings, TPageLayout::ListsInTable); Settings.Fullpage = 0; }},
    {"odd", [] {
       Settings.IncludeType = 2;
       Settings.ExcludeMP3 = 1;
       Settings.ExcludeAllElse = 0xFF;
       Settings.ArtistFormat = 11;
       Settings.TitleFormat = -1;
       Settings.LengthFormat = 5;
       Settings.TypeFormat = 0x7FFFFFFF;
     }},
    {"plain", [] {
       Settings.ArtistFormat = 0;
       Settings.TitleFormat = -1;
       Settings.LengthFormat = 0;
       Settings.TypeFormat = -5;
     }},
};

// Songs about as long as the reader's and the writer's buffers (256 KiB),
// written with repetitions: a song of "<" that takes the page buffer to
// within a few bytes of its end, a path line and a plain title longer than
// the reader's buffer, a long artist twice in two spellings, and titles
// long enough to be passed on in parts: one with a lone CR, one cut by a
// Ctrl-Z in a song that the filter may leave out, one at the end of the file.
const std::vector<std::pair<std::string, std::string>> LongPlaylists = {
    {"fills-page-buffer",
     "#EXTM3U\r\n#EXTINF:-1," + Repeat("<", 20) + " - " + Repeat("<", 65509) + "\r\nx\r\n"},
    {"crosses-read-buffer",
     "#EXTM3U\r\nC:\\Music\\" + Repeat("Long - Path ", 25000) + ".mp3\r\n#EXTINF:245,Queen - " +
         Repeat("Plain title ", 21846) + "\r\nC:\\x.MP3\r\n#EXTINF:1,Queen - Short\r\nC:\\y.wav\r\n"},
    {"long-artist",
     "#EXTM3U\r\n#EXTINF:3,A" + Repeat("<b>", 23000) + " - One\r\nC:\\x.<p>\r\n#EXTINF:4,a" +
         Repeat("<B>", 23000) + " - " + Repeat("&<>", 30000) + "\r\nC:\\y.Mp3\r\n"},
    {"streamed-titles",
     "#EXTM3U\r\n#EXTINF:5,Queen - Short\r\nC:\\a.wav\r\n#EXTINF:300,queen - " + Repeat("Title & more ", 30000) +
         "\r&\r\nC:\\b.mp3\r\n#EXTINF:301,Video - " + Repeat("Video ", 70000) +
         "\x1A" "gone\r\nC:\\v.mp3\r\n#EXTINF:2,Video - After\r\nC:\\c.avi\r\n#EXTINF:9,End - " +
         Repeat("end ", 40000)},
    // Alone, its last two bytes make the failing run fail about 300,000
    // bytes into the page: in the part of the long title that ends at its
    // Ctrl-Z, past the reader's first buffer.
    {"fails-after-ctrl-z",
     "#EXTM3U\r\n#EXTINF:245,Queen - One\r\nC:\\x.mp3\r\n#EXTINF:300,Queen - " + Repeat("x", 400000) +
         "\x1A" + Repeat("rest ", 50000) + "\r\nC:\\y.mp3\r\n#EXTINF:5,ABBA - Waterloo\r\nC:\\w.mp3\r\n\xE8\xBF"},
};

// Durations in each of the forms the reader takes, and a few it refuses.
const std::vector<std::string_view> Durations = {
    "245", "-1", "$FF", "0x7FFFFFFF", "-2147483648", "  +12", "X1f", "-$80000000", "200 ", "",
};

// Line forms the fixtures lack: CR LF and lone CR breaks, a path without an
// extension, a comment line, an info line without an artist, a Ctrl-Z.
constexpr std::string_view EdgePlaylist =
    "#EXTM3U\r\n#EXTINF:$FF,X - Y\r\nC:\\My.Music\\Song\r\n#EXTGRP:Rock\rlone\n"
    "#EXTINF:-1,Queen - Bicycle Race\nC:\\Music\\Queen - Bicycle Race.MP3\n"
    "D:\\A - B.wav\n#EXTINF:12,Only A Title\nx.avi\n\x1A after the end\n";

// The record of a variant. Its alignment bytes, which mean nothing to the
// program, tell the page fuzzer where its failing run fails: at share
// 65536ths of the page, spread over the variants.
std::string Record(const fs::path& scratch, const TVariant& variant, unsigned share) {
  ApplyDefaults();
  variant.apply();
  Settings.Alignment = {static_cast<std::uint8_t>(share), static_cast<std::uint8_t>(share >> 8)};
  const std::string path = (scratch / "record.dat").string();
  SaveSettings("C:\\Music\\list.m3u", "C:\\Music\\list.htm", path);
  return ReadBytes(path);
}

// The text between "#EXTINF:" and the first comma of each info line.
std::vector<std::string> DurationsIn(const std::string& playlist) {
  std::vector<std::string> found;
  constexpr std::string_view Mark = "#EXTINF:";
  for (std::size_t at = playlist.find(Mark); at != std::string::npos; at = playlist.find(Mark, at + 1)) {
    const std::size_t start = at + Mark.size();
    const std::size_t comma = playlist.find(',', start);
    if (comma != std::string::npos) found.push_back(playlist.substr(start, comma - start));
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <test data folder> <corpus folder>\n", argv[0]);
    return 2;
  }
  const fs::path data = argv[1];
  const fs::path out = argv[2];
  for (const char* target : {"page", "duration", "settings", "pls", "xspf", "formats"})
    fs::create_directories(out / target);

  std::vector<std::string> records;
  for (const TVariant& variant : Variants) {
    const auto share = static_cast<unsigned>((2 * records.size() + 1) * 65536 / (2 * Variants.size()));
    records.push_back(Record(out, variant, share));
    WriteBytes((out / "settings" / variant.name).string(), records.back());
  }
  fs::remove(out / "record.dat");
  WriteBytes((out / "settings" / "short").string(), records.front().substr(0, 526));

  int durationCount = 0;
  for (std::string_view duration : Durations)
    WriteBytes((out / "duration" / ("rule-" + std::to_string(durationCount++))).string(), duration);

  // The page inputs: each playlist alone and after each record.
  std::vector<std::pair<std::string, std::string>> plain = {{"edges", std::string(EdgePlaylist)}};
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data))
    if (entry.is_regular_file() && entry.path().extension() == ".m3u")
      plain.emplace_back(entry.path().stem().string(), ReadBytes(entry.path().string()));
  std::vector<std::pair<std::string, std::string>> playlists = LongPlaylists;
  for (const auto& [stem, playlist] : plain) {
    playlists.emplace_back(stem, Literal(playlist));
    for (const std::string& duration : DurationsIn(playlist))
      WriteBytes((out / "duration" / ("fixture-" + std::to_string(durationCount++))).string(), duration);
  }

  // The PLS target takes a playlist after its header line; the XSPF target
  // the whole file. The differential one makes its own playlists from any
  // bytes: those of the fixtures will do.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = ReadBytes(entry.path().string());
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() == ".pls")
      WriteBytes((out / "pls" / name).string(), bytes.substr(std::min(bytes.size(), bytes.find('\n') + 1)));
    if (entry.path().extension() == ".xspf") WriteBytes((out / "xspf" / name).string(), bytes);
    if (entry.path().extension() == ".xspf" || entry.path().extension() == ".m3u")
      WriteBytes((out / "formats" / (name + entry.path().extension().string())).string(), bytes);
  }

  for (const auto& [stem, input] : playlists) {
    WriteBytes((out / "page" / stem).string(), input);
    for (std::size_t i = 0; i < Variants.size(); ++i)
      WriteBytes((out / "page" / (stem + "-" + std::string(Variants[i].name))).string(), records[i] + input);
  }
  return 0;
}
