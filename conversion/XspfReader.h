#pragma once

#include <string>

#include "conversion/PlaylistKinds.h"
#include "platform/XmlReader.h"

// An XSPF playlist: each <track> of the <trackList> of its root <playlist>,
// in the XSPF namespace or none, as the M3U entry it is equivalent to:
// - <creator> and <title> give "creator - title"; a title alone is the
//   whole text; a creator alone goes with the title the location's file
//   name gives; neither takes artist and title from that file name;
// - <duration> in milliseconds gives whole seconds, rounded down; missing
//   or negative, the length is unknown;
// - the first <location> gives the path (LocationPath) and the file type.
// Texts are taken without the blanks and line breaks around them, a line
// break within one as a blank. Elements of other namespaces, <extension>,
// <meta>, <link> and the playlist's own title and creator are no songs.
class TXspfReader final : public TEntrySource {
public:
  explicit TXspfReader(const std::string& path);
  bool ReadEntry(TEntryView& entry) override;

private:
  enum TField { Title, Creator, Location, Duration, FieldCount, NoField = FieldCount };
  void MakeEntry(TEntryView& entry);
  TXmlReader xml;
  int depth = 0;
  std::string rootNamespace;
  bool inRoot = false, inTrackList = false, inTrack = false;
  TField field = NoField;
  std::string texts[FieldCount];
  bool has[FieldCount] = {};
  TEntryTexts entryTexts;
};

// The namespace of XSPF playlists.
inline constexpr std::string_view XspfNamespace = "http://xspf.org/ns/0/";

// Whether the root element of the XML file at path is an XSPF "playlist".
// A file that is not well-formed before it has none; a document type
// declared before it raises its error.
bool HasXspfRoot(const std::string& path);
