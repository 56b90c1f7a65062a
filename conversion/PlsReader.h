#pragma once

#include <string>

#include "conversion/PlaylistKinds.h"

// A PLS playlist: "[playlist]", then "FileN=", "TitleN=", "LengthN=" (and
// "ArtistN=") lines, keys in any letter case. Reads PlaylistIn, its header
// line already read, one line at a time.
//
// An entry is a run of lines of one number N, in the order of the file; it
// ends where a line of another number begins, or a key it already has comes
// again: lines of an entry that are not together give a song each, and
// nothing is merged from far away, so the file is read in the same memory
// however long it is.
class TPlsReader final : public TEntrySource {
public:
  bool ReadEntry(TEntryView& entry) override;

private:
  struct TFields {
    std::string Number;  // the key's digits, without leading zeros
    std::string File, Title, Artist, Length;
    bool HasFile = false, HasTitle = false, HasArtist = false, HasLength = false;
    bool Any = false;
  };
  void MakeEntry(TEntryView& entry);
  TFields fields;
  TEntryTexts texts;
  bool inPlaylist = true;
};

// Whether the first line of the file at path, after a byte-order mark, is
// "[playlist]" in any letter case.
bool HasPlsHeader(const std::string& path);
