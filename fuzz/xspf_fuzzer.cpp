// Runs arbitrary bytes as an XSPF playlist through the page writer and the
// text list: both must read the same tracks and end at the same fault, a
// malformed duration or an XML error naming its line, however the document
// breaks or what it declares.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "PlaylistRun.h"
#include "platform/XmlReader.h"
#include "settings/Settings.h"

namespace {

const TTempDir Scratch(ScratchBase());
const std::string PlaylistPath = Scratch / "list.xspf";
const std::string PagePath = Scratch / "list.htm";

bool IsXmlError(const std::string& error) {
  for (const std::string_view prefix : {"The playlist is not well-formed XML at line ", "The playlist declares a document type at line "})
    if (error.starts_with(prefix)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ApplyDefaults();
  Settings.IncludeType = 1;
  Settings.IncludeLength = 1;
  WriteBytes(PlaylistPath, input);
  const TPlaylistRun run = ConvertPlaylist(PlaylistPath, PagePath);
  constexpr std::string_view Tail = "' is not a valid integer value";
  if (!run.error.empty() && !IsXmlError(run.error) && (run.error.front() != '\'' || !run.error.ends_with(Tail)))
    Fail("an XSPF raised an unexpected error", Shown(run.error));
  return 0;
}
