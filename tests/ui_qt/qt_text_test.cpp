/*
 * Checks that byte strings pass into QString and back without loss, valid UTF-8 or not, and that a
 * message box takes its text literally. A byte that cannot be decoded is expected as one lone
 * surrogate, 0xDC00 plus the byte: E9 becomes DCE9, and ToStd turns that back into E9.
 */
#include <gtest/gtest.h>

#include <string>

#include <QLabel>
#include <QMessageBox>

#include "ui/qt/Dialogs.h"
#include "ui/qt/Strings.h"

namespace {

TEST(QtStrings, EveryByteSequenceSurvivesTheTripThroughQt) {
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
    EXPECT_EQ(ToQt(c.bytes), c.shown);
    EXPECT_EQ(ToStd(ToQt(c.bytes)), c.bytes);
  }
  // Starts with a zero byte, so both conversions have to go by length and not stop at a
  // terminator.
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
  // The label is the widget that draws the text, so its format matters as much as the box's own.
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(ToStd(label->text()), text);
}

}  // namespace
