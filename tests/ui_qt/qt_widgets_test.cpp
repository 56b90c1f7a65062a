/*
 * Checks text conversion, message boxes, window frames, button colours and the Enter key of the
 * options dialog. Most tests build an object and read its properties; the options dialog is the
 * one that is run, with DialogScript pressing a key inside Execute().
 */
#include <gtest/gtest.h>

#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QMessageBox>
#include <QPushButton>

#include "ScriptedQtDialogs.h"
#include "settings/Settings.h"
#include "ui/common/Layout.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/LayoutWidgets.h"
#include "ui/qt/M3uopts.h"
#include "ui/qt/Strings.h"

namespace {

TEST(QtStrings, EveryByteSequenceSurvivesTheTripThroughQt) {
  // Decoded loosely, ED B2 80 would give U+DC80, which is also the form of the single byte 80, and
  // the way back could not tell them apart. Hence each of its three bytes is expected on its own.
  // F4 90 80 80 would be U+110000, just past the last code point, U+10FFFF.
  struct {
    const char* name;
    std::string bytes;
    QString shown;  // as a field shows it
  } const cases[] = {
      {"ASCII", "list.m3u", "list.m3u"},
      {"UTF-8", "caf\xC3\xA9.m3u", QString::fromUtf8("caf\xC3\xA9.m3u")},
      {"four-byte UTF-8", "\xF0\x9F\x8E\xB5", QString::fromUtf8("\xF0\x9F\x8E\xB5")},
      {"Latin-1", "caf\xE9.m3u", QString("caf") + QChar(0xDCE9) + ".m3u"},
      {"a sequence cut short", "\xC3", QString(QChar(0xDCC3))},
      {"an overlong slash", "\xC0\xAF", QString(QChar(0xDCC0)) + QChar(0xDCAF)},
      {"an encoded surrogate", "\xED\xB2\x80",
       QString(QChar(0xDCED)) + QChar(0xDCB2) + QChar(0xDC80)},
      {"beyond Unicode", "\xF4\x90\x80\x80",
       QString(QChar(0xDCF4)) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The round trip alone would pass with any reversible scheme, so the form in between is pinned
    // as well.
    EXPECT_EQ(ToQt(c.bytes), c.shown);
    EXPECT_EQ(ToStd(ToQt(c.bytes)), c.bytes);
  }
  // In ascending order no lead byte is followed by a continuation byte, so each byte from 80 up is
  // invalid where it stands.
  std::string everyByte;
  for (int b = 0; b < 256; ++b)
    everyByte += static_cast<char>(b);
  EXPECT_EQ(ToStd(ToQt(everyByte)), everyByte);
  // A lone surrogate that no byte became is not a byte.
  EXPECT_EQ(ToStd(QString(QChar(0xD800))), "\xEF\xBF\xBD");
}

TEST(QtBoxes, ShowTheirTextAsItIsNeverAsMarkup) {
  const std::string text = "'<b>6</b><img src=\"/dev/zero\"><a href=\"x\">x</a>' is not a valid "
                           "integer value.";
  const auto box = MakeBox(QMessageBox::Critical, "Tunelark", text, QMessageBox::Ok);
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  // QLabel returns the string as it was set under either format, so this shows that nothing was
  // escaped or cut, while the format checks rule out markup.
  EXPECT_EQ(ToStd(label->text()), text);
}

// Each kind of box in the look the program gives it: a question answers
// Cancel to Escape and the close box.
TEST(QtBoxes, EachKindHasItsCaptionSymbolAndButtons) {
  struct {
    TBoxKind kind;
    const char* caption;
    QMessageBox::Icon icon;
    bool cancel;
  } const kinds[] = {
      {TBoxKind::Error, "Error", QMessageBox::Critical, false},
      {TBoxKind::Warning, "Warning", QMessageBox::Warning, true},
      {TBoxKind::Message, "Tunelark", QMessageBox::NoIcon, false},
      {TBoxKind::ErrorBox, "Tunelark", QMessageBox::Critical, false},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.caption);
    const auto box = MakeBox(k.kind, "text");
    EXPECT_EQ(box->windowTitle(), k.caption);
    EXPECT_EQ(box->icon(), k.icon);
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Ok));
    // button() returns null for a standard button the box does not have.
    EXPECT_EQ(box->button(QMessageBox::Cancel) != nullptr, k.cancel);
    if (k.cancel) {
      EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel));
    }
  }
}

// The frames and the red caption are the layout's: a main window that can be
// minimised, a dialog that cannot; neither can be maximised.
TEST(QtLayout, FramesAndCaptionColoursComeFromTheTable) {
  QWidget window;
  ApplyWindowFrame(&window, MainWindow);
  // windowType() leaves out the hint flags, which are therefore tested separately.
  EXPECT_EQ(window.windowType(), Qt::Window);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  QDialog dialog;
  ApplyWindowFrame(&dialog, OptionsWindow);
  EXPECT_EQ(dialog.windowType(), Qt::Dialog);
  EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

  const auto* create = Make<QPushButton>(&window, TMainId::CreateButton);
  const auto* text = Make<QPushButton>(&window, TMainId::TextButton);
  EXPECT_EQ(create->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
  // A second button from the same table shows that red belongs to one entry and not to buttons in
  // general.
  EXPECT_NE(text->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
}

// Enter in the options dialog means OK, but on Cancel, wherever the focus is.
TEST(QtOptions, EnterMeansOkUnlessCancelHasTheFocus) {
  // The rows cover push buttons, a check box, a combo box and a line edit, since each kind of
  // widget could treat Enter in its own way.
  struct {
    const char* control;
    bool ok;
  } const rows[] = {
      {"OKBtn", true}, {"CancelBtn", false}, {"OptType", true}, {"ArtistBox", true},
      {"HTMLTitleEdit", true},
  };
  TScriptedQtDialogs dialogs;
  TOptionsDlg options(dialogs);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.control);
    ApplyDefaults();
    // Capturing row by reference is fine because the script runs within Execute() of the same
    // pass.
    dialogs.DialogScript = [&](QDialog& dialog) {
      auto* control = dialog.findChild<QWidget*>(row.control);
      // A failed ASSERT leaves just this lambda; the loop goes on with the next row.
      ASSERT_NE(control, nullptr);
      control->setFocus();
      QTest::keyClick(control, Qt::Key_Return);
    };
    EXPECT_EQ(options.Execute(), row.ok);
  }
  EXPECT_EQ(dialogs.DialogScriptRuns, static_cast<int>(std::size(rows)));
}

}  // namespace
