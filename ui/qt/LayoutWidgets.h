#pragma once

#include <algorithm>
#include <string_view>
#include <vector>
#include <type_traits>

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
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
  if (const auto colour = place.CaptionColour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::ButtonText, QColor(colour->Red, colour->Green, colour->Blue));
    control->setPalette(palette);
  }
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

// The control id of window, made by Make.
template <typename TControl, typename TId>
TControl* ControlOf(const QWidget* window, TId id) {
  return window->findChild<TControl*>(Latin1(PlaceOf(id).Name));
}

// Caption, fixed client size, font and frame of a window.
inline void ApplyWindowFrame(QWidget* window, const TWindowFrame& frame) {
  const Qt::WindowFlags common = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  switch (frame.Kind) {
    case TFrameKind::MinimiseOnly:
      window->setWindowFlags(Qt::Window | common | Qt::WindowMinimizeButtonHint);
      break;
    case TFrameKind::Dialog:
      window->setWindowFlags(Qt::Dialog | common);
      break;
  }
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

// Presses a button when Enter, alone or from the keypad, reaches the control
// it watches.
class TEnterPresses : public QObject {
public:
  TEnterPresses(QObject* parent, QPushButton* button) : QObject(parent), Button(button) {}

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress)
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    if (!key->isAutoRepeat())
      Button->click();
    return true;
  }

private:
  QPushButton* Button;
};

// Enter on each control of the table that the keyboard reaches presses the
// button EnterPresses names for it.
template <typename TId, std::size_t N>
void PressOnEnter(QWidget* window, const TControlPlace<TId> (&table)[N]) {
  for (const auto& place : table)
    if (const TId button = EnterPresses(place.Id); place.TabOrder > 0 && button != TId::None)
      ControlOf<QWidget>(window, place.Id)
          ->installEventFilter(new TEnterPresses(window, ControlOf<QPushButton>(window, button)));
}
