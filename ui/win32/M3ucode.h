#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>

#include "ui/common/FormSteps.h"
#include "ui/common/FormView.h"
#include "ui/common/Layout.h"
#include "ui/win32/DropTarget.h"
#include "ui/win32/Window.h"

class TOptionsDlg;
class TWinDialogs;

// The main window on the standard Windows controls: the two paths of a
// request, the commands, and the output area below them that comes into view
// with the first result. What its events do is its TFormSteps's; this class
// holds the controls, routes their notifications and shows them to the steps
// as their view.
class TForm1 : public TWindow, private TFormView {
public:
  // The output area's own limit, in characters: its text holds CR LF for
  // each line break, which the lines count as one, so twice what they count
  // always fits.
  static constexpr int MemoLimit = static_cast<int>(2 * OutputAreaCapacity.Chars);

  // Builds the window, hidden, with its options dialog, and runs its creation
  // on the settings file at settingsPath, which the window also saves to when
  // it is closed. Raises an error when the system makes no window.
  TForm1(TWinDialogs& dialogs, std::string settingsPath);
  ~TForm1() override;

  TOptionsDlg& Options() const { return *OptionsDlg; }
  // What the shell's drag and drop asks about files dragged over the window.
  IDropTarget& DropTarget() { return FileDrops; }
  TFormSteps& Steps() { return FormSteps; }
  // Shows the window as the program's start asks (nCmdShow).
  void Show(int how);
  // Runs the program's event loop until it ends; its exit status.
  int Run();

  // The output area's context menu at at (screen coordinates; -1, -1 from
  // the keyboard): the edit's usual entries, then the window's; what is
  // chosen is done.
  void ShowMemoMenu(LPARAM at);

private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Rescaled() override;
  SIZE OuterSize() const override;
  void OnCommand(int id, int code);
  void OnClose();
  // Draws the letters of a button in colour on the face the button drew
  // itself; the answer to its custom-draw notification.
  LRESULT DrawCaption(const NMCUSTOMDRAW& draw, TColour colour);

  std::string SourceText() const override;
  std::string DestText() const override;
  void PutText(TMainId field, const std::string& text) override;
  void PutFocus(TMainId control) override;
  void PutEnabled(TMainId control, bool enabled) override;
  void ShowMemo(const TMemoLines& lines) override;
  void ShowResultArea() override;
  std::optional<std::string> ChooseFile(const TBrowseDialog& dialog,
                                        const std::string& folder) override;
  bool ExecuteOptions() override;
  bool OpenInBrowser(const std::string& path) override;

  TWinDialogs& Dialogs;
  TFormSteps FormSteps;
  std::unique_ptr<TOptionsDlg> OptionsDlg;
  // Files dragged from the shell, taken or refused as they come in; the
  // window is their target while OLE is set up for this thread.
  TDropTarget FileDrops;
  bool OleReady = false;
  // Whether the window has grown to show the output area.
  bool ResultShown = false;
};
