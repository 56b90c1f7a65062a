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

// Creates the control of spec at its place in parent, under its fixed name,
// with its caption when it has one.
template <typename TControl, typename TId>
TControl* Make(QWidget* parent, const TControlPlace<TId>& spec) {
  auto* control = new TControl(parent);
  control->setObjectName(Latin1(spec.Name));
  control->setGeometry(spec.X, spec.Y, spec.W, spec.H);
  if (!spec.Caption.empty()) {
    if constexpr (requires { control->setTitle(QString()); })
      control->setTitle(Latin1(spec.Caption));
    else if constexpr (requires { control->setText(QString()); })
      control->setText(Latin1(spec.Caption));
  }
  // A label is as wide as its caption, which is how the sizes were measured;
  // the face that stands in for the window font may need a pixel more.
  if constexpr (std::is_base_of_v<QLabel, TControl>)
    control->resize(std::max(spec.W, control->sizeHint().width()), spec.H);
  return control;
}

// Creates the control id in its parent, which must already exist: the window
// itself, or the holder the layout names.
template <typename TControl, typename TId>
TControl* Make(QWidget* window, TId id) {
  const auto& spec = PlaceOf(id);
  QWidget* parent = window;
  if (spec.Parent != TId::None)
    parent = window->findChild<QWidget*>(Latin1(PlaceOf(spec.Parent).Name));
  return Make<TControl>(parent, spec);
}

// Caption, fixed client size and font of a window.
inline void ApplyWindowFrame(QWidget* window, const TWindowFrame& spec) {
  window->setObjectName(Latin1(spec.Name));
  window->setWindowTitle(Latin1(spec.Caption));
  window->setFixedSize(spec.ClientWidth, spec.ClientHeight);
  QFont font(Latin1(spec.FontName));
  font.setPixelSize(spec.FontPixels);
  font.setBold(spec.FontBold);
  window->setFont(font);
}

// The keyboard order of the layout table, first to last.
template <typename TId, std::size_t N>
void SetTabOrder(const QWidget* window, const TControlPlace<TId> (&table)[N]) {
  std::vector<const TControlPlace<TId>*> order;
  for (const auto& spec : table)
    if (spec.TabOrder > 0)
      order.push_back(&spec);
  std::sort(order.begin(), order.end(),
            [](const auto* a, const auto* b) { return a->TabOrder < b->TabOrder; });
  QWidget* previous = nullptr;
  for (const auto* spec : order) {
    auto* control = window->findChild<QWidget*>(Latin1(spec->Name));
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
