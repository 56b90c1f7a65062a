#pragma once

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>

#include "ui/common/FormSteps.h"
#include "ui/common/Layout.h"

class TOptionsDlg;
class TWinDialogs;

// The main window on the standard Windows controls: the two paths of a
// request, the commands, and the output area below them that comes into view
// with the first result. What its events do is TFormSteps's; this class holds
// the controls and routes their notifications.
class TForm1 : public TFormSteps {
public:
  // The output area's own limit, in characters: its text holds two for each
  // line break. A longer line than LineChars would take the edit control
  // long to lay out.
  static constexpr int MemoLimit = 8 * 1024 * 1024;
  static constexpr std::size_t MemoLineChars = 32 * 1024;

  // Builds the window, hidden, with its options dialog, and runs FormCreate on
  // the settings file at settingsPath, which the window also saves to when it
  // is closed. Raises an error when the system makes no window.
  TForm1(TWinDialogs& dialogs, std::string settingsPath);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle() const { return Window; }
  HWND Control(TMainId id) const;
  TOptionsDlg& Options() const { return *OptionsDlg; }
  // Shows the window as the program's start asks (nCmdShow).
  void Show(int how);
  // Runs the program's event loop until it ends; its exit status.
  int Run();

  std::string SourceText() const override;
  std::string DestText() const override;
  void SetSourceText(const std::string& text) override;
  void SetDestText(const std::string& text) override;
  void FocusSource() override;
  void FocusDest() override;

protected:
  void ShowMemo(const TMemoLines& lines) override;
  void ShowResultArea() override;
  void EnableDest(bool enabled) override;
  std::optional<std::string> ChooseSource(const std::string& folder) override;
  std::optional<std::string> ChooseDest(const std::string& folder) override;
  bool ExecuteOptions() override;

private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int id, int code);
  void OnClose();
  void DropPlaylist(HDROP drop);
  // Draws CreateButton: a push button with red letters.
  void DrawCreateButton(const DRAWITEMSTRUCT& item);

  // Runs a handler, reporting what it raises in the error box.
  template <auto Handler>
  void RunHandler();

  std::optional<std::string> ChooseFile(bool save, const std::string& folder);

  TWinDialogs& Dialogs;
  HWND Window = nullptr;
  HFONT Font = nullptr;
  std::unique_ptr<TOptionsDlg> OptionsDlg;
  // The control that had the focus when the window was last deactivated.
  HWND LastFocus = nullptr;
};
