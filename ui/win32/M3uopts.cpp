#include "ui/win32/M3uopts.h"

#include "ui/common/Boxes.h"
#include "ui/common/Layout.h"
#include "ui/win32/Accessible.h"
#include "ui/win32/Resources.h"
#include "ui/win32/Window.h"

namespace {

constexpr char WindowClass[] = "TOptionsDlg";

}  // namespace

TOptionsDlg::TOptionsDlg(HWND owner, TBoxes& boxes) : TWindow(boxes), Owner(owner) {
  Create(WindowClass, OptionsWindow, 0, owner);
  CreateControls(Window, OptionsControls, OptionsLabels, Font, Dpi);
  SetAccessibleName(Control(TOptionsId::StyleEdit), StyleEditAccessibleName);
  Steps.Created();
  Rescale(DpiOf(Window), nullptr);
}

// The glyphs once the buttons that show them are gone with the dialog.
TOptionsDlg::~TOptionsDlg() {
  Destroy();
  DestroyIcon(OkGlyph);
  DestroyIcon(CancelGlyph);
}

void TOptionsDlg::Rescaled() {
  PlaceControls(Window, OptionsControls, Font, Dpi);
  // The glyphs beside the captions, as small icons are at this scale.
  const HICON oldGlyphs[] = {OkGlyph, CancelGlyph};
  OkGlyph = LoadIconSized(IDI_OK, Scaled(16, Dpi));
  CancelGlyph = LoadIconSized(IDI_CANCEL, Scaled(16, Dpi));
  SendMessageA(Control(TOptionsId::OKBtn), BM_SETIMAGE, IMAGE_ICON,
               reinterpret_cast<LPARAM>(OkGlyph));
  SendMessageA(Control(TOptionsId::CancelBtn), BM_SETIMAGE, IMAGE_ICON,
               reinterpret_cast<LPARAM>(CancelGlyph));
  for (const HICON glyph : oldGlyphs)
    if (glyph)
      DestroyIcon(glyph);
}

bool TOptionsDlg::Execute() {
  return Steps.Execute();
}

LRESULT TOptionsDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case DM_GETDEFID: {
      const TOptionsId pressed = EnterPresses(static_cast<TOptionsId>(GetDlgCtrlID(GetFocus())));
      return MAKELRESULT(static_cast<WORD>(pressed), DC_HASDEFID);
    }
    case WM_CLOSE:
      // The close box means Cancel, as the options dialog's contract says
      // (TOptionsView) and the shared window suite tests; the dialog stays
      // for the next opening.
      Result = IDCANCEL;
      return 0;
    default:
      break;
  }
  return TWindow::HandleMessage(message, wParam, lParam);
}

void TOptionsDlg::OnCommand(int id, int code) {
  if (id == IDOK || id == IDCANCEL) {
    if (code == BN_CLICKED)
      Result = id;
    return;
  }
  if (code != BN_CLICKED)
    return;
  for (const auto& place : OptionsControls)
    if (static_cast<int>(place.Id) == id && place.Kind == TControlKind::CheckBox)
      Steps.CheckBoxClick(place.Id);
}

bool TOptionsDlg::Checked(TOptionsId box) const {
  return IsDlgButtonChecked(Window, static_cast<int>(box)) == BST_CHECKED;
}

void TOptionsDlg::PutChecked(TOptionsId box, bool checked) {
  CheckDlgButton(Window, static_cast<int>(box), checked ? BST_CHECKED : BST_UNCHECKED);
}

int TOptionsDlg::Index(TOptionsId list) const {
  const auto index = SendMessageA(Control(list), CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

void TOptionsDlg::PutIndex(TOptionsId list, int index) {
  SendMessageA(Control(list), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string TOptionsDlg::Text(TOptionsId edit) const {
  return WindowText(Control(edit));
}

void TOptionsDlg::PutText(TOptionsId edit, const std::string& text) {
  SetWindowTextA(Control(edit), text.c_str());
}

void TOptionsDlg::FillList(TOptionsId list, std::span<const std::string_view> items) {
  for (std::string_view item : items)
    SendMessageA(Control(list), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::string(item).c_str()));
}

void TOptionsDlg::PutEnabled(TOptionsId control, bool enabled) {
  EnableWindow(Control(control), enabled);
}

// A panel is the controls it holds.
void TOptionsDlg::PutVisible(TOptionsId control, bool visible) {
  for (const auto& place : OptionsControls)
    if (place.Id == control || place.Parent == control)
      if (HWND window = Control(place.Id))
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
}

bool TOptionsDlg::ShowModal() {
  Result = 0;
  EnableWindow(Owner, FALSE);
  ShowWindow(Window, SW_SHOW);
  // Where the dialog was last closed; OK at first.
  RestoreFocus(Control(TOptionsId::OKBtn));
  MSG message;
  while (Result == 0) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: the loop that waits for that gets it too.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got == -1)
      break;
    if (!IsDialogMessageW(Window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  RememberFocus();
  // The owner first, so that it, and not some other program, becomes active.
  EnableWindow(Owner, TRUE);
  ShowWindow(Window, SW_HIDE);
  return Result == IDOK;
}
