#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "conversion/Checks.h"
#include "ui/common/Layout.h"
#include "ui/common/MemoLines.h"

// One entry of a browse dialog's list of file types: its name and patterns.
struct TFileFilter {
  std::string_view Name;
  std::span<const std::string_view> Patterns;
};

// A browse dialog as every front end shows it: its filters, the first one
// chosen at first, a start name, and what the chosen name must be.
struct TBrowseDialog {
  std::string_view Name;  // the dialog's fixed name
  bool Save;              // a name to write to; else a file to read
  std::span<const TFileFilter> Filters;
  std::string_view DefaultExt;  // added to a name typed without one
  // What the name box holds at first: the pattern, as a filter the user can edit.
  std::string_view StartName;
  // A file to read must exist. Either name must be in a folder that exists.
  // Neither dialog asks before a file is replaced: the checks ask, when it is
  // about to happen.
  bool FileMustExist;
};

inline constexpr std::string_view PlaylistPatterns[] = {"*.m3u", "*.m3u8"};
inline constexpr std::string_view PlsPatterns[] = {"*.pls"};
inline constexpr std::string_view XspfPatterns[] = {"*.xspf"};
inline constexpr std::string_view AnyPlaylistPatterns[] = {"*.m3u", "*.m3u8", "*.pls", "*.xspf"};
inline constexpr std::string_view PagePatterns[] = {"*.html", "*.htm"};

// The playlists of other players follow the M3U playlists, which stay first.
inline constexpr TFileFilter PlaylistFilters[] = {{"Winamp playlist", PlaylistPatterns},
                                                  {"PLS playlist", PlsPatterns},
                                                  {"XSPF playlist", XspfPatterns},
                                                  {"All playlists", AnyPlaylistPatterns}};
inline constexpr TFileFilter PageFilters[] = {{"HTML files", PagePatterns}};

// SourceButton's dialog and DestButton's.
inline constexpr TBrowseDialog PlaylistDialog{"ODlg", false, PlaylistFilters, "m3u", "*.m3u", true};
inline constexpr TBrowseDialog PageDialog{"SDlg", true, PageFilters, "html", "*.html", false};

// The main window as a front end shows it: what the shared steps (TFormSteps,
// which hold it) ask of the window. A front end implements the virtual calls
// below over its controls and dialogs, gives it to its TFormSteps with its
// boxes (TBoxes), and reports every event of the window to those steps, which
// run each step and report what it raises: nothing else of the window
// decides anything. The rules of the fields (a text given again changes
// nothing, a disabled destination takes no focus) are kept here, over the
// front end's plain calls.
//
// What the front end owes beyond the calls below:
// - Creation order: the controls are made in the order of the layout table
//   (MainControls), then the window's TFormSteps::Created runs, then the
//   options dialog is made. The window is made with the frame's client size
//   (MainWindow), in the frame's style (TFrameKind), centred on the screen's
//   work area; ShowResultArea makes it taller.
// - Focus, enabling, texts, captions and their colours are those of the
//   layout's controls (Layout.h).
// - A change of SourceEdit's text, typed or put by PutText, is reported
//   (TFormSteps::SourceChanged), which runs the same-name rule.
// - Enter presses the button EnterPresses names for the focused control;
//   Space presses a focused button as the system does.
// - The output area is read-only; the user can select and copy its text.
// - Files dropped anywhere on the window, on its fields too, are reported
//   (TFormSteps::Dropped) by their paths on this machine; the steps decide
//   whether a drop brings a playlist (DroppedPlaylist), and a drop they
//   would refuse is refused as it is dragged in. A drop that moves a file is
//   taken as a copy: the file stays where it was.
// - Closing the window is reported (TFormSteps::Closing), which saves the
//   settings; the window then closes even when saving failed.
// - The output area's context menu, opened with the right mouse button or
//   the menu key, holds the control's usual entries, then a separator and
//   OpenPageCaption last. That entry is enabled when TFormSteps::PageToOpen,
//   asked as the menu opens, names a page; choosing it is reported
//   (TFormSteps::OpenPageChosen).
class TFormView : public TCheckFields {
public:
  // SourceText and DestText (TCheckFields) are SourceEdit's and DestEdit's
  // texts, as 8-bit text in the system's encoding: every byte of a path
  // survives a trip through a field.

  // A field given the text it already holds does not change.
  void SetSourceText(const std::string& text) {
    if (text != SourceText())
      PutText(TMainId::SourceEdit, text);
  }
  void SetDestText(const std::string& text) {
    if (text != DestText())
      PutText(TMainId::DestEdit, text);
  }

  void FocusSource() final { PutFocus(TMainId::SourceEdit); }
  // A disabled destination cannot take the focus: it stays where it was.
  void FocusDest() final {
    if (DestEnabled)
      PutFocus(TMainId::DestEdit);
  }
  // Enables or disables DestEdit and DestButton together.
  void EnableDest(bool enabled) {
    DestEnabled = enabled;
    PutEnabled(TMainId::DestEdit, enabled);
    PutEnabled(TMainId::DestButton, enabled);
  }

  // What the output area (Memo1) can take, asked before each command fills
  // it: OutputAreaCapacity, unless a test wants less.
  virtual TMemoCapacity MemoCapacity() const { return OutputAreaCapacity; }
  // Replaces what the output area shows by these lines, joined by the
  // control's own line break.
  virtual void ShowMemo(const TMemoLines& lines) = 0;
  // Makes the window ResultHeight high, frame included, which brings the
  // output area into view; again after a window manager frames the window.
  virtual void ShowResultArea() = 0;

  // Shows a browse dialog opened in folder (empty: the current folder); the
  // chosen file's full path, nothing when cancelled.
  virtual std::optional<std::string> ChooseFile(const TBrowseDialog& dialog,
                                                const std::string& folder) = 0;
  // Hands the file at path, its real path, to the system's default browser:
  // the desktop's handler for the file, or the shell's "open", asked to show
  // no box of its own. Nothing waits for the browser. False when the system
  // did not take the file (no program is set for it); the steps say so.
  virtual bool OpenInBrowser(const std::string& path) = 0;

  // Shows the options dialog (TOptionsSteps::Execute over the front end's
  // TOptionsView); true when it was closed with OK.
  virtual bool ExecuteOptions() = 0;

private:
  // Puts text into a field (SourceEdit or DestEdit).
  virtual void PutText(TMainId field, const std::string& text) = 0;
  // Moves the focus to a control.
  virtual void PutFocus(TMainId control) = 0;
  virtual void PutEnabled(TMainId control, bool enabled) = 0;

  bool DestEnabled = true;
};
