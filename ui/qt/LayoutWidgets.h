#pragma once

#include <algorithm>
#include <string_view>
#include <vector>
#include <type_traits>

#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QString>
#include <QWidget>

#include "ui/common/Layout.h"

inline QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Creates the control of place at its place in parent, under its fixed name,
// with its caption when it has one.
template <typename TControl, typename TId>
TControl* Make(QWidget* parent, const TControlPlace<TId>& place) {
  auto* control = new TControl(parent);
  control->setObjectName(Latin1(place.Name));
  control->setGeometry(place.X, place.Y, place.W, place.H);
  if (!place.Caption.empty()) {
    if constexpr (requires { control->setTitle(QString()); })
      control->setTitle(Latin1(place.Caption));
    else if constexpr (requires { control->setText(QString()); })
      control->setText(Latin1(place.Caption));
  }
  // A label is as wide as its caption, which is how the sizes were measured;
  // the face that stands in for the window font may need a pixel more.
  if constexpr (std::is_base_of_v<QLabel, TControl>)
    control->resize(std::max(place.W, control->sizeHint().width()), place.H);
  return control;
}

// Creates the control id in its parent, which must already exist: the window
// itself, or the holder the layout names.
template <typename TControl, typename TId>
TControl* Make(QWidget* window, TId id) {
  const auto& place = PlaceOf(id);
  QWidget* parent = window;
  if (place.Parent != TId::None)
    parent = window->findChild<QWidget*>(Latin1(PlaceOf(place.Parent).Name));
  return Make<TControl>(parent, place);
}

// Caption, fixed client size and font of a window.
inline void ApplyWindowFrame(QWidget* window, const TWindowFrame& frame) {
  window->setObjectName(Latin1(frame.Name));
  window->setWindowTitle(Latin1(frame.Caption));
  window->setFixedSize(frame.ClientWidth, frame.ClientHeight);
  QFont font(Latin1(frame.FontName));
  font.setPixelSize(frame.FontPixels);
  font.setBold(frame.FontBold);
  window->setFont(font);
}

// The keyboard order of the layout table, first to last.
template <typename TId, std::size_t N>
void SetTabOrder(const QWidget* window, const TControlPlace<TId> (&table)[N]) {
  std::vector<const TControlPlace<TId>*> order;
  for (const auto& place : table)
    if (place.TabOrder > 0)
      order.push_back(&place);
  std::sort(order.begin(), order.end(),
            [](const auto* a, const auto* b) { return a->TabOrder < b->TabOrder; });
  QWidget* previous = nullptr;
  for (const auto* place : order) {
    auto* control = window->findChild<QWidget*>(Latin1(place->Name));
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
