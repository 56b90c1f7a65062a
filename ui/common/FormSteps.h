#pragma once

#include <optional>
#include <string>

#include "conversion/Checks.h"
#include "ui/common/MemoLines.h"

class TBoxes;

// What the main window does, written once for every front end. A front end
// derives its TForm1 from this class: it builds the controls, calls these
// steps from their events, and answers the hooks below with its controls and
// dialogs.
class TFormSteps : public TCheckHost {
public:
  // The window's boxes, the settings file it loads and saves, and what its
  // output area can take.
  TFormSteps(TBoxes& boxes, std::string settingsPath, TMemoCapacity memoCapacity);

  // Loads the settings file into Settings and, when there is one, its two
  // paths into the fields.
  void FormCreate();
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

  bool CanCreate(bool ShowMessages, bool NeedDest);

  // The front end's fields.
  virtual void SetSourceText(const std::string& text) = 0;
  virtual void SetDestText(const std::string& text) = 0;

  void ShowError(const std::string& message) override;
  bool AskWarning(const std::string& question) override;

protected:
  // Replaces what the output area shows.
  virtual void ShowMemo(const TMemoLines& lines) = 0;
  // Makes the window 450 pixels high (outer), bringing the output area into view.
  virtual void ShowResultArea() = 0;
  // Enables or disables DestEdit and DestButton together.
  virtual void EnableDest(bool enabled) = 0;
  // The browse dialogs, opened in folder (empty: the current folder); the
  // chosen file's full path, nothing when cancelled.
  virtual std::optional<std::string> ChooseSource(const std::string& folder) = 0;
  virtual std::optional<std::string> ChooseDest(const std::string& folder) = 0;
  // The options dialog's exchange; true when it was closed with OK.
  virtual bool ExecuteOptions() = 0;

  TBoxes& Boxes;
  const std::string SettingsFile;
  // A front end whose output area tells its own room sets it once that is made.
  TMemoCapacity MemoCapacity;
};
