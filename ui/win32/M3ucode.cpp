#include "ui/win32/M3ucode.h"

#include <commdlg.h>
#include <shellapi.h>
#include <uxtheme.h>
#include <windowsx.h>

#include <array>
#include <vector>

#include "ui/common/Boxes.h"
#include "ui/common/ProgramStart.h"
#include "ui/win32/Accessible.h"
#include "ui/win32/M3uopts.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/WideText.h"
#include "platform/win32/SystemPaths.h"
#include "ui/win32/Window.h"

namespace {

constexpr char WindowClass[] = "TForm1";

// The explorer-style file dialogs can be resized unless a hook procedure is
// given; this one lets the dialog do everything itself.
UINT_PTR CALLBACK KeepDialogSize(HWND, UINT, WPARAM, LPARAM) {
  return 0;
}

// The entries of the output area's context menu.
enum TMemoCommand : UINT { MemoUndo = 1, MemoCut, MemoCopy, MemoPaste, MemoDelete, MemoSelectAll,
                           MemoOpenPage };

// The output area answers its context menu itself, in place of the edit's own.
constexpr UINT_PTR MemoMenuHook = 1;
LRESULT CALLBACK MemoProcedure(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR form) {
  switch (message) {
    case WM_CONTEXTMENU:
      reinterpret_cast<TForm1*>(form)->ShowMemoMenu(lParam);
      return 0;
    case WM_NCDESTROY:
      RemoveWindowSubclass(memo, &MemoProcedure, MemoMenuHook);
      break;
    default:
      break;
  }
  return DefSubclassProc(memo, message, wParam, lParam);
}

}  // namespace

TForm1::TForm1(TWinDialogs& dialogs, std::string settingsPath)
    : TWindow(dialogs),
      Dialogs(dialogs),
      FormSteps(*this, dialogs, std::move(settingsPath)),
      FileDrops(&DragTaken,
                [this](TDropTarget::TFiles files) { FormSteps.Dropped(files); }) {
  // The common controls of the program's manifest: themed, with custom draw.
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  Create(WindowClass, MainWindow, 0, nullptr);
  Dialogs.SetOwner(Window);
  CreateControls(Window, MainControls, MainLabels, Font, Dpi);
  SetAccessibleName(Control(TMainId::SourceButton), SourceButtonAccessibleName);
  SetAccessibleName(Control(TMainId::DestButton), DestButtonAccessibleName);
  SetAccessibleName(Control(TMainId::Memo1), MemoAccessibleName);
  // The display the window opens on may have other dots per inch than the
  // system's.
  Rescale(DpiOf(Window), nullptr);

  HWND memo = Control(TMainId::Memo1);
  SendMessageA(memo, EM_SETLIMITTEXT, MemoLimit, 0);
  SetWindowSubclass(memo, &MemoProcedure, MemoMenuHook, reinterpret_cast<DWORD_PTR>(this));

  // A playlist dropped anywhere on the window becomes the source: the edits
  // take no drops of their own, so the shell asks the window. Its drag and
  // drop needs OLE on this thread; where that cannot be had, the window
  // takes no drops.
  OleReady = SUCCEEDED(OleInitialize(nullptr));
  if (OleReady)
    RegisterDragDrop(Window, &FileDrops);

  FormSteps.Created();
  OptionsDlg = std::make_unique<TOptionsDlg>(Window, dialogs);
}

// The options dialog first, while the window that owns it is there; the drop
// target is given up before OLE is.
TForm1::~TForm1() {
  OptionsDlg.reset();
  if (Window)
    RevokeDragDrop(Window);
  if (OleReady)
    OleUninitialize();
}

void TForm1::Show(int how) {
  ShowWindow(Window, how);
  UpdateWindow(Window);
}

int TForm1::Run() {
  MSG message;
  BOOL got;
  // The wide calls, so that a character typed in a field reaches it
  // whatever the code page.
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1)
      return ExitErrorRaised;
    if (!IsDialogMessageW(Window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return static_cast<int>(message.wParam);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (header.code == NM_CUSTOMDRAW)
        for (const auto& place : MainControls)
          if (header.idFrom == static_cast<UINT_PTR>(place.Id) && place.CaptionColour)
            return DrawCaption(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam), *place.CaptionColour);
      break;
    }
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
      const HWND focus = GetFocus();
      const TMainId pressed = IsChild(Window, focus)
                                  ? EnterPresses(static_cast<TMainId>(GetDlgCtrlID(focus)))
                                  : TMainId::None;
      return pressed == TMainId::None ? 0 : MAKELRESULT(static_cast<WORD>(pressed), DC_HASDEFID);
    }
    case WM_ACTIVATE:
      // The focus leaves with the window and comes back to where it was; at
      // first to the first control of the keyboard order.
      if (LOWORD(wParam) == WA_INACTIVE)
        RememberFocus();
      else if (!IsIconic(Window))
        RestoreFocus(GetNextDlgTabItem(Window, nullptr, FALSE));
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY:
      RevokeDragDrop(Window);
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return TWindow::HandleMessage(message, wParam, lParam);
}

