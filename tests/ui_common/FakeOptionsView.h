#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/common/Layout.h"
#include "ui/common/OptionsSteps.h"

// The dialog's controls as plain values; writes down each state the program
// puts, so a test sees which rules ran.
class TFakeOptionsView : public TOptionsView {
public:
  std::map<TOptionsId, bool> Boxes;
  std::map<TOptionsId, int> Indexes;
  std::map<TOptionsId, std::vector<std::string_view>> Lists;
  std::map<TOptionsId, std::string> Texts;
  std::map<TOptionsId, bool> Enabled;
  std::map<TOptionsId, bool> Visible;
  std::vector<std::string> Puts;
  // The control with the focus: OK when the dialog is made, then wherever
  // the user last worked, kept from one opening to the next.
  TOptionsId Focus = TOptionsId::OKBtn;
  std::function<bool()> User;  // what the user does while it is shown; OK or Cancel

  bool Checked(TOptionsId box) const override { return Boxes.count(box) && Boxes.at(box); }
  void PutChecked(TOptionsId box, bool checked) override {
    Boxes[box] = checked;
    Puts.push_back(std::string(PlaceOf(box).Name) + (checked ? " on" : " off"));
  }
  int Index(TOptionsId list) const override { return Indexes.at(list); }
  void PutIndex(TOptionsId list, int index) override { Indexes[list] = index; }
  void FillList(TOptionsId list, std::span<const std::string_view> items) override {
    Lists[list].assign(items.begin(), items.end());
  }
  std::string Text(TOptionsId edit) const override { return Texts.at(edit); }
  void PutText(TOptionsId edit, const std::string& text) override { Texts[edit] = text; }
  void PutEnabled(TOptionsId control, bool enabled) override { Enabled[control] = enabled; }
  void PutVisible(TOptionsId control, bool visible) override { Visible[control] = visible; }
  bool ShowModal() override { return User && User(); }
};
