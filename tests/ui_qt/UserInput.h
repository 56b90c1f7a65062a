#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <QAbstractButton>
#include <QLineEdit>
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
  QTest::keyClicks(&field, text);
}
