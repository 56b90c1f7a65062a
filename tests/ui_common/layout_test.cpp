#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "ui/common/Layout.h"

namespace {

// Every control of both windows has one row; names, ids and tab places are
// unique, and the tab places run from 1 without a gap.
TEST(Layout, EveryControlHasOneRow) {
  auto check = [](const auto& table) {
    std::set<std::string_view> names;
    std::set<int> ids, tabs;
    for (const auto& control : table) {
      names.insert(control.Name);
      ids.insert(static_cast<int>(control.Id));
      if (control.TabOrder)
        tabs.insert(control.TabOrder);
      // A control inside another lies inside it, and that one holds controls.
      if (control.Parent != decltype(control.Parent)::None) {
        const auto& holder = PlaceOf(control.Parent);
        EXPECT_TRUE(holder.Kind == TControlKind::GroupBox || holder.Kind == TControlKind::Panel)
            << control.Name;
        EXPECT_LE(control.X + control.W, holder.W) << control.Name;
        EXPECT_LE(control.Y + control.H, holder.H) << control.Name;
      }
    }
    EXPECT_EQ(names.size(), std::size(table));
    EXPECT_EQ(ids.size(), std::size(table));
    // The keyboard order numbers its controls 1, 2, 3 ... without a gap.
    EXPECT_EQ(tabs.size(), tabs.empty() ? 0 : static_cast<std::size_t>(*tabs.rbegin()));
  };
  check(MainControls);
  check(OptionsControls);
}

// The main window has no default button: Enter presses a focused push
// button and nothing else, as the layout table's kinds say. (The options
// dialog's Enter is worked in each front end's dialog.)
TEST(Layout, EnterPressesTheFocusedButtonOnly) {
  EXPECT_EQ(EnterPresses(TMainId::SourceButton), TMainId::SourceButton);
  EXPECT_EQ(EnterPresses(TMainId::CreateButton), TMainId::CreateButton);
  EXPECT_EQ(EnterPresses(TMainId::SourceEdit), TMainId::None);
  EXPECT_EQ(EnterPresses(TMainId::Memo1), TMainId::None);
  EXPECT_EQ(EnterPresses(TMainId::GroupBox1), TMainId::None);
}

}  // namespace
