#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/common/Layout.h"
#include "ui/common/MemoLines.h"
#include "ui_common/ScriptedBoxes.h"

// The options dialog of a front end, worked as a user works it while it is
// shown.
class TOptionsDriver {
public:
  virtual ~TOptionsDriver() = default;
  // Clicks a check box.
  virtual void Toggle(TOptionsId box) = 0;
  virtual bool Checked(TOptionsId box) const = 0;
  // Replaces an edit's text as typing would.
  virtual void Type(TOptionsId edit, const std::string& text) = 0;
  virtual std::string Text(TOptionsId edit) const = 0;
  // Selects an item of a drop-down list; -1 for none.
  virtual void Choose(TOptionsId list, int index) = 0;
  virtual int Index(TOptionsId list) const = 0;
  virtual bool Visible(TOptionsId control) const = 0;
  virtual bool Enabled(TOptionsId control) const = 0;
  virtual bool Focused(TOptionsId control) const = 0;
  // Moves the focus to a control, as Tab would bring it there.
  virtual void Focus(TOptionsId control) = 0;
  // Closes the dialog with OKBtn or CancelBtn, or with its close box.
  virtual void Press(TOptionsId button) = 0;
  virtual void CloseBox() = 0;
};

// What the user does while the options dialog is shown. A script that does
// not close the dialog has it closed with its close box.
using TOptionsScript = std::function<void(TOptionsDriver&)>;

// The main window of a front end, driven as a user drives it, with its boxes
// and dialogs answered from a script. Each front end's window suite gives
// one (MakeWindowDriver), and the behaviour every front end shares is tested
// once against it (window_behaviour_test.cpp).
class TWindowDriver {
public:
  virtual ~TWindowDriver() = default;

  // Makes the window on the settings file at settingsPath and shows it,
  // active, the focus in SourceEdit; a window open before is gone first.
  virtual void Open(const std::string& settingsPath) = 0;
  // Starts as the program starts with these arguments (those after its own
  // name): makes the window on the settings file and runs the command line
  // before the window shows. Returns how the program is to end; nothing when
  // the window stays for the user, which it is then shown as Open shows it.
  // Either way its fields can be read afterwards; a window that ends the
  // program is never closed, so it saves nothing.
  virtual std::optional<int> RunCommandLine(const std::string& settingsPath,
                                            const std::vector<std::string>& arguments) = 0;
  // Closes it with its close box.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Replaces a field's text as typing would.
  virtual void Type(TMainId field, const std::string& text) = 0;
  virtual std::string Text(TMainId field) const = 0;
  // Clicks a button, which takes the focus as a click does.
  virtual void Press(TMainId button) = 0;
  virtual bool Focused(TMainId control) const = 0;
  virtual bool Enabled(TMainId control) const = 0;

  // What the browse dialogs choose from now on: a file, or nothing for
  // Cancel. The folders they opened in, in order, as each front end gives a
  // folder to its dialog.
  virtual void ScriptBrowse(std::optional<std::string> choice) = 0;
  virtual std::vector<std::string> BrowseFolders() const = 0;
  // Drags files onto the window as a file manager drags them there, offering
  // to copy or move them, by their paths (none: a drag that holds no file),
  // and drops them unless the window refused them as they came in; whether
  // it took them, as a copy. A refused drag shows the "no" cursor.
  virtual bool Drop(const std::vector<std::string>& paths) = 0;

  // The output area's lines, split at the line break of its control.
  virtual std::vector<std::string> MemoLines() const = 0;
  // What the output area takes.
  virtual TMemoCapacity Capacity() const = 0;
  // The output area lies wholly inside the window's client area.
  virtual bool MemoInView() const = 0;
  virtual int OuterHeight() const = 0;
  virtual int ClientHeight() const = 0;

  // The output area's context menu, opened with the right mouse button:
  // whether its entry "Open Page in Browser" is enabled. The menu is closed
  // again.
  virtual bool OpenPageEnabled() = 0;
  // Opens that menu and clicks the entry, as a user does: a disabled entry
  // does nothing, and the menu is closed.
  virtual void OpenPage() = 0;
  // The files the window handed to the browser, in order; the browser itself
  // never starts.
  virtual std::vector<std::string> Opened() const = 0;
  // Whether the system takes the files handed to the browser from now on,
  // or has no program set to open them.
  virtual void ScriptBrowser(bool takes) = 0;

  // The boxes the window shows, answered from their script.
  virtual TBoxScript& Boxes() = 0;
  // What the options dialog's next openings do, through OptionsButton or
  // ExecuteOptions; how many openings a script has worked.
  virtual void ScriptOptions(TOptionsScript user) = 0;
  virtual int OptionsScriptRuns() const = 0;
  // Opens the window's options dialog by itself (no OptionsButton step);
  // true when it was closed with OK.
  virtual bool ExecuteOptions() = 0;
};

// The driver of the front end under test, no window open yet.
std::unique_ptr<TWindowDriver> MakeWindowDriver();
