#include "ui/win32/M3ucode.h"

#include <commdlg.h>
#include <shellapi.h>

#include <array>
#include <stdexcept>

#include "platform/Files.h"
#include "ui/common/Boxes.h"
#include "ui/common/CommandLine.h"
#include "ui/win32/M3uopts.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/Window.h"

namespace {

constexpr char WindowClass[] = "TForm1";
constexpr DWORD WindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr COLORREF CreateButtonText = RGB(255, 0, 0);

// Which notification of which control runs which step.
struct TCommandRoute {
  TMainId Id;
  WORD Code;
  void (*Run)(TForm1& form);
};

// The explorer-style file dialogs can be resized unless a hook procedure is
// given; this one lets the dialog do everything itself.
UINT_PTR CALLBACK KeepDialogSize(HWND, UINT, WPARAM, LPARAM) {
  return 0;
}

}  // namespace

template <auto Handler>
void TForm1::RunHandler() {
  RunReported(Dialogs, [this] { (this->*Handler)(); });
}

TForm1::TForm1(TWinDialogs& dialogs, std::string settingsPath)
    : TFormSteps(dialogs, std::move(settingsPath), {}), Dialogs(dialogs) {
  RegisterWindowClass(WindowClass, &TForm1::WindowProc);
  Font = CreateWindowFont(MainWindow);
  const RECT frame = CenteredFrame(MainWindow, WindowStyle, 0);
  const std::string caption(MainWindow.Caption);
  // A playlist dropped on the window becomes the source.
  const HWND window = CreateWindowExA(WS_EX_ACCEPTFILES, WindowClass, caption.c_str(), WindowStyle,
                                      frame.left, frame.top, frame.right - frame.left,
                                      frame.bottom - frame.top, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), this);
  if (!window) {
    DeleteObject(Font);
    throw std::runtime_error(std::string(NoScreenMsg));
  }
  Dialogs.SetOwner(Window);
  CreateControls(Window, MainControls, Font, [](TMainId id) -> DWORD {
    return id == TMainId::CreateButton ? BS_OWNERDRAW : 0;
  });

  // The output area's room is the edit control's own limit; its text holds
  // CR LF for each line break, which the lines count as one character.
  HWND memo = Control(TMainId::Memo1);
  SendMessageA(memo, EM_SETLIMITTEXT, MemoLimit, 0);
  const auto limit = static_cast<std::size_t>(SendMessageA(memo, EM_GETLIMITTEXT, 0, 0));
  MemoCapacity = {limit / 2, MemoLineChars};

  RunHandler<&TForm1::FormCreate>();
  OptionsDlg = std::make_unique<TOptionsDlg>(Window);
}

TForm1::~TForm1() {
  OptionsDlg.reset();
  if (Window) {
    // Messages from here on are the system's alone.
    SetWindowLongPtrA(Window, GWLP_USERDATA, 0);
    DestroyWindow(Window);
  }
  // Only once the controls that used it are gone.
  DeleteObject(Font);
}

HWND TForm1::Control(TMainId id) const {
  return GetDlgItem(Window, static_cast<int>(id));
}

void TForm1::Show(int how) {
  ShowWindow(Window, how);
  UpdateWindow(Window);
}

