#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/common/Terminal.h"

class TFormSteps;

// The program's exit statuses.
inline constexpr int ExitConverted = 0;
inline constexpr int ExitErrorRaised = 1;
inline constexpr int ExitNothingConverted = 2;
// The window would have opened for the user, but there is no screen.
inline constexpr int ExitWindowUnseen = 3;

// The command-line modes, run once the windows exist: PATH, PATH "auto" and
// "runlast". arguments are the program's arguments after its own name, as
// the system passed them. Returns the exit status when the program is to end
// as soon as its window has been shown, nothing for interactive use.
std::optional<int> RunCommandLine(TFormSteps& form, const std::vector<std::string>& arguments);

// What "tunelark --help" prints: the forms of the command line, the exit
// statuses and where the settings file at settingsPath lives (none: its
// folder cannot be found), the path escaped for a terminal that reads code.
std::string HelpText(const std::string& settingsPath, TTerminalCode code);

// What a front end does for the program's start: its system's side of each
// step of StartProgram.
class TProgramStart {
public:
  virtual ~TProgramStart() = default;

  // The program's arguments after its own name, as the system passed them;
  // once the window is made, without the toolkit's own options.
  virtual std::vector<std::string> Arguments() const = 0;
  // How the terminal that reads the program's output takes its bytes.
  virtual TTerminalCode TerminalCode() const = 0;
  // Writes text to the standard output; false when it cannot be written.
  virtual bool WriteOutput(std::string_view text) = 0;
  // Writes a finished line to the error output, where there is one.
  virtual void WriteError(std::string_view line) = 0;
  // Makes the main window, hidden, on the settings file at settingsPath,
  // and runs its creation; the window's steps. Raises an error when the
  // system makes no window.
  virtual TFormSteps& MakeWindow(const std::string& settingsPath) = 0;
  // Whether anybody can see the window once it is shown.
  virtual bool WindowSeen() const = 0;
  // Shows the window as the program was asked to start.
  virtual void Show() = 0;
  // Has the event loop end with status as soon as it starts, without closing
  // the window: closing it would save the settings.
  virtual void EndLoopAtStart(int status) = 0;
  // Runs the event loop until the program ends; its exit status.
  virtual int RunLoop() = 0;
};

// The program from its start to its exit status, the settings file at
// settingsPath: "--help" or "--version" as the first argument is answered
// on standard output, with nothing opened or written (a file of that name is
// a playlist like any other); else the window is made, the command line run
// and the window shown, and the program ends with the command line's status,
// or with ExitWindowUnseen when nobody could use the window, or it runs
// until the user closes it.
int StartProgram(TProgramStart& program, const std::string& settingsPath);
