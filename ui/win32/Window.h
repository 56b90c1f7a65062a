#pragma once

#include <windows.h>

#include "ui/common/Layout.h"
#include "ui/win32/LayoutControls.h"

class TBoxes;

// What both windows of the program are: a top-level window of a class of its
// own, in its frame's caption, client size and font at the display's dots
// per inch, centred on the screen's work area and made hidden; destroyed with
// its object (or before, by the system, as a window its owner took along).
// Its messages are answered by HandleMessage, and an error one raises is
// reported in the error box.
class TWindow {
public:
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  HWND Handle() const { return Window; }
  // The control of the window's layout with id.
  template <typename TId>
  HWND Control(TId id) const {
    return GetDlgItem(Window, static_cast<int>(id));
  }

protected:
  // boxes: where the errors of the window's messages are reported.
  explicit TWindow(TBoxes& boxes) : Boxes(boxes) {}

  // Makes the window of class className (registered on the way) with the
  // frame's caption and kind, and moreExStyle besides, at the system's dots
  // per inch. Raises an error when the system makes no window.
  void Create(const char* className, const TWindowFrame& frame, DWORD moreExStyle, HWND owner);
  // Destroys the window, if it is still there, without a word to this object.
  void Destroy();

  // Shows the window and its controls at dpi, at suggested (the window's new
  // place, from the system) when given: a new font, the controls placed anew
  // (Rescaled), the frame sized (OuterSize).
  void Rescale(UINT dpi, const RECT* suggested);
  // Places the controls in Font at Dpi, with whatever else the scale changes.
  virtual void Rescaled() = 0;
  // The window's outer size at Dpi: the frame's client size and the frame.
  virtual SIZE OuterSize() const;

  // Keeps the window's control that has the focus, if one has, for
  // RestoreFocus: as the window is deactivated or hidden.
  void RememberFocus();
  // Gives the focus back to the control kept last, or to first when none
  // was kept or the user can no longer reach it (hidden or disabled).
  void RestoreFocus(HWND first);

  // Answers a message. This base moves the focus for WM_NEXTDLGCTL (a
  // multi-line edit hands Tab on to its parent so), rescales the window for
  // WM_DPICHANGED, forgets the handle once the window is gone, and leaves the
  // rest to the system.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  HWND Window = nullptr;
  HFONT Font = nullptr;
  // The dots per inch of the display that shows the window.
  UINT Dpi = LayoutDpi;

private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) noexcept;

  TBoxes& Boxes;
  // The control that had the focus when the window last lost it.
  HWND LastFocus = nullptr;
  const TWindowFrame* Frame = nullptr;
  DWORD Style = 0;
  DWORD ExStyle = 0;
};