int TForm1::Run() {
  MSG message;
  BOOL got;
  while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
    if (got == -1)
      return ExitErrorRaised;
    if (!IsDialogMessageA(Window, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return static_cast<int>(message.wParam);
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TForm1* form = WindowObject<TForm1>(window, message, lParam);
  if (form && !form->Window)
    form->Window = window;
  if (form && message != WM_NCCREATE) {
    // No exception unwinds through the system: the handlers report their own
    // errors, and whatever else is left ends here.
    try {
      return form->HandleMessage(message, wParam, lParam);
    } catch (...) {
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_DRAWITEM:
      if (wParam == static_cast<WPARAM>(TMainId::CreateButton)) {
        DrawCreateButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      break;
    case WM_CTLCOLORSTATIC:
      // The read-only output area keeps the colour of a field to read.
      if (reinterpret_cast<HWND>(lParam) == Control(TMainId::Memo1)) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    case DM_GETDEFID: {
      // Enter presses the focused push button, as Space does: the window has
      // no default button.
      const HWND focus = GetFocus();
      const int id = GetDlgCtrlID(focus);
      const bool button = IsChild(Window, focus) &&
                          (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) &&
                          !(SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_STATIC);
      return button ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case WM_DROPFILES:
      DropPlaylist(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_NEXTDLGCTL:
      // The output area hands Tab on to its parent.
      if (LOWORD(lParam))
        SetFocus(reinterpret_cast<HWND>(wParam));
      else
        MoveFocus(Window, wParam != 0);
      return 0;
    case WM_ACTIVATE:
      // The focus leaves with the window and comes back to where it was; at
      // first to the first control of the keyboard order.
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (HWND focus = GetFocus(); IsChild(Window, focus))
          LastFocus = focus;
      } else if (!IsIconic(Window)) {
        if (!LastFocus || !IsWindowEnabled(LastFocus))
          LastFocus = GetNextDlgTabItem(Window, nullptr, FALSE);
        SetFocus(LastFocus);
      }
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      // The handle names no window from here on.
      const HWND window = Window;
      Window = nullptr;
      return DefWindowProcA(window, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcA(Window, message, wParam, lParam);
}

void TForm1::OnCommand(int id, int code) {
  static constexpr std::array<TCommandRoute, 6> Routes{{
      {TMainId::SourceButton, BN_CLICKED, [](TForm1& f) { f.RunHandler<&TForm1::SourceButtonClick>(); }},
      {TMainId::DestButton, BN_CLICKED, [](TForm1& f) { f.RunHandler<&TForm1::DestButtonClick>(); }},
      {TMainId::SourceEdit, EN_CHANGE, [](TForm1& f) { f.RunHandler<&TForm1::SourceEditChange>(); }},
      {TMainId::CreateButton, BN_CLICKED, [](TForm1& f) { f.RunHandler<&TForm1::CreateButtonClick>(); }},
      {TMainId::OptionsButton, BN_CLICKED, [](TForm1& f) { f.RunHandler<&TForm1::OptionsButtonClick>(); }},
      {TMainId::TextButton, BN_CLICKED, [](TForm1& f) { f.RunHandler<&TForm1::TextButtonClick>(); }},
  }};
  for (const auto& route : Routes)
    if (static_cast<int>(route.Id) == id && route.Code == code)
      return route.Run(*this);
}

// Closing saves the settings; an error in saving is reported, and the window
// closes all the same.
void TForm1::OnClose() {
  RunHandler<&TForm1::FormClose>();
  DestroyWindow(Window);
}

// One existing file, taken as the command line takes a path; several files
// or a folder bring none. Setting the source fires the same-name rule as
// typing it would.
void TForm1::DropPlaylist(HDROP drop) {
  std::string path;
  if (DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
    path.resize(DragQueryFileA(drop, 0, nullptr, 0));
    path.resize(DragQueryFileA(drop, 0, path.data(), static_cast<UINT>(path.size() + 1)));
  }
  DragFinish(drop);
  if (!path.empty() && FileExists(path))
    SetSourceText(path);
}

void TForm1::DrawCreateButton(const DRAWITEMSTRUCT& item) {
  RECT face = item.rcItem;
  const bool pushed = item.itemState & ODS_SELECTED;
  DrawFrameControl(item.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  std::string caption = WindowText(item.hwndItem);
  RECT letters = item.rcItem;
  if (pushed)
    OffsetRect(&letters, 1, 1);
  const HGDIOBJ oldFont = SelectObject(item.hDC, Font);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, item.itemState & ODS_DISABLED ? GetSysColor(COLOR_GRAYTEXT) : CreateButtonText);
  DrawTextA(item.hDC, caption.c_str(), -1, &letters,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | (item.itemState & ODS_NOACCEL ? DT_HIDEPREFIX : 0));
  SelectObject(item.hDC, oldFont);
  if (item.itemState & ODS_FOCUS) {
    RECT focus = item.rcItem;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(item.hDC, &focus);
  }
}

std::string TForm1::SourceText() const {
  return WindowText(Control(TMainId::SourceEdit));
}

std::string TForm1::DestText() const {
  return WindowText(Control(TMainId::DestEdit));
}

// An edit reports a change for every text it is given; a field given the
// text it holds does not change, and fires nothing.
void TForm1::SetSourceText(const std::string& text) {
  if (text != SourceText())
    SetWindowTextA(Control(TMainId::SourceEdit), text.c_str());
}

void TForm1::SetDestText(const std::string& text) {
  if (text != DestText())
    SetWindowTextA(Control(TMainId::DestEdit), text.c_str());
}

void TForm1::FocusSource() {
  SetFocus(Control(TMainId::SourceEdit));
}

// A destination disabled by the same-name rule cannot take the focus; it
// then stays where it was.
void TForm1::FocusDest() {
  HWND dest = Control(TMainId::DestEdit);
  if (IsWindowEnabled(dest))
    SetFocus(dest);
}

void TForm1::ShowMemo(const TMemoLines& lines) {
  SetWindowTextA(Control(TMainId::Memo1), lines.Text("\r\n").c_str());
}

void TForm1::ShowResultArea() {
  RECT frame;
  GetWindowRect(Window, &frame);
  if (frame.bottom - frame.top != ResultHeight)
    SetWindowPos(Window, nullptr, 0, 0, frame.right - frame.left, ResultHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::EnableDest(bool enabled) {
  EnableWindow(Control(TMainId::DestEdit), enabled);
  EnableWindow(Control(TMainId::DestButton), enabled);
}

std::optional<std::string> TForm1::ChooseFile(bool save, const std::string& folder) {
  // The name box starts with the pattern, as a filter the user can edit.
  std::array<char, MAX_PATH> file{};
  const std::string_view start = save ? "*.html" : "*.m3u";
  start.copy(file.data(), start.size());

  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Window;
  dialog.hInstance = GetModuleHandleA(nullptr);
  // Each filter is a name and its patterns; the list ends with an empty name.
  dialog.lpstrFilter = save ? "HTML files\0*.html;*.htm\0" : "Winamp playlist\0*.m3u\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrDefExt = save ? "html" : "m3u";
  // Replacing a page is asked about by the checks, when it is about to
  // happen; the read-only box stays; the hook keeps the dialog's size.
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK |
                 (save ? 0 : OFN_FILEMUSTEXIST);
  dialog.lpfnHook = &KeepDialogSize;
  if (!Dialogs.RunFileDialog(dialog, save))
    return std::nullopt;
  return std::string(file.data());
}

std::optional<std::string> TForm1::ChooseSource(const std::string& folder) {
  return ChooseFile(false, folder);
}

std::optional<std::string> TForm1::ChooseDest(const std::string& folder) {
  return ChooseFile(true, folder);
}

bool TForm1::ExecuteOptions() {
  return OptionsDlg->Execute();
}
