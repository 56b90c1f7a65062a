#pragma once

#include <algorithm>
#include <initializer_list>
#include <type_traits>

#include <QLabel>
#include <QScreen>
#include <QString>
#include <QWidget>

// Creates a control at its place on parent under its fixed name, with its
// caption when it has one.
template <typename TControl>
TControl* Make(QWidget* parent, const char* name, int x, int y, int w, int h,
               const char* caption = nullptr) {
  auto* control = new TControl(parent);
  control->setObjectName(QLatin1String(name));
  control->setGeometry(x, y, w, h);
  if (caption) {
    if constexpr (requires { control->setTitle(QString()); })
      control->setTitle(QString::fromLatin1(caption));
    else if constexpr (requires { control->setText(QString()); })
      control->setText(QString::fromLatin1(caption));
  }
  // A label is as wide as its caption, which is how the sizes above were
  // measured; the face that stands in for the window font may need a pixel more.
  if constexpr (std::is_base_of_v<QLabel, TControl>)
    control->resize(std::max(w, control->sizeHint().width()), h);
  return control;
}

// The keyboard order, first to last.
inline void SetTabOrder(std::initializer_list<QWidget*> controls) {
  QWidget* previous = nullptr;
  for (QWidget* control : controls) {
    if (previous)
      QWidget::setTabOrder(previous, control);
    previous = control;
  }
}

// Places a window in the middle of its screen.
inline void CenterOnScreen(QWidget* window) {
  if (const QScreen* screen = window->screen())
    window->move(screen->availableGeometry().center() - window->rect().center());
}