void TForm1::OnCommand(int id, int code) {
  const auto control = static_cast<TMainId>(id);
  if (control == TMainId::SourceEdit && code == EN_CHANGE)
    FormSteps.SourceChanged();
  else if (code == BN_CLICKED)
    FormSteps.Clicked(control);
}

// Closing saves the settings; an error in saving is reported, and the window
// closes all the same.
void TForm1::OnClose() {
  FormSteps.Closing();
  DestroyWindow(Window);
}

LRESULT TForm1::DrawCaption(const NMCUSTOMDRAW& draw, TColour colour) {
  // The face, its frame as default button and its hot and pushed looks are
  // the button's own, drawn before.
  if (draw.dwDrawStage != CDDS_PREPAINT)
    return CDRF_DODEFAULT;
  const HWND button = draw.hdr.hwndFrom;
  const auto hidden = static_cast<UINT>(SendMessageA(button, WM_QUERYUISTATE, 0, 0));
  RECT letters = draw.rc;
  // Without a theme a pushed button's letters move with its face.
  if ((draw.uItemState & CDIS_SELECTED) && !GetWindowTheme(button))
    OffsetRect(&letters, 1, 1);
  std::string caption = WindowText(button);
  const HGDIOBJ oldFont = SelectObject(draw.hdc, Font);
  SetBkMode(draw.hdc, TRANSPARENT);
  SetTextColor(draw.hdc, draw.uItemState & CDIS_DISABLED ? GetSysColor(COLOR_GRAYTEXT)
                                                         : RGB(colour.Red, colour.Green, colour.Blue));
  DrawTextA(draw.hdc, caption.c_str(), -1, &letters,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | (hidden & UISF_HIDEACCEL ? DT_HIDEPREFIX : 0));
  SelectObject(draw.hdc, oldFont);
  if ((draw.uItemState & CDIS_FOCUS) && !(hidden & UISF_HIDEFOCUS)) {
    RECT focus = draw.rc;
    InflateRect(&focus, -Scaled(3, Dpi), -Scaled(3, Dpi));
    DrawFocusRect(draw.hdc, &focus);
  }
  return CDRF_SKIPDEFAULT;
}

void TForm1::Rescaled() {
  PlaceControls(Window, MainControls, Font, Dpi);
  SendMessageA(Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ProgramIcon(true, Dpi)));
  SendMessageA(Window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ProgramIcon(false, Dpi)));
}

SIZE TForm1::OuterSize() const {
  SIZE size = TWindow::OuterSize();
  if (ResultShown)
    size.cy = Scaled(ResultHeight, Dpi);
  return size;
}

// The two fields hold paths, in whatever script the system's names are.
std::string TForm1::SourceText() const {
  return PathFromWide(WideWindowText(Control(TMainId::SourceEdit)));
}

std::string TForm1::DestText() const {
  return PathFromWide(WideWindowText(Control(TMainId::DestEdit)));
}

// An edit reports a change for every text it is given, its own too.
void TForm1::PutText(TMainId field, const std::string& text) {
  SetWindowTextW(Control(field), WidePath(text).c_str());
}

void TForm1::PutFocus(TMainId control) {
  SetFocus(Control(control));
}

void TForm1::PutEnabled(TMainId control, bool enabled) {
  EnableWindow(Control(control), enabled);
}

void TForm1::ShowMemo(const TMemoLines& lines) {
  // A UTF-8 playlist's text as UTF-8 whatever the system's code page; any
  // other as the system's 8-bit text.
  SetWindowTextW(Control(TMainId::Memo1), WideText(lines.Text("\r\n"), lines.Utf8() ? CP_UTF8 : CP_ACP).c_str());
}

