// The differential target: each input describes songs (creator, title,
// length, path), from which a PLS, an XSPF and their extended M3U equivalent
// are written. All three must give the same page (apart from the playlist's
// name in the title and the charset line, which a PLS has not) and the same
// count and text list.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "PlaylistRun.h"
#include "conversion/PlaylistKinds.h"
#include "settings/Settings.h"

namespace {

const TTempDir Scratch(ScratchBase());

// Takes bytes from the input as it goes; zeros once it has run out.
class TBytes {
public:
  explicit TBytes(std::string_view input) : rest(input) {}
  bool Empty() const { return rest.empty(); }
  unsigned Byte() {
    if (rest.empty()) return 0;
    const auto byte = static_cast<unsigned char>(rest.front());
    rest.remove_prefix(1);
    return byte;
  }
  // A text of printable ASCII up to a NUL byte, without the blanks around
  // it (an XSPF text has none) and without "#", so that no path line can
  // become an info line.
  std::string Text() {
    std::string text;
    while (!rest.empty() && text.size() < 64) {
      const unsigned byte = Byte();
      if (byte == 0) break;
      const char c = static_cast<char>(32 + byte % 95);
      text += c == '#' ? '_' : c;
    }
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

private:
  std::string_view rest;
};

std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '&') escaped += "&amp;";
    else if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else escaped += c;
  }
  return escaped;
}

std::string Replaced(std::string text, std::string_view what, std::string_view with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TBytes bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  ApplyDefaults();
  const unsigned options = bytes.Byte();
  Settings.IncludeType = options & 1;
  Settings.IncludeLength = options >> 1 & 1;
  Settings.Fullpage = options >> 2 & 1;
  Settings.UseList = options >> 3 & 1;
  Settings.UseTable = options >> 4 & 1;

  std::string m3u = "#EXTM3U\r\n", pls = "[playlist]\r\n",
              xspf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist xmlns=\"http://xspf.org/ns/0/\"><trackList>\n";
  for (int n = 1; !bytes.Empty() && n <= 200; ++n) {
    const unsigned shape = bytes.Byte();
    const std::string creator = shape & 1 ? bytes.Text() : "";
    const std::string title = shape & 2 ? bytes.Text() : "";
    std::string path = shape & 4 ? bytes.Text() : "";
    // Only a "file:" location is taken apart; every other stays.
    if (path.size() >= 5 && (path[4] == ':' || path[4] == '|')) path.insert(0, "x");
    const bool timed = shape & 8;
    const unsigned seconds = bytes.Byte() * 256 + bytes.Byte();
    const unsigned millis = bytes.Byte() * 4 % 1000;
    const std::string number = std::to_string(n);

    std::string text;  // the info line's text; none for a path alone
    if (!title.empty())
      text = creator.empty() ? title : creator + " - " + title;
    else if (!creator.empty())
      text = creator + " - " + std::string(PathTitle(path));
    xspf += "<track>";
    if (!creator.empty()) xspf += "<creator>" + XmlEscaped(creator) + "</creator>";
    if (!title.empty()) xspf += "<title>" + XmlEscaped(title) + "</title>";
    xspf += "<location>" + XmlEscaped(path) + "</location>";
    if (text.empty()) {
      m3u += path + "\r\n";
      pls += "File" + number + "=" + path + "\r\n";
    } else {
      const std::string length = timed ? std::to_string(seconds) : "-1";
      m3u += "#EXTINF:" + length + "," + text + "\r\n" + path + "\r\n";
      if (shape & 16 && !creator.empty() && !title.empty())
        pls += "Title" + number + "=" + title + "\nArtist" + number + "=" + creator + "\n";
      else
        pls += "title" + number + "=" + text + "\n";
      if (!path.empty()) pls += "FILE" + number + "=" + path + "\r\n";
      if (timed) {
        pls += "Length" + number + "=" + length + "\r\n";
        xspf += "<duration>" + std::to_string(seconds * 1000ull + millis) + "</duration>";
      }
    }
    xspf += "</track>\n";
  }
  xspf += "</trackList></playlist>\n";

  WriteBytes(Scratch / "list.m3u8", m3u);
  WriteBytes(Scratch / "list.pls", pls);
  WriteBytes(Scratch / "list.xspf", xspf);
  const TPlaylistRun m3uRun = ConvertPlaylist(Scratch / "list.m3u8", Scratch / "page.htm");
  if (!m3uRun.error.empty()) Fail("the M3U equivalent failed", Shown(m3uRun.error));
  for (const char* name : {"list.pls", "list.xspf"}) {
    TPlaylistRun run = ConvertPlaylist(Scratch / name, Scratch / "page.htm");
    run.page = Replaced(run.page, std::string("from ") + name, "from list.m3u8");
    if (std::string_view(name) == "list.pls" && Settings.Fullpage)
      run.page = Replaced(run.page, "<head>\r\n", "<head>\r\n<meta charset=\"utf-8\">\r\n");
    if (run.error != m3uRun.error) Fail("another error than the M3U equivalent's", Shown(run.error));
    if (run.count != m3uRun.count) Fail("another count than the M3U equivalent's", name);
    if (run.lines != m3uRun.lines) Fail("another text list than the M3U equivalent's", name);
    if (run.page != m3uRun.page) Fail("another page than the M3U equivalent's", Shown(run.page + "\n---\n" + m3uRun.page));
  }
  return 0;
}
