// Runs arbitrary bytes through WritePage. An input of at least a settings
// record's size starts with the record (any flags, both layouts at once,
// formats beyond the tag lists, any texts) and the rest is the playlist;
// a shorter input is a playlist written with the default options. The
// playlist is expanded first (PageInput.h): a few bytes make a long song.
// Each input is converted three times: whole, then failing at a byte that
// the input chooses (the record's alignment bytes, which mean nothing to the
// program, or else the input's last two bytes, as a share of the page), then
// whole again, which must give the first page: a failed run leaves nothing
// behind for the next one. Then once through each other scanning path this
// build and processor have, which must give the same page and count.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzReport.h"
#include "PageInput.h"
#include "conversion/PageWriter.h"
#include "conversion/ScanPath.h"
#include "platform/FileError.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

namespace {

const TTempDir Scratch(ScratchBase());
const std::string RecordPath = Scratch / "tunelark.dat";
const std::string PlaylistPath = Scratch / "list.m3u";
const std::string PagePath = Scratch / "list.htm";

// A fixed moment keeps the credit line the same from run to run.
constexpr std::time_t Moment = 1700000000;

// The failing runs fail as a full disk does on this system.
constexpr int DiskFullCode = 28;
constexpr std::string_view DiskFullError = "I/O error 28";

constexpr std::string_view FragmentEnd = " (freeware) by Brannoch\r\n";
constexpr std::string_view FullPageEnd = " (freeware) by Brannoch\r\n</body>\r\n</html>";

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool HasAny(std::string_view text, std::string_view chars) {
  return text.find_first_of(chars) != std::string_view::npos;
}

// Every line break of the page is CR LF. Playlist lines never bring a CR, LF
// or Ctrl-Z along, so only a settings text can.
void CheckLineBreaks(std::string_view page) {
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (page[i] == '\n' && (i == 0 || page[i - 1] != '\r'))
      Fail("a line feed without a carriage return", Shown(page));
    if (page[i] == '\r' && (i + 1 == page.size() || page[i + 1] != '\n'))
      Fail("a carriage return without a line feed", Shown(page));
  }
}

// What one conversion gave: its count, the error it raised, the page.
struct TRun {
  std::int32_t count = -1;
  std::string error;
  std::string page;
  bool operator==(const TRun&) const = default;
};

TRun Convert(std::uint64_t sizeLimit = TTextWriter::NoSizeLimit) {
  TRun run;
  PageOut.LimitSize(sizeLimit, DiskFullCode);
  try {
    run.count = WritePage(PlaylistPath, PagePath, Moment);
  } catch (const TError& raised) {
    run.error = raised.what();
  }
  PageOut.LimitSize(TTextWriter::NoSizeLimit, DiskFullCode);
  run.page = ReadBytes(PagePath);
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  unsigned share = 0;  // of the page, in 65536ths, written before the failure
  auto byteAt = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(input[i])); };
  if (input.size() >= SettingsFileSize) {
    WriteBytes(RecordPath, input.substr(0, SettingsFileSize));
    LoadSettings(RecordPath);
    share = Settings.Alignment[0] | Settings.Alignment[1] << 8;
    input.remove_prefix(SettingsFileSize);
  } else {
    ApplyDefaults();
    if (input.size() >= 2) share = byteAt(input.size() - 2) | byteAt(input.size() - 1) << 8;
  }
  const std::string playlist = ExpandPlaylist(input);
  WriteBytes(PlaylistPath, playlist);

  const TRun first = Convert();
  const TRun failed = Convert(first.page.size() * share / 65536);
  if (failed.error.empty() || (failed.error != first.error && failed.error != DiskFullError))
    Fail("a conversion cut short by a full disk did not say so", Shown(failed.error));
  if (std::string_view(first.page).substr(0, failed.page.size()) != failed.page)
    Fail("a failed conversion left bytes that the whole page does not begin with", Shown(failed.page));
  if (Convert() != first) Fail("a conversion after a failed one gave another page or count");
  const TScanPath chosen = CurrentScanPath();
  for (TScanPath path : ScanPaths()) {
    if (path == chosen) continue;
    SetScanPath(path);
    const TRun other = Convert();
    SetScanPath(chosen);
    if (other != first)
      Fail("the scanning paths gave other pages or counts", std::string(ScanPathName(path)) + " against " +
                                                               std::string(ScanPathName(chosen)) + ":\n" +
                                                               Shown(other.page) + "\n" + Shown(first.page));
  }

  const std::int32_t count = first.count;
  const std::string& error = first.error;
  const std::string& page = first.page;
  if (!error.empty()) {
    // The one error a playlist can cause is a malformed duration. what() is a
    // C string, so a NUL byte in the duration text cuts the message short.
    constexpr std::string_view Tail = "' is not a valid integer value";
    const bool whole = EndsWith(error, Tail);
    if (error.front() != '\'' || (!whole && playlist.find('\0') == std::string::npos))
      Fail("WritePage raised an unexpected error", Shown(error));
    if (HasAny(error.substr(1, whole ? error.size() - 1 - Tail.size() : std::string::npos), "\r\n\x1A"))
      Fail("a duration text kept a line break or end-of-file mark", Shown(error));
    return 0;
  }
  if (count != AddedCount || count < 0) Fail("WritePage returned another count than AddedCount");

  constexpr std::string_view Special = "\r\n\x1A<";
  const bool settingsTextsPlain =
      !HasAny(Settings.PageTitle.View(), Special) && !HasAny(Settings.StyleSheet.View(), Special);
  if (settingsTextsPlain) {
    CheckLineBreaks(page);
    if (HasAny(page, "\x1A")) Fail("an end-of-file mark reached the page", Shown(page));
  }

  if (!EndsWith(page, Settings.Fullpage ? FullPageEnd : FragmentEnd))
    Fail("the page does not end with its credit line and frame", Shown(page));

  // Where neither the playlist nor the settings bring markup of their own,
  // the page's markup counts the songs written.
  if (settingsTextsPlain && !HasAny(playlist, "<")) {
    const auto songs = static_cast<std::size_t>(count);
    // Lists in a table open each song as a list item, but still give it its
    // length and type cells.
    const TPageLayout layout = PageLayout(Settings);
    const bool cells = layout == TPageLayout::Table || layout == TPageLayout::ListsInTable;
    const bool items = layout == TPageLayout::Lists || layout == TPageLayout::ListsInTable;
    if (cells && Count(page, "<td class=\"length") != songs)
      Fail("the table has another number of length cells than songs written", Shown(page));
    if (layout == TPageLayout::Table && Count(page, "<td class=\"title") != songs)
      Fail("the table has another number of title cells than songs written", Shown(page));
    if (items && Count(page, "<li><p>") != songs)
      Fail("the lists have another number of items than songs written", Shown(page));
  }
  return 0;
}
