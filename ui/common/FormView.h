#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/common/MemoLines.h"

// A browse dialog as every front end shows it: one filter, a start name, and
// what the chosen name must be.
struct TBrowseDialog {
  std::string_view Name;  // the dialog's fixed name
  bool Save;              // a name to write to; else a file to read
  std::string_view FilterName;
  std::span<const std::string_view> Patterns;  // the filter's patterns
  std::string_view DefaultExt;  // added to a name typed without one
  // What the name box holds at first: the pattern, as a filter the user can edit.
  std::string_view StartName;
  // A file to read must exist. Either name must be in a folder that exists.
  // Neither dialog asks before a file is replaced: the checks ask, when it is
  // about to happen.
  bool FileMustExist;
};

inline constexpr std::string_view PlaylistPatterns[] = {"*.m3u", "*.m3u8"};
inline constexpr std::string_view PagePatterns[] = {"*.html", "*.htm"};

// SourceButton's dialog and DestButton's.
inline constexpr TBrowseDialog PlaylistDialog{
    "ODlg", false, "Winamp playlist", PlaylistPatterns, "m3u", "*.m3u", true};
inline constexpr TBrowseDialog PageDialog{
    "SDlg", true, "HTML files", PagePatterns, "html", "*.html", false};

// The main window as a front end shows it: what the shared steps (TFormSteps,
// which hold it) ask of the window. A front end implements it over its
// controls and dialogs, gives it to its TFormSteps with its boxes (TBoxes),
// and reports every event of the window to those steps, which run each step
// and report what it raises: nothing else of the window decides anything.
//
// What the front end owes beyond the calls below:
// - A change of SourceEdit's text, typed or put by SetSourceText, is
//   reported (TFormSteps::SourceChanged), which runs the same-name rule.
//   SetSourceText with the text the field holds already is no change and is
//   not reported.
// - The window is made with ClientHeight; ShowResultArea makes it taller.
// - Focus, enabling and texts are those of the layout's controls (Layout.h).
// - The output area's context menu, opened with the right mouse button or
//   the menu key, holds the control's usual entries, then a separator and
//   OpenPageCaption last. That entry is enabled when TFormSteps::PageToOpen,
//   asked as the menu opens, names a page; choosing it is reported
//   (TFormSteps::OpenPageChosen).
class TFormView {
public:
  virtual ~TFormView() = default;

  // SourceEdit and DestEdit, as 8-bit text in the system's encoding: every
  // byte of a path survives a trip through a field.
  virtual std::string SourceText() const = 0;
  virtual std::string DestText() const = 0;
  virtual void SetSourceText(const std::string& text) = 0;
  virtual void SetDestText(const std::string& text) = 0;

  // Moves the focus to a field. A disabled DestEdit cannot take it: the focus
  // then stays where it was.
  virtual void FocusSource() = 0;
  virtual void FocusDest() = 0;
  // Enables or disables DestEdit and DestButton together.
  virtual void EnableDest(bool enabled) = 0;

  // What the output area (Memo1) can take, asked before each command fills
  // it: Chars what its control holds, a line break counted as one; LineChars
  // MemoLineChars, or less where the control lays out long lines slowly.
  virtual TMemoCapacity MemoCapacity() const = 0;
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
  // Opens the file at path with the system's default browser: the desktop's
  // handler for the file, or the shell's "open". Nothing waits for it.
  virtual void OpenInBrowser(const std::string& path) = 0;

  // Shows the options dialog (TOptionsSteps::Execute over the front end's
  // TOptionsView); true when it was closed with OK.
  virtual bool ExecuteOptions() = 0;
};
