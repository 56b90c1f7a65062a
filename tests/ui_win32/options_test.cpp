#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "WinTest.h"
#include "ui_common/ScriptedBoxes.h"
#include "settings/Settings.h"
#include "ui/common/Boxes.h"
#include "ui/common/Layout.h"
#include "ui/win32/M3uopts.h"

namespace {

// The dialog's keys, focus and modal loop, as the main window uses it, owned
// by a window of its own; every opening is worked by steps posted before it,
// which its modal loop runs. What it exchanges with Settings is tested with
// the behaviour both front ends share.
class OptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Settings = {};
    ApplyDefaults();
    owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    dlg = std::make_unique<TOptionsDlg>(owner, boxes);
  }
  void TearDown() override {
    dlg.reset();
    DestroyWindow(owner);
    DrainMessages();
  }

  HWND Control(TOptionsId id) const { return dlg->Control(id); }
  void Toggle(TOptionsId box) { Click(Control(box)); }
  bool Checked(TOptionsId box) const { return IsChecked(Control(box)); }
  // Opens the dialog; step runs while it is shown, and must close it.
  bool Execute(std::function<void()> step) {
    steps.Post([this, step] {
      EXPECT_TRUE(IsWindowVisible(dlg->Handle()));
      EXPECT_FALSE(IsWindowEnabled(owner));
      step();
    });
    const bool ok = dlg->Execute();
    EXPECT_FALSE(IsWindowVisible(dlg->Handle()));
    EXPECT_TRUE(IsWindowEnabled(owner));
    return ok;
  }

  TScriptedBoxes<TBoxes> boxes;
  HWND owner = nullptr;
  std::unique_ptr<TOptionsDlg> dlg;
  TPostedSteps steps;
};

TEST_F(OptionsTest, EnterStoresTheControlsAndAStylesheetWithoutItsLinkIsDropped) {
  const bool ok = Execute([&] {
    Toggle(TOptionsId::OptUseTable);
    Toggle(TOptionsId::OptFullpage);  // hidden page controls are stored all the same
    SetText(Control(TOptionsId::StyleEdit), "style.css");
    SetText(Control(TOptionsId::HTMLTitleEdit), "My songs");
    SendMessageA(Control(TOptionsId::TypeBox), CB_SETCURSEL, 0, 0);
    SetFocus(Control(TOptionsId::OptMP3));
    EXPECT_TRUE(PressKey(dlg->Handle(), VK_RETURN));
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Settings.UseTable, 1);
  EXPECT_EQ(Settings.Fullpage, 0);
  EXPECT_EQ(Settings.TypeFormat, 0);
  EXPECT_EQ(Settings.PageTitle.Str(), "My songs");
  EXPECT_EQ(Settings.StyleSheet.Str(), "");

  // The next opening starts where the focus was left, and shows what is stored.
  Execute([&] {
    EXPECT_EQ(GetFocus(), Control(TOptionsId::OptMP3));
    EXPECT_TRUE(Checked(TOptionsId::OptUseTable));
    EXPECT_FALSE(IsWindowVisible(Control(TOptionsId::StyleEdit)));
    PostMessageA(dlg->Handle(), WM_COMMAND, IDCANCEL, 0);
  });
}

// Escape is Cancel, and so is Enter on the focused Cancel button.
TEST_F(OptionsTest, EscapeAndEnterOnCancelChangeNothing) {
  const TSettings before = Settings;
  const bool ok = Execute([&] {
    Toggle(TOptionsId::OptAVI);
    Toggle(TOptionsId::OptSameName);
    SetFocus(Control(TOptionsId::OptAVI));
    EXPECT_TRUE(PressKey(dlg->Handle(), VK_ESCAPE));
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(std::memcmp(&Settings, &before, sizeof before), 0);
  EXPECT_NE(GetWindow(dlg->Handle(), GW_OWNER), nullptr);
  EXPECT_FALSE(Execute([&] {
    Toggle(TOptionsId::OptAVI);
    SetFocus(Control(TOptionsId::CancelBtn));
    PressKey(dlg->Handle(), VK_RETURN);
  }));
  EXPECT_EQ(std::memcmp(&Settings, &before, sizeof before), 0);
}

TEST_F(OptionsTest, TabWalksTheKeyboardOrder) {
  Execute([&] {
    const TOptionsId order[] = {
        TOptionsId::OKBtn, TOptionsId::CancelBtn, TOptionsId::OptFullpage, TOptionsId::OptType,
        TOptionsId::OptLength, TOptionsId::OptUseList, TOptionsId::OptUseTable,
        TOptionsId::OptSameName, TOptionsId::OptOverwrite, TOptionsId::OptStyle,
        TOptionsId::StyleEdit, TOptionsId::HTMLTitleEdit, TOptionsId::OptAVI, TOptionsId::OptWMV,
        TOptionsId::OptWMA, TOptionsId::OptMPG, TOptionsId::OptMP3, TOptionsId::OptWAV,
        TOptionsId::OptAllElse, TOptionsId::ArtistBox, TOptionsId::TitleBox,
        TOptionsId::LengthBox, TOptionsId::TypeBox, TOptionsId::OKBtn};
    SetFocus(Control(order[0]));
    for (std::size_t i = 1; i < std::size(order); ++i) {
      PressKey(dlg->Handle(), VK_TAB);
      EXPECT_EQ(GetFocus(), Control(order[i])) << "after " << PlaceOf(order[i - 1]).Name;
    }
    PostMessageA(dlg->Handle(), WM_COMMAND, IDCANCEL, 0);
  });
}

}  // namespace
