#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QWidget>

// A control of window by its fixed name; fails the test when there is none.
template <typename TControl>
TControl& Control(const QWidget& window, const char* name) {
  auto* control = window.findChild<TControl*>(name);
  // GoogleTest reports the exception as the test's failure and ends it.
  if (!control)
    throw std::logic_error(std::string("no control ") + name);
  return *control;
}

inline void Click(const QWidget& window, const char* name) {
  QTest::mouseClick(&Control<QAbstractButton>(window, name), Qt::LeftButton);
}

// Replaces the field's text by typing, as a user would.
inline void Type(const QWidget& window, const char* name, const QString& text) {
  auto& field = Control<QLineEdit>(window, name);
  field.selectAll();
  QTest::keyClick(&field, Qt::Key_Delete);
  // A character beyond ASCII comes as an input method brings it: a key
  // without a key code of its own, with the character as its text (a pair
  // of surrogates at once).
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    if (text[i].unicode() < 0x80)
      QTest::keyClick(&field, text[i].toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
    i += length - 1;
  }
}

// Drags data onto the middle of target, as a file manager starts a drag that
// offers these actions, and drops it there unless the drag is refused on
// entering; whether the drop was taken. A taken drag is always a copy: a
// move would have the file manager take the file away.
inline bool DragAndDrop(QWidget& target, QMimeData& data,
                        Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) {
  const QPointF at = QRectF(target.rect()).center();
  QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  if (!enter.isAccepted())
    return false;
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  return drop.isAccepted();
}
