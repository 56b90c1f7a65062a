#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ui/common/Layout.h"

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

// The layout is written for 96 dots per inch; a window shows it at its own
// display's, every position, size and font scaled alike.
constexpr UINT LayoutDpi = 96;
inline int Scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), LayoutDpi); }

// The dots per inch of the display that shows window; on systems before
// Windows 10, the one value all displays share.
UINT DpiOf(HWND window);
// The dots per inch a new window starts with.
UINT SystemDpi();

// A control's place in the client area of the window at dpi: its position
// inside its holders added up, then position and size scaled.
template <typename TId, std::size_t N>
RECT ClientRectOf(const TControlPlace<TId> (&table)[N], const TControlPlace<TId>& place, UINT dpi) {
  int x = place.X, y = place.Y;
  for (TId holder = place.Parent; holder != TId::None;) {
    const auto& outer = PlaceOf(table, holder);
    x += outer.X;
    y += outer.Y;
    holder = outer.Parent;
  }
  const int left = Scaled(x, dpi), top = Scaled(y, dpi);
  return {left, top, left + Scaled(place.W, dpi), top + Scaled(place.H, dpi)};
}

// The field a label names, None for a label of its own.
template <typename TId, std::size_t N>
TId FieldOf(const TLabelFor<TId> (&labels)[N], TId label) {
  for (const auto& pair : labels)
    if (pair.Label == label)
      return pair.Field;
  return TId::None;
}

// The controls in the order they are made, which is their order in front to
// back and the order the dialog manager walks for the keyboard: those the
// keyboard reaches, in keyboard order, each field right after its label
// (screen readers name a field by the label made just before it); then the
// other labels; then the frames that hold other controls, so that they lie
// behind them; last the bevel, which paints all of its inside, behind
// everything.
template <typename TId, std::size_t N, std::size_t L>
std::vector<const TControlPlace<TId>*> CreationOrder(const TControlPlace<TId> (&table)[N],
                                                    const TLabelFor<TId> (&labels)[L]) {
  const auto rank = [&](const TControlPlace<TId>& place) {
    if (place.TabOrder > 0)
      return 2 * place.TabOrder;
    if (const TId field = FieldOf(labels, place.Id); field != TId::None)
      return 2 * PlaceOf(table, field).TabOrder - 1;
    switch (place.Kind) {
      case TControlKind::GroupBox:
      case TControlKind::Panel: return 4000;
      case TControlKind::Bevel: return 6000;
      default: return 2000;
    }
  };
  std::vector<const TControlPlace<TId>*> order;
  for (const auto& place : table)
    order.push_back(&place);
  std::stable_sort(order.begin(), order.end(),
                   [&](const auto* a, const auto* b) { return rank(*a) < rank(*b); });
  return order;
}

// Makes one child window for a control of kind, with its id and caption, in
// the kind's styles; PlaceControl gives it its place.
HWND CreateControl(HWND window, TControlKind kind, int id, std::string_view caption);

// Puts control at place (client pixels of its window) in font.
void PlaceControl(HWND control, TControlKind kind, const RECT& place, HFONT font);

// A caption (check box or label) lies in front of the field it names, and
// where it reaches into the field (the layout's sizes overlap by a pixel
// there) it would paint over the field's border: each of captions is cut
// back to the edges of the fields it overlaps.
void ClipToFields(const std::vector<HWND>& captions, const std::vector<HWND>& fields);

// Places every control of table in window at dpi, in font: when it is made
// and again when the window moves to a display of other dots per inch.
template <typename TId, std::size_t N>
void PlaceControls(HWND window, const TControlPlace<TId> (&table)[N], HFONT font, UINT dpi) {
  std::vector<HWND> captions, fields;
  for (const auto& place : table) {
    if (!HasWindow(place.Kind))
      continue;
    const HWND control = GetDlgItem(window, static_cast<int>(place.Id));
    PlaceControl(control, place.Kind, ClientRectOf(table, place, dpi), font);
    if (place.Kind == TControlKind::CheckBox || place.Kind == TControlKind::Label)
      captions.push_back(control);
    else if (place.Kind == TControlKind::Edit || place.Kind == TControlKind::ComboBox ||
             place.Kind == TControlKind::Memo)
      fields.push_back(control);
  }
  ClipToFields(captions, fields);
}

// Makes every control of table in window (see CreationOrder) and places them
// at dpi.
template <typename TId, std::size_t N, std::size_t L>
void CreateControls(HWND window, const TControlPlace<TId> (&table)[N],
                    const TLabelFor<TId> (&labels)[L], HFONT font, UINT dpi) {
  for (const auto* place : CreationOrder(table, labels))
    if (HasWindow(place->Kind))
      CreateControl(window, place->Kind, static_cast<int>(place->Id), place->Caption);
  PlaceControls(window, table, font, dpi);
}

// The window's outer size for its client size at dpi, with its styles.
SIZE FrameSize(const TWindowFrame& frame, DWORD style, DWORD exStyle, UINT dpi);

// The window's outer rectangle for its client size at dpi, in the middle of
// the screen's work area.
RECT CenteredFrame(const TWindowFrame& frame, DWORD style, DWORD exStyle, UINT dpi);

// The font of a window frame at dpi, made for its controls; the caller
// deletes it once they are gone or use another.
HFONT CreateWindowFont(const TWindowFrame& frame, UINT dpi);

// The program's icon in the size Windows shows it at dpi: big (Alt+Tab)
// or small (caption); shared, never to be destroyed.
HICON ProgramIcon(bool big, UINT dpi);
// An icon of this program's resources in the square size of pixels; the
// caller destroys it.
HICON LoadIconSized(int id, int pixels);

// A child's text in the system's code page (8-bit), and as the system keeps
// it (UTF-16), for the fields that hold paths.
std::string WindowText(HWND control);
std::wstring WideWindowText(HWND control);

// Moves the focus in window as Tab (previous: Shift+Tab) would: for a
// multi-line edit, which hands Tab on to its parent as a dialog's would.
void MoveFocus(HWND window, bool previous);
