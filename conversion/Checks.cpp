#include "conversion/Checks.h"

#include <string_view>

#include "conversion/PlaylistKinds.h"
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

using TFocus = void (TCheckFields::*)();

bool Refuse(TCheckFields& fields, TCheckBoxes& boxes, bool showMessages,
            std::string_view message, TFocus focus) {
  if (showMessages)
    boxes.ShowErrorDialog(std::string(message));
  (fields.*focus)();
  return false;
}

// The header must be the whole first line, read by the same line rules as
// the rest of the playlist, so that what passes here also converts. Only as
// much of the line is read as it takes to tell: a first line of a gigabyte is
// refused after its eighth character. A UTF-8 byte-order mark before it is
// no part of the line.
bool HasPlaylistHeader(const std::string& path) { return FirstLineIs(path, PlaylistHeader); }

}  // namespace

bool CanCreate(TCheckFields& fields, TCheckBoxes& boxes, bool showMessages, bool needDest) {
  const std::string source = fields.SourceText();
  if (source.empty())
    return Refuse(fields, boxes, showMessages, NoSourceMsg, &TCheckFields::FocusSource);
  if (!FileExists(source))
    return Refuse(fields, boxes, showMessages, NoSuchSourceMsg, &TCheckFields::FocusSource);

  const std::string dest = needDest ? fields.DestText() : std::string();
  if (needDest && dest.empty())
    return Refuse(fields, boxes, showMessages, NoDestMsg, &TCheckFields::FocusDest);

  if (!IsPlaylistName(source))
    return Refuse(fields, boxes, showMessages, NotPlaylistMsg, &TCheckFields::FocusSource);

  if (needDest) {
    const std::string destExt = AsciiUpper(ExtractFileExt(dest));
    if (destExt != ".HTM" && destExt != ".HTML")
      return Refuse(fields, boxes, showMessages, NotPageMsg, &TCheckFields::FocusDest);

    // The question is the user's only chance to keep the old page, so it is
    // asked even when error messages are not wanted.
    if (!Settings.Overwrite && FileExists(dest) &&
        !boxes.AskWarning(std::string(OverwriteQuestion))) {
      fields.FocusDest();
      return false;
    }
  }

  const TPlaylistKind kind = PlaylistKindOf(source);
  if (kind == TPlaylistKind::M3u ? !HasPlaylistHeader(source) : !HasPlaylistStart(kind, source))
    return Refuse(fields, boxes, showMessages, InvalidPlaylistMsg, &TCheckFields::FocusSource);
  return true;
}
