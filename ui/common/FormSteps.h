#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/common/FormView.h"
#include "ui/common/Layout.h"

class TBoxes;

// The extension the same-name rule gives the page.
inline constexpr std::string_view SameNamePageExt = ".HTM";
// The page the same-name rule names for a playlist.
std::string SameNameDest(const std::string& source);

// The playlist a drop brings: exactly one file, which exists, named by its
// path on this machine, taken as the command line takes a path. Several
// files, a folder, a file that is not there or elsewhere bring none.
std::optional<std::string> DroppedPlaylist(std::span<const std::string> paths);

// Whether a drag is taken as it comes over the window, which then shows the
// copy cursor, else the "no" cursor: it brings a playlist (DroppedPlaylist)
// and offers to copy it. A drag that may only move the file is refused: the
// file manager would take the file away.
bool DragTaken(std::span<const std::string> paths, bool offersCopy);

// What the main window does, written once for every front end, over the
// front end's view of the window (TFormView) and its boxes.
class TFormSteps {
public:
  // The window's view and boxes, and the settings file it loads and saves.
  TFormSteps(TFormView& view, TBoxes& boxes, std::string settingsPath);

  // The window's events, as the front end reports them. Each runs its step;
  // an error the step raises ends it and is shown in the error box
  // (RunReported): every step of the window is reported here.
  // The window has been made: loads the settings.
  void Created();
  // The window is being closed: saves the settings.
  void Closing();
  // SourceEdit's text has changed (see TFormView).
  void SourceChanged();
  // A button of the main window was pressed.
  void Clicked(TMainId button);
  // Files were dropped on the window: one playlist becomes the source.
  void Dropped(std::span<const std::string> paths);
  // "Open Page in Browser" was chosen in the output area's context menu.
  void OpenPageChosen();

  // The page "Open Page in Browser" opens, asked as the output area's context
  // menu opens: the last page Create HTML wrote in this run, by its full
  // path, while a file of that name exists; nothing, which disables the
  // entry, before the first page and once the file is gone.
  std::optional<std::string> PageToOpen() const;

  // The steps themselves, raising their errors.
  // Loads the settings file into Settings and, when there is one, its two
  // paths into the fields.
  void FormCreate();
  // Whether the settings file has a place (its folder could be found; the
  // file itself need not exist yet): without one, FormCreate says so.
  bool HasSettingsPlace() const { return !SettingsFile.empty(); }
  // Saves Settings with the two paths.
  void FormClose();
  // The same-name rule: the destination follows the source.
  void SourceEditChange();
  // Browse for the playlist, starting in the destination's folder.
  void SourceButtonClick();
  // Browse for the page, starting in the source's folder.
  void DestButtonClick();
  // The Create HTML command; true when the page was written.
  bool CreateButtonClick();
  // The options dialog, and what its OK means for the destination.
  void OptionsButtonClick();
  // The Text List command.
  void TextButtonClick();
  // Opens PageToOpen in the browser by its real path, and says so when the
  // system has no program for it.
  void OpenPageItemClick();

  TFormView& View() const { return WindowView; }
  TBoxes& Boxes() const { return WindowBoxes; }

private:
  TFormView& WindowView;
  TBoxes& WindowBoxes;
  const std::string SettingsFile;
  // The full path of the last page written; empty before the first.
  std::string WrittenPage;
};
