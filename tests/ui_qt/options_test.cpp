/*
 * Drives the Qt options dialog through its own widgets and checks what the global Settings holds
 * afterwards. A test stores a callback in dialogs.DialogScript, Execute() opens the dialog and
 * runs that callback on it, and the outcome is checked once Execute() returns. Settings outlives a
 * test, so it is put back to the defaults before each test and, in the table test, before each
 * row. One dialog object serves several openings within a test, so state carried over from an
 * earlier opening is tested as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "Controls.h"
#include "FakeDialogs.h"
#include "settings/Settings.h"
#include "ui/qt/M3uopts.h"

namespace {

// Compares raw bytes instead of fields, so a change in a field that no row names fails too. A flag
// left at 7 also differs from 1 here, though both are nonzero.
bool SameBytes(const TSettings& a, const TSettings& b) {
  return std::memcmp(&a, &b, sizeof(TSettings)) == 0;
}

bool Checked(const QWidget& dialog, const char* name) {
  return Control<QCheckBox>(dialog, name).isChecked();
}

class OptionsTest : public ::testing::Test {
protected:
  // Runs after the members below are built, so the dialog exists before the defaults are in place.
  // The tests therefore rely on Execute() reading Settings at each opening.
  void SetUp() override { ApplyDefaults(); }

  TFakeDialogs dialogs;
  // Must stay below dialogs, which it is given: members are built in the order of declaration.
  TOptionsDlg dialog{dialogs};
};

TEST_F(OptionsTest, OpensWithTheDefaults) {
  dialogs.DialogScript = [](QDialog& dlg) {
    for (const char* name : {"OptFullpage", "OptLength"})
      EXPECT_TRUE(Checked(dlg, name)) << name;
    for (const char* name : {"OptType", "OptUseList", "OptUseTable", "OptSameName", "OptOverwrite",
                             "OptStyle", "OptAVI", "OptWMV", "OptWMA", "OptMPG", "OptMP3", "OptWAV",
                             "OptAllElse"})
      EXPECT_FALSE(Checked(dlg, name)) << name;
    EXPECT_TRUE(Control<QWidget>(dlg, "PagePanel").isVisible());
    EXPECT_EQ(Control<QComboBox>(dlg, "ArtistBox").currentText(), "h2");
    EXPECT_EQ(Control<QComboBox>(dlg, "TitleBox").currentText(), "normal");
    EXPECT_EQ(Control<QComboBox>(dlg, "LengthBox").currentText(), "strong");
    EXPECT_EQ(Control<QComboBox>(dlg, "TypeBox").currentText(), "em");
    // Enabled at creation though its box is unchecked; only toggling links them.
    EXPECT_TRUE(Control<QLineEdit>(dlg, "StyleEdit").isEnabled());
  };
  EXPECT_FALSE(dialog.Execute());
  // The script pressed no button, which counts as not OK. The counter proves that it ran, since
  // expectations in a script that was never called could not fail.
  EXPECT_EQ(dialogs.DialogScriptRuns, 1);
}

// Each row: what Settings holds before, what the user does, and how Settings
// differs afterwards (nothing for a dialog that was not closed with OK).
TEST_F(OptionsTest, ExchangeWithSettings) {
  // With 300 characters against a limit of 255, the last 45 have to go.
  const QString longTitle(300, QLatin1Char('t'));
  // An empty before starts from the plain defaults; an empty after demands that Settings comes out
  // byte for byte as it went in.
  struct {
    const char* name;
    std::function<void(TSettings&)> before;
    std::function<void(QDialog&)> user;
    bool ok;
    std::function<void(TSettings&)> after;
  } const cases[] = {
      {"OK unchanged stores the flags as 0 or 1",
       [](TSettings& s) { s.ExcludeWAV = 7; s.Overwrite = 0x80; },
       [](QDialog& d) { Click(d, "OKBtn"); },
       true,
       [](TSettings& s) { s.ExcludeWAV = 1; s.Overwrite = 1; }},
      {"every box reaches its own field",
       {},
       [](QDialog& d) {
         // OptUseList is absent because the two layouts exclude each other, so clicking both could
         // not leave both set.
         for (const char* name : {"OptAVI", "OptWMV", "OptWMA", "OptMPG", "OptMP3", "OptWAV",
                                  "OptAllElse", "OptType", "OptLength", "OptSameName",
                                  "OptOverwrite", "OptUseTable"})
           Click(d, name);
         Click(d, "OKBtn");
       },
       true,
       [](TSettings& s) {
         s.ExcludeAVI = s.ExcludeWMV = s.ExcludeWMA = s.ExcludeMPG = s.ExcludeMP3 = 1;
         s.ExcludeWAV = s.ExcludeAllElse = s.IncludeType = s.SameName = s.Overwrite = 1;
         s.UseTable = 1;
         // This box starts checked, so the single click clears it, while the others start
         // unchecked and are set by theirs.
         s.IncludeLength = 0;
       }},
      {"both layouts on open as the table alone",
       [](TSettings& s) { s.UseList = 1; s.UseTable = 1; },
       [](QDialog& d) {
         // Looked at before any click, so the table wins at opening already and OK merely stores
         // that.
         EXPECT_FALSE(Checked(d, "OptUseList"));
         Click(d, "OKBtn");
       },
       true,
       [](TSettings& s) { s.UseList = 0; }},
      {"the list unchecks the table and the table the list",
       {},
       [](QDialog& d) {
         // List on, table on, list on again: each click switches the other box off, which leaves
         // UseList at 1 and UseTable at 0.
         Click(d, "OptUseList");
         Click(d, "OptUseTable");
         EXPECT_FALSE(Checked(d, "OptUseList"));
         Click(d, "OptUseList");
         EXPECT_FALSE(Checked(d, "OptUseTable"));
         Click(d, "OKBtn");
       },
       true,
       [](TSettings& s) { s.UseList = 1; }},
      {"formats are the chosen indexes",
       {},
       [](QDialog& d) {
         // Indexes count from 0, so this is the eleventh entry, and the number itself is what gets
         // stored.
         Control<QComboBox>(d, "ArtistBox").setCurrentIndex(10);
         Control<QComboBox>(d, "TypeBox").setCurrentIndex(0);
         Click(d, "OKBtn");
       },
       true,
       [](TSettings& s) { s.ArtistFormat = 10; s.TypeFormat = 0; }},
      {"a format beyond the list selects nothing and is stored as -1",
       [](TSettings& s) { s.TitleFormat = 5; s.LengthFormat = -3; },
       [](QDialog& d) {
         // QComboBox reports -1 for no selection. Both 5 and -3 end up as -1, so the number that
         // did not fit is not kept.
         EXPECT_EQ(Control<QComboBox>(d, "TitleBox").currentIndex(), -1);
         Click(d, "OKBtn");
       },
       true,
       [](TSettings& s) { s.TitleFormat = -1; s.LengthFormat = -1; }},
      {"a linked stylesheet and the title are stored, cut to 255",
       {},
       [&](QDialog& d) {
         Click(d, "OptStyle");
         Type(d, "StyleEdit", "site.css");
         Type(d, "HTMLTitleEdit", longTitle);
         Click(d, "OKBtn");
       },
       true,
       [](TSettings& s) {
         s.StyleSheet.Assign("site.css");
         s.PageTitle.Assign(std::string(255, 't'));
       }},
      {"a stylesheet typed while the link is off is dropped",
       {},
       [](QDialog& d) {
         // The field takes text because it starts enabled, but OK goes by the box and not by the
         // field.
         Type(d, "StyleEdit", "site.css");
         Click(d, "OKBtn");
       },
       true,
       {}},
      {"unlinking a stored stylesheet empties it",
       [](TSettings& s) { s.StyleSheet.Assign("old.css"); },
       [](QDialog& d) {
         // No flag for the link is set in this row: a stored name is enough to check the box.
         EXPECT_TRUE(Checked(d, "OptStyle"));
         EXPECT_EQ(Control<QLineEdit>(d, "StyleEdit").text(), "old.css");
         Click(d, "OptStyle");
         EXPECT_FALSE(Control<QLineEdit>(d, "StyleEdit").isEnabled());
         Click(d, "OKBtn");
       },
       true,
       [](TSettings& s) { s.StyleSheet.Assign(""); }},
      {"a fragment hides the panel and still stores its values",
       [](TSettings& s) { s.StyleSheet.Assign("a.css"); },
       [](QDialog& d) {
         Type(d, "HTMLTitleEdit", "Songs");
         Click(d, "OptFullpage");
         // Hiding does not clear the fields, so a.css stays and the title is stored.
         EXPECT_FALSE(Control<QWidget>(d, "PagePanel").isVisible());
         Click(d, "OKBtn");
       },
       true,
       [](TSettings& s) { s.Fullpage = 0; s.PageTitle.Assign("Songs"); }},
      {"Cancel after changes keeps everything",
       {},
       [](QDialog& d) {
         Click(d, "OptFullpage");
         Click(d, "OptMP3");
         Type(d, "HTMLTitleEdit", "Songs");
         Click(d, "CancelBtn");
       },
       false,
       {}},
      {"the close box keeps everything",
       {},
       [](QDialog& d) {
         Click(d, "OptSameName");
         d.close();
       },
       false,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows that end with OK write to Settings, which would otherwise leak into the next row.
    ApplyDefaults();
    if (c.before)
      c.before(Settings);
    // Copied after before() and ahead of the dialog, so expected differs from the starting state
    // just by what after() changes.
    TSettings expected = Settings;
    if (c.after)
      c.after(expected);
    dialogs.DialogScript = c.user;
    EXPECT_EQ(dialog.Execute(), c.ok);
    EXPECT_TRUE(SameBytes(Settings, expected));
  }
}

TEST_F(OptionsTest, EachOpeningShowsTheStoredStateAgain) {
  // Flips one box that is on by default and one that is off, then cancels. The second opening must
  // undo both, which shows that widgets are reloaded from Settings and do not keep their last
  // state.
  dialogs.DialogScript = [](QDialog& d) {
    Click(d, "OptFullpage");
    Click(d, "OptWMA");
    Click(d, "CancelBtn");
  };
  dialog.Execute();
  dialogs.DialogScript = [](QDialog& d) {
    EXPECT_TRUE(Checked(d, "OptFullpage"));
    EXPECT_FALSE(Checked(d, "OptWMA"));
    EXPECT_TRUE(Control<QWidget>(d, "PagePanel").isVisible());
  };
  dialog.Execute();
  EXPECT_EQ(dialogs.DialogScriptRuns, 2);
}

// Unlike the box, the field's enabled state is not reset by an opening: with the same unchecked
// box it is enabled in a fresh dialog, but still disabled here after the second click.
TEST_F(OptionsTest, StyleFieldFollowsItsBoxOnceToggled) {
  dialogs.DialogScript = [](QDialog& d) {
    Click(d, "OptStyle");
    EXPECT_TRUE(Control<QLineEdit>(d, "StyleEdit").isEnabled());
    Click(d, "OptStyle");
    EXPECT_FALSE(Control<QLineEdit>(d, "StyleEdit").isEnabled());
  };
  dialog.Execute();
  // The next opening leaves the box unchecked, so nothing enables the field.
  dialogs.DialogScript = [](QDialog& d) {
    EXPECT_FALSE(Control<QLineEdit>(d, "StyleEdit").isEnabled());
  };
  dialog.Execute();
  EXPECT_EQ(dialogs.DialogScriptRuns, 2);
}

}  // namespace
