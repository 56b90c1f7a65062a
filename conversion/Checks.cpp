#include "conversion/Checks.h"

#include <string_view>

#include "conversion/Reader.h"
#include "platform/FileQueries.h"
#include "platform/TextReader.h"
#include "platform/Paths.h"
#include "settings/Settings.h"

namespace {

constexpr std::string_view PlaylistHeader = "#EXTM3U";

constexpr std::string_view NoSourceMsg = "No source file specified.";
constexpr std::string_view NoSuchSourceMsg =
    "The source file you specified does not exist.";
constexpr std::string_view NoDestMsg = "No destination filename specified.";
constexpr std::string_view NotPlaylistMsg = "Source file is not an m3u file.";
constexpr std::string_view NotPageMsg =
    "Destination filename must be in *.htm or *.html format.";
constexpr std::string_view OverwriteQuestion =
    "The destination file already exists. Overwrite?";
constexpr std::string_view InvalidPlaylistMsg = "Invalid playlist.";

using TFocus = void (TCheckHost::*)();

bool Refuse(TCheckHost& host, bool showMessages, std::string_view message,
            TFocus focus) {
  if (showMessages)
    host.ShowError(std::string(message));
  (host.*focus)();
  return false;
}

// The header must be the whole first line, read by the same line rules as
// the rest of the playlist, so that what passes here also converts. Only as
// much of the line is read as it takes to tell: a first line of a gigabyte is
// refused after its eighth character. A UTF-8 byte-order mark before it is
// no part of the line.
bool HasPlaylistHeader(const std::string& path) { return FirstLineIs(path, PlaylistHeader); }

}  // namespace

bool CanCreate(TCheckHost& host, bool showMessages, bool needDest) {
  const std::string source = host.SourceText();
  if (source.empty())
    return Refuse(host, showMessages, NoSourceMsg, &TCheckHost::FocusSource);
  if (!FileExists(source))
    return Refuse(host, showMessages, NoSuchSourceMsg, &TCheckHost::FocusSource);

  const std::string dest = needDest ? host.DestText() : std::string();
  if (needDest && dest.empty())
    return Refuse(host, showMessages, NoDestMsg, &TCheckHost::FocusDest);

  if (AsciiUpper(ExtractFileExt(source)) != ".M3U" && !HasUtf8PlaylistName(source))
    return Refuse(host, showMessages, NotPlaylistMsg, &TCheckHost::FocusSource);

  if (needDest) {
    const std::string destExt = AsciiUpper(ExtractFileExt(dest));
    if (destExt != ".HTM" && destExt != ".HTML")
      return Refuse(host, showMessages, NotPageMsg, &TCheckHost::FocusDest);

    // The question is the user's only chance to keep the old page, so it is
    // asked even when error messages are not wanted.
    if (!Settings.Overwrite && FileExists(dest) &&
        !host.AskWarning(std::string(OverwriteQuestion))) {
      host.FocusDest();
      return false;
    }
  }

  if (!HasPlaylistHeader(source))
    return Refuse(host, showMessages, InvalidPlaylistMsg, &TCheckHost::FocusSource);
  return true;
}
