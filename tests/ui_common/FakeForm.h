#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui_common/ScriptedBoxes.h"
#include "ui/common/Boxes.h"
#include "ui/common/FormSteps.h"
#include "ui/common/FormView.h"

using TFakeBoxes = TScriptedBoxes<TBoxes>;

// A main window without a toolkit: fields are strings, the output area a list
// of lines; the dialogs answer from the script below. Its steps are Steps.
class TFakeForm : public TFormView {
public:
  TFakeForm(TBoxes& boxes, std::string settingsPath,
            TMemoCapacity capacity = {1024 * 1024, MemoLineChars})
      : Steps(*this, boxes, std::move(settingsPath)), Capacity(capacity) {}

  TFormSteps Steps;
  std::string Source, Dest;
  std::string Focus;  // "source" or "dest" once a field was focused
  std::optional<std::vector<std::string>> Memo;  // nothing until first shown
  bool MemoUtf8 = false;                          // the lines shown are UTF-8 text
  bool ResultShown = false;
  bool DestEnabled = true;
  // The browse dialogs' answer, the folders they opened in and which they were.
  std::optional<std::string> FileChoice;
  std::vector<std::string> BrowseFolders;
  std::vector<std::string_view> BrowseDialogs;
  // The options dialog: what the user changes, and OK or Cancel.
  std::function<bool()> OptionsScript;
  // The files handed to the browser, which takes them while BrowserTakes.
  std::vector<std::string> Opened;
  bool BrowserTakes = true;
  TMemoCapacity Capacity;

  std::string SourceText() const override { return Source; }
  std::string DestText() const override { return Dest; }
  // As an edit control does, whatever text it is given.
  void PutText(TMainId field, const std::string& text) override {
    if (field == TMainId::DestEdit) {
      Dest = text;
      return;
    }
    Source = text;
    Steps.SourceChanged();
  }
  void PutFocus(TMainId control) override {
    Focus = control == TMainId::SourceEdit ? "source" : "dest";
  }
  void PutEnabled(TMainId control, bool enabled) override {
    if (control == TMainId::DestEdit)
      DestEnabled = enabled;
  }
  TMemoCapacity MemoCapacity() const override { return Capacity; }
  void ShowMemo(const TMemoLines& lines) override {
    Memo = lines.Lines();
    MemoUtf8 = lines.Utf8();
  }
  void ShowResultArea() override { ResultShown = true; }
  std::optional<std::string> ChooseFile(const TBrowseDialog& dialog,
                                        const std::string& folder) override {
    BrowseDialogs.push_back(dialog.Name);
    BrowseFolders.push_back(folder);
    return FileChoice;
  }
  bool ExecuteOptions() override { return OptionsScript && OptionsScript(); }
  bool OpenInBrowser(const std::string& path) override {
    Opened.push_back(path);
    return BrowserTakes;
  }
};
