#include <memory>
#include <string>
#include <vector>

#include "ui/common/ProgramStart.h"
#include "ui_behaviour/WindowDriver.h"
#include "ui_common/FakeForm.h"
#include "ui_common/FakeOptionsView.h"

namespace {

// The options dialog's fake view while it is shown: a click toggles a box
// and runs its rule, as the front ends' check boxes do.
class TFakeOptionsDriver : public TOptionsDriver {
public:
  TFakeOptionsDriver(TFakeOptionsView& view, TOptionsSteps& steps) : View(view), Steps(steps) {}

  bool Closed = false;

  void Toggle(TOptionsId box) override {
    View.Focus = box;
    View.Boxes[box] = !View.Checked(box);
    Steps.CheckBoxClick(box);
  }
  bool Checked(TOptionsId box) const override { return View.Checked(box); }
  void Type(TOptionsId edit, const std::string& text) override {
    View.Focus = edit;
    View.Texts[edit] = text;
  }
  std::string Text(TOptionsId edit) const override { return View.Text(edit); }
  void Choose(TOptionsId list, int index) override {
    View.Focus = list;
    View.Indexes[list] = index;
  }
  int Index(TOptionsId list) const override { return View.Index(list); }
  // A control of a hidden holder is hidden with it.
  bool Visible(TOptionsId control) const override {
    for (TOptionsId id = control; id != TOptionsId::None; id = PlaceOf(id).Parent)
      if (View.Visible.count(id) && !View.Visible.at(id))
        return false;
    return true;
  }
  bool Enabled(TOptionsId control) const override {
    return !View.Enabled.count(control) || View.Enabled.at(control);
  }
  bool Focused(TOptionsId control) const override { return View.Focus == control; }
  void Focus(TOptionsId control) override { View.Focus = control; }
  void Press(TOptionsId button) override {
    Closed = true;
    Ok = button == TOptionsId::OKBtn;
  }
  void CloseBox() override { Closed = true; }

  bool Ok = false;

private:
  TFakeOptionsView& View;
  TOptionsSteps& Steps;
};

// The window without a toolkit (TFakeForm), driven through its steps' events
// as a front end reports them.
class TFakeWindowDriver : public TWindowDriver {
public:
  TFakeWindowDriver() {
    OptionsView.User = [this] {
      if (!Script)
        return false;
      TFakeOptionsDriver driver(OptionsView, OptionsSteps);
      // As a front end shows the dialog: the focus where it was left, while
      // the user can still reach that control.
      if (!driver.Visible(OptionsView.Focus) || !driver.Enabled(OptionsView.Focus))
        OptionsView.Focus = TOptionsId::OKBtn;
      Script(driver);
      ++ScriptRuns;
      return driver.Closed && driver.Ok;
    };
  }

  void Open(const std::string& settingsPath) override {
    Make(settingsPath);
    open = true;
  }
  std::optional<int> RunCommandLine(const std::string& settingsPath,
                                    const std::vector<std::string>& arguments) override {
    Make(settingsPath);
    const std::optional<int> ending = ::RunCommandLine(form->Steps, arguments);
    open = !ending;
    return ending;
  }
  void Close() override {
    form->Steps.Closing();
    open = false;
  }
  bool IsOpen() const override { return open; }

  void Type(TMainId field, const std::string& text) override {
    focus = field;
    if (field == TMainId::SourceEdit)
      form->SetSourceText(text);
    else
      form->SetDestText(text);
  }
  std::string Text(TMainId field) const override {
    return field == TMainId::SourceEdit ? form->Source : form->Dest;
  }
  void Press(TMainId button) override {
    focus = button;
    form->Focus.clear();
    form->Steps.Clicked(button);
    if (form->Focus == "source")
      focus = TMainId::SourceEdit;
    else if (form->Focus == "dest")
      focus = TMainId::DestEdit;
  }
  bool Focused(TMainId control) const override { return focus == control; }
  bool Enabled(TMainId control) const override {
    return form->DestEnabled || (control != TMainId::DestEdit && control != TMainId::DestButton);
  }

  void ScriptBrowse(std::optional<std::string> choice) override {
    browseChoice = std::move(choice);
    if (form)
      form->FileChoice = browseChoice;
    form->BrowserTakes = browserTakes;
  }
  std::vector<std::string> BrowseFolders() const override { return form->BrowseFolders; }
  // A front end asks the steps' rule as the drag comes in; a file manager's
  // drag offers to copy.
  bool Drop(const std::vector<std::string>& paths) override {
    if (!DragTaken(paths, true))
      return false;
    form->Steps.Dropped(paths);
    return true;
  }

  std::vector<std::string> MemoLines() const override {
    return form->Memo.value_or(std::vector<std::string>{});
  }
  TMemoCapacity Capacity() const override { return form->Capacity; }
  bool MemoInView() const override { return form->ResultShown; }
  int OuterHeight() const override { return form->ResultShown ? ResultHeight : ClientHeight(); }
  int ClientHeight() const override {
    return form->ResultShown ? ResultHeight : MainWindow.ClientHeight;
  }

  // The menu's entry is enabled as the view promises.
  bool OpenPageEnabled() override { return form->Steps.PageToOpen().has_value(); }
  void OpenPage() override {
    if (OpenPageEnabled())
      form->Steps.OpenPageChosen();
  }
  std::vector<std::string> Opened() const override { return form->Opened; }
  void ScriptBrowser(bool takes) override {
    browserTakes = takes;
    if (form)
      form->BrowserTakes = takes;
  }

  TBoxScript& Boxes() override { return boxes; }
  void ScriptOptions(TOptionsScript user) override { Script = std::move(user); }
  int OptionsScriptRuns() const override { return ScriptRuns; }
  bool ExecuteOptions() override { return OptionsSteps.Execute(); }

private:
  // The window as made, its options dialog and browse answers wired in.
  void Make(const std::string& settingsPath) {
    form = std::make_unique<TFakeForm>(boxes, settingsPath);
    form->OptionsScript = [this] { return OptionsSteps.Execute(); };
    form->FileChoice = browseChoice;
    form->Steps.Created();
    focus = TMainId::SourceEdit;
  }

  TFakeBoxes boxes;
  std::unique_ptr<TFakeForm> form;
  bool open = false;
  TMainId focus = TMainId::None;
  std::optional<std::string> browseChoice;
  bool browserTakes = true;
  TFakeOptionsView OptionsView;
  TOptionsSteps OptionsSteps{OptionsView};
  TOptionsScript Script;
  int ScriptRuns = 0;
};

}  // namespace

std::unique_ptr<TWindowDriver> MakeWindowDriver() {
  return std::make_unique<TFakeWindowDriver>();
}
