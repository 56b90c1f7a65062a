#pragma once

#include <windows.h>

#include <string>

#include "ui/common/OptionsSteps.h"
#include "ui/win32/Window.h"

class TBoxes;

// The options dialog on the standard Windows controls: every option of
// Settings but the two stored paths. Created once, hidden, and reused; each
// opening fills it from Settings anew. What it does is TOptionsSteps's; this
// class holds the controls and runs the modal loop.
class TOptionsDlg : public TWindow, private TOptionsView {
public:
  // Makes the dialog, hidden, owned by the main window; errors of its
  // messages are reported in boxes.
  TOptionsDlg(HWND owner, TBoxes& boxes);
  ~TOptionsDlg() override;

  // Fills the dialog from Settings, shows it modally and, when it is closed
  // with OK, stores the controls into Settings. True for OK.
  bool Execute();

private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The controls, and the glyphs of OK and Cancel.
  void Rescaled() override;
  void OnCommand(int id, int code);

  bool Checked(TOptionsId box) const override;
  void PutChecked(TOptionsId box, bool checked) override;
  int Index(TOptionsId list) const override;
  void PutIndex(TOptionsId list, int index) override;
  std::string Text(TOptionsId edit) const override;
  void PutText(TOptionsId edit, const std::string& text) override;
  void FillList(TOptionsId list, std::span<const std::string_view> items) override;
  void PutEnabled(TOptionsId control, bool enabled) override;
  void PutVisible(TOptionsId control, bool visible) override;
  bool ShowModal() override;

  TOptionsSteps Steps{*this};
  HWND Owner;
  // The tick of OK and the cross of Cancel, in the size for Dpi.
  HICON OkGlyph = nullptr;
  HICON CancelGlyph = nullptr;
  // How the dialog was closed: IDOK or IDCANCEL, 0 while it is open.
  int Result = 0;
};
