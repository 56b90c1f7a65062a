/*
 * Runs the options dialog over a view: fills its controls from the settings, shows it, and copies
 * the controls back when it is accepted. Two tables pair controls with settings fields, so filling
 * and storing walk the same pairs. Created must run before Execute, since the drop-down lists need
 * their entries before one can be selected. A box changed from code goes through SetChecked into
 * the click handlers, which keep list and table exclusive and show or enable the fields that
 * depend on a box.
 */
#include "ui/common/OptionsSteps.h"

#include <array>
#include <cstdint>
#include <utility>

namespace {

// The boxes in the order an opening sets them. The list layout comes before
// the table, so that settings with both on open with only the table checked.
constexpr std::array<std::pair<TOptionsId, TFlag TSettings::*>, 14> FlagBoxes{{
    {TOptionsId::OptAVI, &TSettings::ExcludeAVI},
    {TOptionsId::OptMPG, &TSettings::ExcludeMPG},
    {TOptionsId::OptMP3, &TSettings::ExcludeMP3},
    {TOptionsId::OptWMV, &TSettings::ExcludeWMV},
    {TOptionsId::OptWMA, &TSettings::ExcludeWMA},
    {TOptionsId::OptWAV, &TSettings::ExcludeWAV},
    {TOptionsId::OptAllElse, &TSettings::ExcludeAllElse},
    {TOptionsId::OptType, &TSettings::IncludeType},
    {TOptionsId::OptLength, &TSettings::IncludeLength},
    {TOptionsId::OptSameName, &TSettings::SameName},
    {TOptionsId::OptFullpage, &TSettings::Fullpage},
    {TOptionsId::OptUseList, &TSettings::UseList},
    {TOptionsId::OptUseTable, &TSettings::UseTable},
    {TOptionsId::OptOverwrite, &TSettings::Overwrite},
}};

// Each format is stored as the position of an entry in ListItems, so reordering those entries
// changes what existing settings mean.
constexpr std::array<std::pair<TOptionsId, std::int32_t TSettings::*>, 4> FormatLists{{
    {TOptionsId::ArtistBox, &TSettings::ArtistFormat},
    {TOptionsId::TitleBox, &TSettings::TitleFormat},
    {TOptionsId::LengthBox, &TSettings::LengthFormat},
    {TOptionsId::TypeBox, &TSettings::TypeFormat},
}};

}  // namespace

// Created fills the lists from here and FillControls checks indexes against the same entries, so
// the two agree on the range.
std::span<const std::string_view> ListItems(TOptionsId list) {
  if (list == TOptionsId::ArtistBox)
    return ArtistTags;
  return FieldTags;
}

void TOptionsSteps::Created() {
  for (const auto& [list, format] : FormatLists)
    View.FillList(list, ListItems(list));
}

bool TOptionsSteps::Execute() {
  FillControls(Settings);
  // On cancel the settings stay untouched; the next Execute overwrites the abandoned control
  // states.
  if (!View.ShowModal())
    return false;
  StoreControls(Settings);
  return true;
}

// Every step may fire the click handlers, which is what keeps the linked
// boxes consistent.
void TOptionsSteps::FillControls(const TSettings& settings) {
  for (const auto& [box, flag] : FlagBoxes)
    SetChecked(box, settings.*flag != 0);
  // An index beyond the list leaves nothing selected.
  for (const auto& [list, format] : FormatLists) {
    const std::int32_t index = settings.*format;
    const bool listed = index >= 0 && static_cast<std::size_t>(index) < ListItems(list).size();
    View.PutIndex(list, listed ? index : -1);
  }
  View.PutText(TOptionsId::StyleEdit, settings.StyleSheet.Str());
  View.PutText(TOptionsId::HTMLTitleEdit, settings.PageTitle.Str());
  // The link has no flag of its own: it is on when a stylesheet is set, which is why StoreControls
  // empties the text when the box is off.
  SetChecked(TOptionsId::OptStyle, !settings.StyleSheet.Empty());
  // Set directly as well, because SetChecked runs no handler when OptFullpage already had the
  // wanted state.
  View.PutVisible(TOptionsId::PagePanel, settings.Fullpage != 0);
}

void TOptionsSteps::StoreControls(TSettings& settings) const {
  for (const auto& [box, flag] : FlagBoxes)
    settings.*flag = View.Checked(box) ? 1 : 0;
  settings.StyleSheet.Assign(View.Text(TOptionsId::StyleEdit));
  settings.PageTitle.Assign(View.Text(TOptionsId::HTMLTitleEdit));
  for (const auto& [list, format] : FormatLists)
    settings.*format = View.Index(list);
  // A stylesheet typed while the link is off is not wanted.
  if (!View.Checked(TOptionsId::OptStyle))
    settings.StyleSheet.Assign("");
}

void TOptionsSteps::SetChecked(TOptionsId box, bool checked) {
  // Only a real change runs the handler, as with a user's click.
  if (View.Checked(box) == checked)
    return;
  View.PutChecked(box, checked);
  CheckBoxClick(box);
}

void TOptionsSteps::CheckBoxClick(TOptionsId box) {
  switch (box) {
    case TOptionsId::OptStyle: return OptStyleClick();
    case TOptionsId::OptUseList: return OptUseListClick();
    case TOptionsId::OptUseTable: return OptUseTableClick();
    case TOptionsId::OptFullpage: return OptFullpageClick();
    default: return;
  }
}

void TOptionsSteps::OptStyleClick() {
  View.PutEnabled(TOptionsId::StyleEdit, View.Checked(TOptionsId::OptStyle));
}

void TOptionsSteps::OptUseListClick() {
  if (View.Checked(TOptionsId::OptUseList))
    SetChecked(TOptionsId::OptUseTable, false);
}

// With both settings on, filling checks the list, then the table; this handler unchecks the list,
// whose own handler then finds it unchecked and stops.
void TOptionsSteps::OptUseTableClick() {
  if (View.Checked(TOptionsId::OptUseTable))
    SetChecked(TOptionsId::OptUseList, false);
}

// Only a complete page has a stylesheet and a title.
void TOptionsSteps::OptFullpageClick() {
  View.PutVisible(TOptionsId::PagePanel, View.Checked(TOptionsId::OptFullpage));
}
