#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "ui/common/Layout.h"
#include "ui/common/OptionsSteps.h"
#include "ui_common/FakeOptionsView.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class OptionsStepsTest : public ::testing::Test {
protected:
  void SetUp() override { ApplyDefaults(); }
  // The user's click: the box toggles, then its handler runs.
  void Click(TOptionsId box) {
    view.Boxes[box] = !view.Checked(box);
    steps.CheckBoxClick(box);
  }

  TFakeOptionsView view;
  TOptionsSteps steps{view};
};

TEST_F(OptionsStepsTest, OpeningSetsTheBoxesInOrderAndRunsTheRulesOnChangesOnly) {
  Settings.UseList = 1;
  Settings.UseTable = 1;
  Settings.TitleFormat = 5;  // beyond the five field tags
  Settings.LengthFormat = -3;
  steps.Created();
  steps.FillControls(Settings);
  // The table, set after the list, unchecks it; unchanged boxes are not set.
  EXPECT_THAT(view.Puts, ElementsAre("OptLength on", "OptFullpage on", "OptUseList on",
                                     "OptUseTable on", "OptUseList off"));
  // The lists hold their tags.
  EXPECT_THAT(view.Lists[TOptionsId::ArtistBox], ElementsAreArray(ArtistTags));
  for (const auto list : {TOptionsId::TitleBox, TOptionsId::LengthBox, TOptionsId::TypeBox})
    EXPECT_THAT(view.Lists[list], ElementsAreArray(FieldTags)) << PlaceOf(list).Name;
  EXPECT_EQ(view.Indexes[TOptionsId::ArtistBox], 2);
  EXPECT_EQ(view.Indexes[TOptionsId::TitleBox], -1);
  EXPECT_EQ(view.Indexes[TOptionsId::LengthBox], -1);
  EXPECT_TRUE(view.Visible[TOptionsId::PagePanel]);
  // OptStyle stays unchecked, so its rule never ran: the field keeps its state.
  EXPECT_FALSE(view.Enabled.count(TOptionsId::StyleEdit));

  Click(TOptionsId::OptStyle);
  EXPECT_TRUE(view.Enabled[TOptionsId::StyleEdit]);
  Click(TOptionsId::OptStyle);
  EXPECT_FALSE(view.Enabled[TOptionsId::StyleEdit]);
  Click(TOptionsId::OptFullpage);
  EXPECT_FALSE(view.Visible[TOptionsId::PagePanel]);
  Click(TOptionsId::OptUseList);
  EXPECT_FALSE(view.Checked(TOptionsId::OptUseTable));
}

TEST_F(OptionsStepsTest, OkStoresTheControlsAndCancelNothing) {
  Settings.ExcludeWAV = 7;  // any byte but 0 is on; stored back as 1
  TSettings before = Settings;
  view.User = [this] {
    Click(TOptionsId::OptMP3);
    view.Texts[TOptionsId::StyleEdit] = "typed.css";  // its link is off: dropped
    view.Texts[TOptionsId::HTMLTitleEdit] = std::string(300, 't');
    view.Indexes[TOptionsId::TypeBox] = 4;
    return false;
  };
  EXPECT_FALSE(steps.Execute());
  EXPECT_EQ(std::memcmp(&Settings, &before, sizeof(TSettings)), 0);

  // The next opening shows the stored state again; OK unchanged stores it.
  view.User = [] { return true; };
  EXPECT_TRUE(steps.Execute());
  EXPECT_EQ(Settings.ExcludeWAV, 1);
  EXPECT_EQ(Settings.ExcludeMP3, 0);
  EXPECT_EQ(Settings.PageTitle.Str(), "");
  EXPECT_EQ(Settings.TypeFormat, 2);

  view.User = [this] {
    Click(TOptionsId::OptStyle);
    view.Texts[TOptionsId::StyleEdit] = "site.css";
    view.Texts[TOptionsId::HTMLTitleEdit] = std::string(300, 't');
    return true;
  };
  EXPECT_TRUE(steps.Execute());
  EXPECT_EQ(Settings.StyleSheet.Str(), "site.css");
  EXPECT_EQ(Settings.PageTitle.Str(), std::string(255, 't'));
}

}  // namespace
