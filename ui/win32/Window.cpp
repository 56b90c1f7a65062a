#include "ui/win32/Window.h"

#include <stdexcept>
#include <string>

#include "ui/common/Boxes.h"

#include "ui/win32/Resources.h"

namespace {

// Registers a window class of this module whose windows run procedure.
void RegisterWindowClass(const char* name, WNDPROC procedure) {
  WNDCLASSEXA type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = procedure;
  type.hInstance = GetModuleHandleA(nullptr);
  type.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  type.hIcon = static_cast<HICON>(LoadImageA(type.hInstance, MAKEINTRESOURCEA(IDI_TUNELARK),
                                             IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  type.hIconSm = static_cast<HICON>(LoadImageA(type.hInstance, MAKEINTRESOURCEA(IDI_TUNELARK),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = name;
  // A second registration (another window of the class) fails harmlessly.
  RegisterClassExA(&type);
}

}  // namespace

void TWindow::Create(const char* className, const TWindowFrame& frame, DWORD moreExStyle,
                     HWND owner) {
  // Neither frame has a sizing border.
  const DWORD style = frame.Kind == TFrameKind::Dialog ? WS_POPUP | WS_CAPTION | WS_SYSMENU
                                                       : WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  const DWORD exStyle = (frame.Kind == TFrameKind::Dialog ? WS_EX_DLGMODALFRAME : 0) | moreExStyle;
  RegisterWindowClass(className, &TWindow::Procedure);
  Frame = &frame;
  Style = style;
  ExStyle = exStyle;
  Dpi = SystemDpi();
  Font = CreateWindowFont(frame, Dpi);
  const RECT place = CenteredFrame(frame, style, exStyle, Dpi);
  const std::string caption(frame.Caption);
  if (!CreateWindowExA(exStyle, className, caption.c_str(), style, place.left, place.top,
                       place.right - place.left, place.bottom - place.top, owner, nullptr,
                       GetModuleHandleA(nullptr), this))
    throw std::runtime_error(std::string(NoScreenMsg));
}

TWindow::~TWindow() {
  Destroy();
  // Only once the controls that used it are gone.
  if (Font)
    DeleteObject(Font);
}

void TWindow::Destroy() {
  // An owned window is gone already when its owner was closed.
  if (!Window)
    return;
  // Messages from here on are the system's alone.
  SetWindowLongPtrA(Window, GWLP_USERDATA, 0);
  DestroyWindow(Window);
  Window = nullptr;
}

void TWindow::Rescale(UINT dpi, const RECT* suggested) {
  Dpi = dpi;
  const HFONT old = Font;
  Font = CreateWindowFont(*Frame, Dpi);
  Rescaled();
  DeleteObject(old);
  const SIZE size = OuterSize();
  SetWindowPos(Window, nullptr, suggested ? suggested->left : 0, suggested ? suggested->top : 0,
               size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | (suggested ? 0 : SWP_NOMOVE));
  InvalidateRect(Window, nullptr, TRUE);
}

SIZE TWindow::OuterSize() const {
  return FrameSize(*Frame, Style, ExStyle, Dpi);
}

void TWindow::RememberFocus() {
  if (const HWND focus = GetFocus(); IsChild(Window, focus))
    LastFocus = focus;
}

// System glue, no rule of the program's: the dialog manager does this for a
// dialog, and Qt for every window; a window of the program's own class does
// it here. The fallback is the system's too: a hidden or disabled control
// can take no focus. Where the focus lands is the layout's (the first
// control of the keyboard order) or the options dialog's contract (OK).
void TWindow::RestoreFocus(HWND first) {
  if (!LastFocus || !IsWindowVisible(LastFocus) || !IsWindowEnabled(LastFocus))
    LastFocus = first;
  SetFocus(LastFocus);
}

LRESULT CALLBACK TWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) noexcept {
  if (message == WM_NCCREATE) {
    auto* object = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    object->Window = window;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  auto* object = reinterpret_cast<TWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!object)
    return DefWindowProcA(window, message, wParam, lParam);
  // No exception unwinds through the system's code. The steps report their
  // own errors; whatever else a message raises is reported the same way.
  LRESULT result = 0;
  RunReported(object->Boxes, [&] { result = object->HandleMessage(message, wParam, lParam); });
  return result;
}

LRESULT TWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NEXTDLGCTL:
      if (LOWORD(lParam))
        SetFocus(reinterpret_cast<HWND>(wParam));
      else
        MoveFocus(Window, wParam != 0);
      return 0;
    case WM_DPICHANGED:
      Rescale(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_NCDESTROY: {
      // The handle names no window from here on.
      const HWND window = Window;
      Window = nullptr;
      return DefWindowProcA(window, message, wParam, lParam);
    }
    default:
      return DefWindowProcA(Window, message, wParam, lParam);
  }
}
