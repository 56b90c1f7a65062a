#pragma once

// What the PLS, XSPF and differential fuzzers share: a conversion of a
// playlist file to its page and its text list, with the error each raised.
#include <string>
#include <vector>

#include "FuzzReport.h"
#include "conversion/PageWriter.h"
#include "conversion/TextList.h"
#include "platform/FileError.h"

struct TPlaylistRun {
  std::int32_t count = -1;
  std::string error;
  std::string page;
  std::vector<std::string> lines;
  std::string listError;
};

inline TPlaylistRun ConvertPlaylist(const std::string& playlist, const std::string& page) {
  TPlaylistRun run;
  try {
    run.count = WritePage(playlist, page, 1700000000);
  } catch (const TError& raised) {
    run.error = raised.what();
  }
  run.page = ReadBytes(page);
  try {
    ListPlaylist(playlist, [&](const std::string& line) {
      run.lines.push_back(line);
      return true;
    });
  } catch (const TError& raised) {
    run.listError = raised.what();
  }
  if (PlaylistIn.IsOpen() || PageOut.IsOpen()) Fail("a file was left open");
  // The page and the list read the same entries and stop at the same fault.
  if (run.error != run.listError) Fail("the page and the text list ended differently", Shown(run.error + " / " + run.listError));
  if (run.error.empty() && static_cast<std::size_t>(run.count) != run.lines.size())
    Fail("the page counted other songs than the text list listed");
  // Markup from the playlist is escaped: only the page's own end ends so,
  // that of a complete page or of a fragment.
  const bool credited = run.page.ends_with("</body>\r\n</html>") ||
                        run.page.ends_with("</a> (freeware) by Brannoch\r\n");
  if (credited != run.error.empty()) Fail("the page's end does not tell whether the conversion failed");
  return run;
}
