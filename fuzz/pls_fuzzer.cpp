// Runs arbitrary bytes as a PLS playlist (after its header line) through
// the page writer and the text list: both must read the same entries and end
// at the same fault, whose message is that of a malformed length.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "PlaylistRun.h"
#include "settings/Settings.h"

namespace {

const TTempDir Scratch(ScratchBase());
const std::string PlaylistPath = Scratch / "list.pls";
const std::string PagePath = Scratch / "list.htm";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ApplyDefaults();
  Settings.IncludeType = 1;
  Settings.IncludeLength = 1;
  WriteBytes(PlaylistPath, "[playlist]\r\n" + std::string(input));
  const TPlaylistRun run = ConvertPlaylist(PlaylistPath, PagePath);
  // what() is a C string: a NUL byte in the length cuts the message short.
  constexpr std::string_view Tail = "' is not a valid integer value";
  if (!run.error.empty() && (run.error.front() != '\'' || (!run.error.ends_with(Tail) && input.find('\0') == input.npos)))
    Fail("a PLS raised another error than a malformed length", Shown(run.error));
  return 0;
}
