#include <gtest/gtest.h>

#include <string>

#include "FakeForm.h"
#include "settings/Settings.h"

namespace {

class FormViewTest : public ::testing::Test {
protected:
  void SetUp() override { ApplyDefaults(); }

  TFakeBoxes boxes;
  TFakeForm form{boxes, ""};
};

// The fake puts and reports as an edit control does, whatever it is given:
// the view's own calls keep the rule.
TEST_F(FormViewTest, AFieldGivenTheTextItHoldsDoesNotChange) {
  Settings.SameName = 1;
  form.SetSourceText("list.m3u");
  EXPECT_EQ(form.Dest, "list.HTM");
  form.Dest = "typed.html";
  form.SetSourceText("list.m3u");
  EXPECT_EQ(form.Dest, "typed.html") << "the same-name rule ran for no change";
}

TEST_F(FormViewTest, ADisabledDestinationTakesNoFocus) {
  form.EnableDest(false);
  form.FocusDest();
  EXPECT_EQ(form.Focus, "");
  form.FocusSource();
  form.FocusDest();
  EXPECT_EQ(form.Focus, "source");
  form.EnableDest(true);
  form.FocusDest();
  EXPECT_EQ(form.Focus, "dest");
}

}  // namespace