// The window grows to the layout's height at the display's dots per inch.
void TForm1::ShowResultArea() {
  ResultShown = true;
  RECT frame;
  GetWindowRect(Window, &frame);
  const int height = Scaled(ResultHeight, Dpi);
  if (frame.bottom - frame.top != height)
    SetWindowPos(Window, nullptr, 0, 0, frame.right - frame.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::optional<std::string> TForm1::ChooseFile(const TBrowseDialog& definition,
                                              const std::string& folder) {
  // Room for the longest path the system takes.
  std::vector<wchar_t> file(32768);
  WidePath(std::string(definition.StartName)).copy(file.data(), file.size() - 1);
  // Each filter's name and its patterns, each ending in a zero; the list
  // ends with an empty name.
  std::string filter;
  for (const TFileFilter& each : definition.Filters) {
    filter += each.Name;
    filter += '\0';
    for (std::size_t i = 0; i < each.Patterns.size(); ++i) {
      if (i > 0)
        filter += ';';
      filter += each.Patterns[i];
    }
    filter += '\0';
  }
  const std::wstring wideFilter = WidePath(filter);
  const std::wstring defaultExt = WidePath(std::string(definition.DefaultExt));
  const std::wstring startFolder = WidePath(folder);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Window;
  dialog.hInstance = GetModuleHandleW(nullptr);
  dialog.lpstrFilter = wideFilter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : startFolder.c_str();
  dialog.lpstrDefExt = defaultExt.c_str();
  // No question before replacing a file (no OFN_OVERWRITEPROMPT); the
  // read-only box stays; the hook keeps the dialog's size.
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK |
                 (definition.FileMustExist ? OFN_FILEMUSTEXIST : 0);
  dialog.lpfnHook = &KeepDialogSize;
  if (!Dialogs.RunFileDialog(dialog, definition.Save))
    return std::nullopt;
  return PathFromWide(file.data());
}

bool TForm1::ExecuteOptions() {
  return OptionsDlg->Execute();
}

bool TForm1::OpenInBrowser(const std::string& path) {
  return Dialogs.ShellOpen(WidePath(path));
}

// The edit's own menu cannot be added to: this one has its entries, enabled
// as the edit enables them, and sends the messages the edit's would.
void TForm1::ShowMemoMenu(LPARAM at) {
  const HWND memo = Control(TMainId::Memo1);
  if (GetFocus() != memo)
    SetFocus(memo);
  DWORD start = 0, end = 0;
  // In UTF-16 characters, as the output area holds its text.
  SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const bool selected = start != end;
  const bool writable = !(GetWindowLongPtrA(memo, GWL_STYLE) & ES_READONLY);
  const auto length = static_cast<DWORD>(GetWindowTextLengthW(memo));

  POINT place{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  if (place.x == -1 && place.y == -1) {
    // From the keyboard: at the caret when it is in view, else at the
    // output area's corner.
    place = {0, 0};
    const LRESULT caret = SendMessageW(memo, EM_POSFROMCHAR, end, 0);
    RECT client;
    GetClientRect(memo, &client);
    const POINT point{GET_X_LPARAM(caret), GET_Y_LPARAM(caret)};
    if (caret != -1 && PtInRect(&client, point))
      place = point;
    ClientToScreen(memo, &place);
  }

  const HMENU menu = CreatePopupMenu();
  const auto add = [&](UINT id, const char* caption, bool enabled) {
    AppendMenuA(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, caption);
  };
  add(MemoUndo, "&Undo", writable && SendMessageA(memo, EM_CANUNDO, 0, 0));
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  add(MemoCut, "Cu&t", writable && selected);
  add(MemoCopy, "&Copy", selected);
  add(MemoPaste, "&Paste", writable && IsClipboardFormatAvailable(CF_TEXT));
  add(MemoDelete, "&Delete", writable && selected);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  add(MemoSelectAll, "Select &All", start != 0 || end != length);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  add(MemoOpenPage, std::string(OpenPageCaption).c_str(), FormSteps.PageToOpen().has_value());
  const auto chosen = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
      place.x, place.y, 0, memo, nullptr));
  DestroyMenu(menu);

  switch (chosen) {
    case MemoUndo: SendMessageA(memo, WM_UNDO, 0, 0); break;
    case MemoCut: SendMessageA(memo, WM_CUT, 0, 0); break;
    case MemoCopy: SendMessageA(memo, WM_COPY, 0, 0); break;
    case MemoPaste: SendMessageA(memo, WM_PASTE, 0, 0); break;
    case MemoDelete: SendMessageA(memo, WM_CLEAR, 0, 0); break;
    case MemoSelectAll: SendMessageA(memo, EM_SETSEL, 0, -1); break;
    case MemoOpenPage: FormSteps.OpenPageChosen(); break;
    default: break;
  }
}
