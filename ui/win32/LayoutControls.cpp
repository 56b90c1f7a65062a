#include "ui/win32/LayoutControls.h"

#include <map>
#include <utility>

#include "ui/win32/Resources.h"

namespace {

// A function of user32 that older Windows versions lack (those before
// Windows 10 know one DPI for all displays): null there.
template <typename TFunction>
TFunction SystemFunction(const char* name) {
  return reinterpret_cast<TFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

int TextWidth(HWND window, HFONT font, const std::string& text) {
  HDC dc = GetDC(window);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size.cx;
}

}  // namespace

TControlClass ClassOf(TControlKind kind) {
  constexpr DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  switch (kind) {
    case TControlKind::GroupBox: return {"BUTTON", child | BS_GROUPBOX, 0};
    case TControlKind::Panel: return {nullptr, 0, 0};
    case TControlKind::Bevel: return {"STATIC", child | SS_ETCHEDFRAME, 0};
    case TControlKind::Edit:
      return {"EDIT", child | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case TControlKind::Memo:
      return {"EDIT", child | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
              WS_EX_CLIENTEDGE};
    case TControlKind::Button: return {"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case TControlKind::OkButton: return {"BUTTON", child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0};
    case TControlKind::CancelButton: return {"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case TControlKind::CheckBox: return {"BUTTON", child | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case TControlKind::ComboBox:
      return {"COMBOBOX", child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case TControlKind::Label: return {"STATIC", child | SS_LEFTNOWORDWRAP, 0};
  }
  return {nullptr, 0, 0};
}

HWND CreateControl(HWND window, TControlKind kind, int id, std::string_view caption) {
  const TControlClass type = ClassOf(kind);
  const std::string text(caption);
  if (kind == TControlKind::Memo) {
    // A UTF-16 control, so that the output area can show every character
    // of a UTF-8 playlist whatever the system's code page: an edit control
    // made by the 8-bit call keeps its text in that code page. Its caption
    // is plain ASCII.
    const std::wstring wideText(text.begin(), text.end());
    return CreateWindowExW(type.ExStyle, L"EDIT", wideText.c_str(), type.Style, 0, 0, 0, 0, window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  }
  return CreateWindowExA(type.ExStyle, type.ClassName, text.c_str(), type.Style, 0, 0, 0, 0, window,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleA(nullptr), nullptr);
}

void PlaceControl(HWND control, TControlKind kind, const RECT& place, HFONT font) {
  if (!control)
    return;
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  int width = place.right - place.left;
  int height = place.bottom - place.top;
  // A label is as wide as its caption, which is how the sizes were measured;
  // the face that stands in for the window's font may need a pixel more.
  if (kind == TControlKind::Label)
    width = std::max(width, TextWidth(control, font, WindowText(control)));
  // A drop-down list's height is that of its open list, room for some
  // eight items; the closed box is given the layout's height below.
  if (kind == TControlKind::ComboBox)
    height *= 8;
  SetWindowPos(control, nullptr, place.left, place.top, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (kind == TControlKind::ComboBox) {
    // The closed box is its selection field and the field's edge. The edge
    // is learnt by setting the field to the height it reports (which need
    // not be what it was given last).
    const auto field = SendMessageA(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    SendMessageA(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    RECT closed;
    GetWindowRect(control, &closed);
    const auto edge = (closed.bottom - closed.top) - field;
    SendMessageA(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                 (place.bottom - place.top) - edge);
  }
  InvalidateRect(control, nullptr, TRUE);
}

void ClipToFields(const std::vector<HWND>& captions, const std::vector<HWND>& fields) {
  for (const HWND caption : captions) {
    RECT outer;
    GetWindowRect(caption, &outer);
    // In the caption's own window coordinates, as its region is.
    HRGN shown = CreateRectRgn(0, 0, outer.right - outer.left, outer.bottom - outer.top);
    bool cut = false;
    for (const HWND field : fields) {
      RECT place, common;
      GetWindowRect(field, &place);
      if (!IntersectRect(&common, &outer, &place))
        continue;
      OffsetRect(&place, -outer.left, -outer.top);
      const HRGN covered = CreateRectRgnIndirect(&place);
      CombineRgn(shown, shown, covered, RGN_DIFF);
      DeleteObject(covered);
      cut = true;
    }
    // The system keeps the region; a caption that overlaps nothing (any
    // more, at a new scale) is shown whole.
    if (cut) {
      SetWindowRgn(caption, shown, TRUE);
    } else {
      DeleteObject(shown);
      SetWindowRgn(caption, nullptr, TRUE);
    }
  }
}

SIZE FrameSize(const TWindowFrame& frame, DWORD style, DWORD exStyle, UINT dpi) {
  RECT outer{0, 0, Scaled(frame.ClientWidth, dpi), Scaled(frame.ClientHeight, dpi)};
  if (const auto adjust = SystemFunction<decltype(&AdjustWindowRectExForDpi)>(
          "AdjustWindowRectExForDpi"))
    adjust(&outer, style, FALSE, exStyle, dpi);
  else
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

RECT CenteredFrame(const TWindowFrame& frame, DWORD style, DWORD exStyle, UINT dpi) {
  const SIZE size = FrameSize(frame, style, exStyle, dpi);
  RECT work;
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
    work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const int left = work.left + ((work.right - work.left) - size.cx) / 2;
  const int top = work.top + ((work.bottom - work.top) - size.cy) / 2;
  return {left, top, left + size.cx, top + size.cy};
}

HFONT CreateWindowFont(const TWindowFrame& frame, UINT dpi) {
  const std::string face(frame.FontName);
  // A negative height asks for the character height in pixels, without the
  // space above the letters: what "13 pixels high" means for a font.
  return CreateFontA(-Scaled(frame.FontPixels, dpi), 0, 0, 0, frame.FontBold ? FW_BOLD : FW_NORMAL,
                     FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN, face.c_str());
}

UINT DpiOf(HWND window) {
  if (const auto dpiOf = SystemFunction<decltype(&GetDpiForWindow)>("GetDpiForWindow"))
    if (const UINT dpi = dpiOf(window))
      return dpi;
  return SystemDpi();
}

UINT SystemDpi() {
  if (const auto systemDpi = SystemFunction<decltype(&GetDpiForSystem)>("GetDpiForSystem"))
    return systemDpi();
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : LayoutDpi;
}

HICON LoadIconSized(int id, int pixels) {
  return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON,
                                       pixels, pixels, 0));
}

HICON ProgramIcon(bool big, UINT dpi) {
  // One of each size for the whole run: Windows asks for them again at
  // every repaint of a caption or task bar.
  static std::map<std::pair<bool, UINT>, HICON> icons;
  HICON& icon = icons[{big, dpi}];
  if (!icon) {
    const int metric = big ? SM_CXICON : SM_CXSMICON;
    int pixels = Scaled(big ? 32 : 16, dpi);
    if (const auto metrics = SystemFunction<decltype(&GetSystemMetricsForDpi)>(
            "GetSystemMetricsForDpi"))
      pixels = metrics(metric, dpi);
    icon = LoadIconSized(IDI_TUNELARK, pixels);
  }
  return icon;
}

std::string WindowText(HWND control) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring WideWindowText(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

void MoveFocus(HWND window, bool previous) {
  HWND focus = GetFocus();
  if (!IsChild(window, focus))
    focus = nullptr;
  HWND next = GetNextDlgTabItem(window, focus, previous ? TRUE : FALSE);
  if (!next)
    return;
  SetFocus(next);
  // As the dialog manager does on Tab: the push button with the focus shows
  // the frame of the default button, and the one it left loses it.
  if (focus && (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
    SendMessageA(focus, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)
    SendMessageA(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}
