#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui_common/ScriptedBoxes.h"
#include "ui/common/Boxes.h"
#include "ui/common/FormSteps.h"

using TFakeBoxes = TScriptedBoxes<TBoxes>;

// A main window without a toolkit: fields are strings, the output area a list
// of lines; the dialogs answer from the script below.
class TFakeForm : public TFormSteps {
public:
  TFakeForm(TBoxes& boxes, std::string settingsPath,
            TMemoCapacity capacity = {1024 * 1024, 64 * 1024})
      : TFormSteps(boxes, std::move(settingsPath), capacity) {}

  std::string Source, Dest;
  std::string Focus;  // "source" or "dest" once a field was focused
  std::optional<std::vector<std::string>> Memo;  // nothing until first shown
  bool ResultShown = false;
  bool DestEnabled = true;
  // The browse dialogs' answer and the folders they opened in.
  std::optional<std::string> FileChoice;
  std::vector<std::string> BrowseFolders;
  // The options dialog: what the user changes, and OK or Cancel.
  std::function<bool()> OptionsScript;

  std::string SourceText() const override { return Source; }
  std::string DestText() const override { return Dest; }
  // A field that is given its own text again does not change.
  void SetSourceText(const std::string& text) override {
    if (text == Source)
      return;
    Source = text;
    SourceEditChange();
  }
  void SetDestText(const std::string& text) override { Dest = text; }
  void FocusSource() override { Focus = "source"; }
  void FocusDest() override { Focus = "dest"; }

protected:
  void ShowMemo(const TMemoLines& lines) override { Memo = lines.Lines(); }
  void ShowResultArea() override { ResultShown = true; }
  void EnableDest(bool enabled) override { DestEnabled = enabled; }
  std::optional<std::string> ChooseSource(const std::string& folder) override {
    BrowseFolders.push_back(folder);
    return FileChoice;
  }
  std::optional<std::string> ChooseDest(const std::string& folder) override {
    BrowseFolders.push_back(folder);
    return FileChoice;
  }
  bool ExecuteOptions() override { return OptionsScript && OptionsScript(); }
};
