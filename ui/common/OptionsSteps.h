#pragma once

#include <span>
#include <string>
#include <string_view>

#include "settings/Settings.h"
#include "ui/common/Layout.h"

// The options dialog's controls as a front end shows them, by control id.
// Setting a state here fires nothing: the linked-box rules are run by
// TOptionsSteps, once for every front end.
//
// What the front end owes beyond the calls below:
// - Creation order: the controls are made in the order of the layout table
//   (OptionsControls), in the frame OptionsWindow (a dialog frame owned by
//   the main window), then TOptionsSteps::Created runs, which fills the
//   drop-down lists; the dialog is made once, hidden, and reused.
// - A check box the user toggles is reported (TOptionsSteps::CheckBoxClick)
//   after its new state shows, so that its linked boxes follow.
// - Enter presses the button EnterPresses names for the focused control: OK,
//   unless Cancel has the focus. Escape and the close box mean Cancel; the
//   dialog is hidden, not destroyed, either way.
// - The first opening puts the focus on OK; each later one on the control
//   that had it when the dialog last closed, while that control is still
//   shown and enabled, else on OK.
// - The dialog lies in the middle of the screen's work area; while it is
//   shown (ShowModal), the main window takes no input.
class TOptionsView {
public:
  virtual ~TOptionsView() = default;
  virtual bool Checked(TOptionsId box) const = 0;
  virtual void PutChecked(TOptionsId box, bool checked) = 0;
  // The selected item of a drop-down list, -1 for none.
  virtual int Index(TOptionsId list) const = 0;
  virtual void PutIndex(TOptionsId list, int index) = 0;
  // Puts the items into an empty drop-down list.
  virtual void FillList(TOptionsId list, std::span<const std::string_view> items) = 0;
  virtual std::string Text(TOptionsId edit) const = 0;
  virtual void PutText(TOptionsId edit, const std::string& text) = 0;
  virtual void PutEnabled(TOptionsId control, bool enabled) = 0;
  // Shows or hides a control with everything it holds.
  virtual void PutVisible(TOptionsId control, bool visible) = 0;
  // Shows the dialog modally; true when it was closed with OK.
  virtual bool ShowModal() = 0;
};

// The items of a drop-down list: the tag names of the format it chooses.
std::span<const std::string_view> ListItems(TOptionsId list);

// What the options dialog does, over a front end's view of its controls.
class TOptionsSteps {
public:
  explicit TOptionsSteps(TOptionsView& view) : View(view) {}

  // Fills the dialog from Settings, shows it modally and, when it is closed
  // with OK, stores the controls into Settings. True for OK.
  bool Execute();

  // The view has made its controls: fills the drop-down lists, once.
  void Created();

  void FillControls(const TSettings& settings);
  void StoreControls(TSettings& settings) const;

  // A check box's state as the program sets it; its click handler runs when
  // the state changes, as when the user toggles it.
  void SetChecked(TOptionsId box, bool checked);
  // The user toggled box (its new state is in the view): runs its handler.
  void CheckBoxClick(TOptionsId box);

  void OptStyleClick();
  void OptUseListClick();
  void OptUseTableClick();
  void OptFullpageClick();

private:
  TOptionsView& View;
};
