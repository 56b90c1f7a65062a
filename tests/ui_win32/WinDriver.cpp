/*
 * Implements TWindowDriver for the Win32 interface, so tests can work the main window and its
 * options dialog without knowing the toolkit. Input goes to the controls of a TForm1 as window
 * messages, state is read back from the same controls, and TScriptedWinDialogs answers boxes, file
 * dialogs and the shell. The options dialog and the context menu run loops of their own and block
 * the caller, so the work to be done in them is posted through steps first. Open() or
 * RunCommandLine() creates the form and has to come before calls that reach into it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "DraggedFiles.h"
#include "ScriptedWinDialogs.h"
#include "platform/win32/SystemPaths.h"
#include "WinTest.h"
#include "ui/common/ProgramStart.h"
#include "ui/common/Layout.h"
#include "ui/win32/M3ucode.h"
#include "ui/win32/M3uopts.h"
#include "ui_behaviour/WindowDriver.h"

namespace {

// All of a control's text, however long.
std::string FullText(HWND control) {
  // The length leaves out the terminating zero but the buffer size counts it, hence the + 1. For
  // "abc" the buffer has 4 characters, 3 are reported as copied, and the resize drops the zero.
  std::string text(static_cast<std::size_t>(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      SendMessageA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// The options dialog while it is shown, through its controls' own messages.
class TWinOptionsDriver : public TOptionsDriver {
public:
  explicit TWinOptionsDriver(const TOptionsDlg& dialog) : Dialog(dialog) {}

  // Tells PostScript whether the script has ended the dialog itself.
  bool Closed = false;

  void Toggle(TOptionsId box) override { Click(Dialog.Control(box)); }
  bool Checked(TOptionsId box) const override { return IsChecked(Dialog.Control(box)); }
  void Type(TOptionsId edit, const std::string& text) override { SetText(Dialog.Control(edit), text); }
  std::string Text(TOptionsId edit) const override { return FullText(Dialog.Control(edit)); }
  void Choose(TOptionsId list, int index) override {
    // CB_SETCURSEL does not notify the parent, so the dialog learns of the choice only when it
    // reads the list.
    SendMessageA(Dialog.Control(list), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  int Index(TOptionsId list) const override {
    // CB_GETCURSEL answers CB_ERR, which is -1, when nothing is selected.
    return static_cast<int>(SendMessageA(Dialog.Control(list), CB_GETCURSEL, 0, 0));
  }
  // A panel is no window: it is visible when the controls it holds are.
  bool Visible(TOptionsId control) const override {
    if (PlaceOf(control).Kind != TControlKind::Panel)
      return IsWindowVisible(Dialog.Control(control));
    // One hidden control is enough to call the panel hidden; a panel without controls would count
    // as visible.
    for (const auto& place : OptionsControls)
      if (place.Parent == control && !IsWindowVisible(Dialog.Control(place.Id)))
        return false;
    return true;
  }
  bool Enabled(TOptionsId control) const override { return IsWindowEnabled(Dialog.Control(control)); }
  // GetFocus() sees just the calling thread's windows, so the driver has to run on the thread that
  // owns them.
  bool Focused(TOptionsId control) const override { return GetFocus() == Dialog.Control(control); }
  void Focus(TOptionsId control) override { SetFocus(Dialog.Control(control)); }
  void Press(TOptionsId button) override {
    Click(Dialog.Control(button));
    // Set whatever the button did, so Press() is for buttons that end the dialog; after another
    // one PostScript would not close it.
    Closed = true;
  }
  void CloseBox() override {
    SendMessageA(Dialog.Handle(), WM_CLOSE, 0, 0);
    Closed = true;
  }

private:
  const TOptionsDlg& Dialog;
};

// The Win32 main window, driven with its controls' own messages. The options
// dialog's openings are worked by steps posted before them, which its modal
// loop runs.
class TWinWindowDriver : public TWindowDriver {
public:
  ~TWinWindowDriver() override {
    // Done here because the members would otherwise go in reverse order, steps before form. This
    // way the messages left behind are also handled while dialogs and steps still exist.
    form.reset();
    DrainMessages();
  }

  void Open(const std::string& settingsPath) override {
    Make(settingsPath);
    Show();
  }
  std::optional<int> RunCommandLine(const std::string& settingsPath,
                                    const std::vector<std::string>& arguments) override {
    Make(settingsPath);
    // The leading :: picks the free function; without it the name would mean this method. A value
    // means the command line ended the run, so no window is shown.
    const std::optional<int> ending = ::RunCommandLine(form->Steps(), arguments);
    if (!ending)
      Show();
    return ending;
  }
  void Close() override { SendMessageA(form->Handle(), WM_CLOSE, 0, 0); }
  // Close() does not reset form, so visibility is what tells.
  bool IsOpen() const override { return form && IsWindowVisible(form->Handle()); }

  // A single-line edit reports the change as typing would.
  void Type(TMainId field, const std::string& text) override {
    // SendMessage returns after the text has been handled, so the temporary wide string lives long
    // enough.
    SendMessageW(Field(field), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(WidePath(text).c_str()));
  }
  std::string Text(TMainId field) const override { return PathText(Field(field)); }
  void Press(TMainId button) override {
    // The click opens a modal dialog and returns when that has closed, so the script must be
    // waiting beforehand.
    if (button == TMainId::OptionsButton)
      PostScript();
    SetFocus(Field(button));
    Click(Field(button));
  }
  bool Focused(TMainId control) const override { return GetFocus() == Field(control); }
  bool Enabled(TMainId control) const override { return IsWindowEnabled(Field(control)); }

  // The choice is not used up: it answers each later file dialog until it is replaced.
  void ScriptBrowse(std::optional<std::string> choice) override { dialogs.FileChoice = std::move(choice); }
  std::vector<std::string> BrowseFolders() const override {
    std::vector<std::string> folders;
    // Cancelled dialogs are listed too, since the call is recorded before the choice is looked at.
    for (const TFileDialogCall& call : dialogs.FileDialogs)
      folders.push_back(call.Folder);
    return folders;
  }
  // As the shell's drag and drop works the window's drop target: in, over
  // its middle, and dropped unless the cursor showed "no".
  bool Drop(const std::vector<std::string>& paths) override {
    TDraggedFiles dragged(paths);
    IDropTarget& target = form->DropTarget();
    RECT frame;
    GetWindowRect(form->Handle(), &frame);
    // Screen coordinates, which is what GetWindowRect delivers and what a drop target expects.
    const POINTL at{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    const DWORD offered = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // Goes in as the effects the source allows and comes back as the one the target chose, so it
    // is filled anew before each call.
    DWORD effect = offered;
    EXPECT_EQ(target.DragEnter(&dragged, MK_LBUTTON, at, &effect), S_OK);
    const DWORD entered = effect;
    effect = offered;
    EXPECT_EQ(target.DragOver(MK_LBUTTON, at, &effect), S_OK);
    EXPECT_EQ(effect, entered) << "the cursor changed while the drag stood still";
    if (entered == DROPEFFECT_NONE) {
      EXPECT_EQ(target.DragLeave(), S_OK);
      return false;
    }
    EXPECT_EQ(entered, static_cast<DWORD>(DROPEFFECT_COPY)) << "a file is only ever copied";
    effect = offered;
    // No key state this time, because the mouse button has been released when the drop happens.
    EXPECT_EQ(target.Drop(&dragged, 0, at, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    return effect == DROPEFFECT_COPY;
  }

  // The edit's own line breaks are CR LF.
  std::vector<std::string> MemoLines() const override {
    const std::string text = FullText(Field(TMainId::Memo1));
    std::vector<std::string> lines;
    // The split below yields one piece more than there are breaks, which would turn an empty text
    // into one empty line. A text ending in a break does keep its empty last line: "a" plus CR LF
    // gives "a" and "".
    if (text.empty())
      return lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
  }
  TMemoCapacity Capacity() const override {
    const auto limit = SendMessageA(Field(TMainId::Memo1), EM_GETLIMITTEXT, 0, 0);
    return {static_cast<std::size_t>(limit) / 2, MemoLineChars};
  }
  bool MemoInView() const override {
    RECT client;
    GetClientRect(form->Handle(), &client);
    // Both bottoms are in the form's client coordinates; a memo that just touches the edge still
    // counts as in view.
    return ClientPlace(form->Handle(), Field(TMainId::Memo1)).bottom <= client.bottom;
  }
  int OuterHeight() const override {
    RECT frame;
    GetWindowRect(form->Handle(), &frame);
    return frame.bottom - frame.top;
  }
  int ClientHeight() const override {
    RECT client;
    GetClientRect(form->Handle(), &client);
    // A client rectangle starts at 0, so its bottom is already the height.
    return client.bottom;
  }

  bool OpenPageEnabled() override {
    bool enabled = false;
    WorkMemoMenu([&](HWND, HMENU menu) {
      // Positions count from 0, so in a menu of 4 entries the last is 3.
      const int last = GetMenuItemCount(menu) - 1;
      enabled = !(GetMenuState(menu, static_cast<UINT>(last), MF_BYPOSITION) & MF_GRAYED);
      // Ends the menu's own loop, without which WorkMemoMenu would not get past its message.
      EndMenu();
    });
    return enabled;
  }
  // Up from no selection selects the last entry, and Enter chooses it; a
  // disabled entry keeps the menu open until it is ended.
  void OpenPage() override {
    WorkMemoMenu([&](HWND popup, HMENU) {
      // The keys are posted because the menu's loop takes its input from the queue once this
      // callback has returned.
      PostMessageA(popup, WM_KEYDOWN, VK_UP, 1);
      PostMessageA(popup, WM_KEYUP, VK_UP, static_cast<LPARAM>(0xC0000001));
      PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 1);
      PostMessageA(popup, WM_CHAR, '\r', 1);
      PostMessageA(popup, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001));
      steps.Post([] { EndMenu(); });
    });
  }
  // The names as the program spells them, in the system's code page.
  std::vector<std::string> Opened() const override {
    std::vector<std::string> files;
    for (const std::wstring& file : dialogs.ShellOpened)
      files.push_back(PathFromWide(file));
    return files;
  }
  // A refused file still shows up in Opened(), as ShellOpen records it before answering.
  void ScriptBrowser(bool takes) override { dialogs.ShellTakes = takes; }

  TBoxScript& Boxes() override { return dialogs; }
  void ScriptOptions(TOptionsScript user) override { Script = std::move(user); }
  int OptionsScriptRuns() const override { return ScriptRuns; }
  bool ExecuteOptions() override {
    PostScript();
    const bool ok = form->Options().Execute();
    // The dialog is hidden and not destroyed, so its handle can still be asked; its owner must be
    // usable again.
    EXPECT_FALSE(IsWindowVisible(form->Options().Handle()));
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
    return ok;
  }

private:
  void Make(const std::string& settingsPath) {
    // The old form goes first: make_unique runs before the assignment, so two main windows would
    // otherwise exist at once.
    form.reset();
    DrainMessages();
    form = std::make_unique<TForm1>(dialogs, settingsPath);
  }
  void Show() {
    form->Show(SW_SHOW);
    SetForegroundWindow(form->Handle());
    SetFocus(Field(TMainId::SourceEdit));
  }

  HWND Field(TMainId id) const { return Item(form->Handle(), id); }

  // The script, run by the dialog's modal loop while the dialog is shown and
  // its owner disabled; the close box closes what the script left open.
  void PostScript() {
    // Without a script nothing here closes the dialog, so ScriptOptions() comes before an opening.
    if (!Script)
      return;
    // Script is read when the step runs and stays set afterwards, so each opening runs it again.
    steps.Post([this] {
      const TOptionsDlg& dialog = form->Options();
      EXPECT_TRUE(IsWindowVisible(dialog.Handle()));
      EXPECT_FALSE(IsWindowEnabled(form->Handle()));
      TWinOptionsDriver driver(dialog);
      Script(driver);
      ++ScriptRuns;
      if (!driver.Closed)
        SendMessageA(dialog.Handle(), WM_CLOSE, 0, 0);
    });
  }

  // Opens the output area's context menu with a right click in its middle
  // and works it, while it is shown, with work(its window, the menu).
  void WorkMemoMenu(std::function<void(HWND, HMENU)> work) {
    bool worked = false;
    // The step refers to locals of this call. They outlive it because the message below returns
    // after the menu has ended, and the queue is drained before leaving.
    steps.Post([&] {
      // #32768 is the system's window class for menus.
      const HWND popup = FindWindowA("#32768", nullptr);
      ASSERT_TRUE(popup && IsWindowVisible(popup));
      const auto menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
      char caption[64] = "";
      // OpenPage() and OpenPageEnabled() go by position, so the last entry is first confirmed to
      // be the expected one.
      GetMenuStringA(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), caption, sizeof caption,
                     MF_BYPOSITION);
      EXPECT_EQ(caption, OpenPageCaption);
      worked = true;
      work(popup, menu);
    });
    const HWND memo = Field(TMainId::Memo1);
    RECT place;
    GetWindowRect(memo, &place);
    SendMessageA(memo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(memo),
                 MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2));
    // Catches a menu that never appeared, in which case the step would not have run in time.
    EXPECT_TRUE(worked);
    DrainMessages();
  }

  // Declared before form, which is given it, so it is built earlier and destroyed later.
  TScriptedWinDialogs dialogs;
  std::unique_ptr<TForm1> form;
  TPostedSteps steps;
  TOptionsScript Script;
  int ScriptRuns = 0;
};

}  // namespace

// The one way in from outside, since the class itself is local to this source file.
std::unique_ptr<TWindowDriver> MakeWindowDriver() {
  return std::make_unique<TWinWindowDriver>();
}
