/*
 * Pulls XML events from one reader and turns each track into one playlist entry. ReadEntry tracks
 * the nesting depth and gathers the text of four fields until a track closes, then MakeEntry
 * cleans those texts and builds the entry. Depth, flags and texts are members, so the next call
 * resumes right after the last closed track. HasXspfRoot uses a reader of its own and goes no
 * further than the first element.
 */
#include "conversion/XspfReader.h"

#include "conversion/FileUri.h"
#include "platform/FileError.h"

namespace {

// In the order of TField: ReadEntry casts an index into this array to a TField.
constexpr std::string_view FieldNames[] = {"title", "creator", "location", "duration"};

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without the blanks and line breaks around it; a line break
// within it becomes a blank, as it would be in a line of a playlist.
std::string CleanText(std::string_view text) {
  while (!text.empty() && IsXmlBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsXmlBlank(text.back())) text.remove_suffix(1);
  std::string clean;
  clean.reserve(text.size());
  // CR is dropped and LF becomes the blank, so CR LF within a text gives one blank, not two.
  for (char c : text) {
    if (c == '\n')
      clean += ' ';
    else if (c != '\r')
      clean += c;
  }
  return clean;
}

// Milliseconds as whole seconds, -1 for a negative number.
std::int32_t DurationSeconds(const std::string& text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && (text[0] == '-' || text[0] == '+') && text[i++] == '-';
  const std::size_t digits = text.size() - i;
  std::uint64_t value = 0;
  // Eighteen digits at most keep value within 64 bits; an empty text or a lone sign has none and
  // is refused.
  bool valid = digits > 0 && digits <= 18;
  for (; valid && i < text.size(); ++i) {
    valid = text[i] >= '0' && text[i] <= '9';
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  // Comes before the range check, so a negative number of up to 18 digits gives -1; "215999" goes
  // on to give 215.
  if (valid && negative) return -1;
  if (!valid || value / 1000 > 0x7FFFFFFF) throw TError("'" + text + "' is not a valid integer value", true);
  return static_cast<std::int32_t>(value / 1000);
}

bool IsRoot(std::string_view ns, std::string_view name) {
  return name == "playlist" && (ns.empty() || ns == XspfNamespace);
}

}  // namespace

TXspfReader::TXspfReader(const std::string& path) { xml.Open(path); }

bool HasXspfRoot(const std::string& path) {
  TXmlReader xml;
  xml.Open(path);
  for (;;) {
    TXmlEvent event;
    // Open stays outside the try, so its errors reach the caller instead of counting as a missing
    // root.
    try {
      event = xml.Next();
    } catch (const TXmlDoctypeError&) {
      throw;  // worth its own message
    } catch (const TError&) {
      return false;
    }
    if (event == TXmlEvent::Done) return false;
    if (event == TXmlEvent::Start) return IsRoot(xml.Namespace(), xml.Name());
  }
}

bool TXspfReader::ReadEntry(TEntryView& entry) {
  for (;;) {
    switch (xml.Next()) {
      case TXmlEvent::Done:
        return false;
      case TXmlEvent::Start: {
        ++depth;
        const std::string_view ns = xml.Namespace(), name = xml.Name();
        if (depth == 1) {
          inRoot = IsRoot(ns, name);
          rootNamespace.assign(ns);
        } else if (depth == 2) {
          inTrackList = inRoot && ns == rootNamespace && name == "trackList";
        } else if (depth == 3) {
          inTrack = inTrackList && ns == rootNamespace && name == "track";
          if (inTrack)
            for (int i = 0; i < FieldCount; ++i) {
              texts[i].clear();
              has[i] = false;
            }
        } else if (depth == 4 && inTrack && ns == rootNamespace) {
          // A field already closed in this track is not matched again, even if its text was empty.
          field = NoField;
          for (int i = 0; i < FieldCount; ++i)
            if (name == FieldNames[i] && !has[i]) field = static_cast<TField>(i);
          // The first of several is the one taken.
          if (field != NoField) texts[field].clear();
        }
        break;
      }
      case TXmlEvent::Text:
        // Text of elements nested within a field is deeper than 4 and left out.
        if (depth == 4 && field != NoField) texts[field].append(xml.Text());
        break;
      case TXmlEvent::End:
        if (depth == 4 && field != NoField) {
          has[field] = true;
          field = NoField;
        }
        --depth;
        // Depth is already lowered here: 2 means that a child of the track list has just closed.
        if (depth == 2 && inTrack) {
          inTrack = false;
          MakeEntry(entry);
          return true;
        }
        if (depth == 1) inTrackList = false;
        break;
    }
  }
}

void TXspfReader::MakeEntry(TEntryView& entry) {
  const std::string title = CleanText(texts[Title]), creator = CleanText(texts[Creator]);
  const std::string path = LocationPath(CleanText(texts[Location]));
  // A missing duration gives -1, but one that is present and empty raises the error of
  // DurationSeconds.
  const std::int32_t seconds = has[Duration] ? DurationSeconds(CleanText(texts[Duration])) : -1;
  if (!title.empty())
    entryTexts.FromInfo(creator.empty() ? title : creator + " - " + title, seconds, path, entry);
  else if (!creator.empty())
    entryTexts.FromInfo(creator + " - " + std::string(PathTitle(path)), seconds, path, entry);
  else {
    entryTexts.FromPath(path, entry);
    entryTexts.SetLength(seconds, entry);
  }
}
