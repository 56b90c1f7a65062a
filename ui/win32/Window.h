#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/common/Layout.h"

class TBoxes;

// What the standard Windows controls make of the layout table: one child
// window per control, all of them children of the window itself.

// The window class and styles that show a control of kind.
struct TControlClass {
  const char* ClassName;
  DWORD Style;
  DWORD ExStyle;
};
TControlClass ClassOf(TControlKind kind);

// A panel is no window: its controls stand for it, shown and hidden together.
inline bool HasWindow(TControlKind kind) { return kind != TControlKind::Panel; }

// A control's place in the client area of the window: its position inside
// its holders added up.
template <typename TId, std::size_t N>
RECT ClientRectOf(const TControlPlace<TId> (&table)[N], const TControlPlace<TId>& spec) {
  RECT place{spec.X, spec.Y, spec.X + spec.W, spec.Y + spec.H};
  for (TId holder = spec.Parent; holder != TId::None;) {
    const auto& outer = PlaceOf(table, holder);
    OffsetRect(&place, outer.X, outer.Y);
    holder = outer.Parent;
  }
  return place;
}

// The controls in the order they are made, which is their order in front to
// back and the order the dialog manager walks for the keyboard: those the
// keyboard reaches, in keyboard order; then the labels; then the frames that
// hold other controls, so that they lie behind them; last the bevel, which
// paints all of its inside, behind everything.
template <typename TId>
int CreationRank(const TControlPlace<TId>& spec) {
  if (spec.TabOrder > 0)
    return spec.TabOrder;
  switch (spec.Kind) {
    case TControlKind::GroupBox:
    case TControlKind::Panel: return 2000;
    case TControlKind::Bevel: return 3000;
    default: return 1000;
  }
}

template <typename TId, std::size_t N>
std::vector<const TControlPlace<TId>*> CreationOrder(const TControlPlace<TId> (&table)[N]) {
  std::vector<const TControlPlace<TId>*> order;
  for (const auto& spec : table)
    order.push_back(&spec);
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    return CreationRank(*a) < CreationRank(*b);
  });
  return order;
}

// Makes one child window for the control of spec at place, with its id, its
// caption and font. extraStyle is added to the kind's styles.
HWND CreateControl(HWND window, TControlKind kind, int id, const RECT& place,
                   std::string_view caption, HFONT font, DWORD extraStyle);

// Makes every control of table in window (see CreationOrder). extraStyle(id)
// gives a control's styles beyond those of its kind.
template <typename TId, std::size_t N, typename TExtraStyle>
void CreateControls(HWND window, const TControlPlace<TId> (&table)[N], HFONT font,
                    TExtraStyle extraStyle) {
  for (const auto* spec : CreationOrder(table))
    if (HasWindow(spec->Kind))
      CreateControl(window, spec->Kind, static_cast<int>(spec->Id), ClientRectOf(table, *spec),
                    spec->Caption, font, extraStyle(spec->Id));
}

// The window's outer rectangle for its client size and styles, in the middle
// of the screen's work area.
RECT CenteredFrame(const TWindowFrame& spec, DWORD style, DWORD exStyle);

// The font of a window spec, made for its controls; the caller deletes it
// once they are gone.
HFONT CreateWindowFont(const TWindowFrame& spec);

// A child's text, as the system keeps it: 8-bit, in the system's code page.
std::string WindowText(HWND control);

// Moves the focus in window as Tab (previous: Shift+Tab) would: for a
// multi-line edit, which hands Tab on to its parent as a dialog's would.
void MoveFocus(HWND window, bool previous);

// What both windows of the program are: a top-level window of a class of its
// own, in its frame's caption, client size and font, centred on the screen's
// work area and made hidden; destroyed with its object (or before, by the
// system, as a window its owner took along). Its messages are answered by
// HandleMessage, and an error one raises is reported in the error box.
class TWindow {
public:
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  HWND Handle() const { return Window; }

protected:
  // boxes: where the errors of the window's messages are reported.
  explicit TWindow(TBoxes& boxes) : Boxes(boxes) {}

  // Makes the window of class className (registered on the way) with the
  // frame's caption and font. Raises an error when the system makes no window.
  void Create(const char* className, const TWindowFrame& frame, DWORD style, DWORD exStyle,
              HWND owner);

  // Answers a message. This base moves the focus for WM_NEXTDLGCTL (a
  // multi-line edit hands Tab on to its parent so), forgets the handle once
  // the window is gone, and leaves the rest to the system.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  HWND Window = nullptr;
  HFONT Font = nullptr;

private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) noexcept;

  TBoxes& Boxes;
};
