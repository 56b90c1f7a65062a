#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/SettingsPlace.h"
#include "app/win32/RunningMark.h"
#include "platform/TextEncoding.h"
#include "platform/win32/SystemPaths.h"
#include "ui/common/ProgramStart.h"
#include "ui/win32/M3ucode.h"
#include "ui/win32/Dialogs.h"

namespace {

// Where the program's standard output or error output (which) goes: the
// file or pipe its starter gave it; else the console of the command prompt
// it was started from, if any (a program with windows gets none of its own).
HANDLE OutputOf(DWORD which) {
  const HANDLE given = GetStdHandle(which);
  if (given && given != INVALID_HANDLE_VALUE)
    return given;
  static const HANDLE console = [] {
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
      return INVALID_HANDLE_VALUE;
    return CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
  }();
  return console;
}

// Writes all of text with write (WriteFile or WriteConsoleW), which takes a
// part and says how much of it went; false when a part did not go.
template <typename TChar, typename TWrite>
bool WriteAll(HANDLE output, std::basic_string_view<TChar> text, TWrite write) {
  for (std::size_t done = 0; done < text.size();) {
    DWORD written = 0;
    if (!write(output, text.data() + done, static_cast<DWORD>(text.size() - done), &written,
               nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

// Writes UTF-8 text to output with Windows line breaks: to a console as its
// characters, to a file or a pipe in the system's code page, a character it
// cannot hold as "?"; false when not all of it was written.
bool WriteTo(HANDLE output, std::string_view text) {
  if (output == INVALID_HANDLE_VALUE)
    return false;
  std::string utf8Lines;
  for (const char c : text) {
    if (c == '\n')
      utf8Lines += '\r';
    utf8Lines += c;
  }
  DWORD mode;
  if (GetConsoleMode(output, &mode))
    return WriteAll(output, std::wstring_view(WidePath(utf8Lines)), WriteConsoleW);
  const std::string lines = Utf8ToCodePage(utf8Lines, [](char32_t) { return std::string("?"); });
  return WriteAll(output, std::string_view(lines), WriteFile);
}

// The program's start on Windows: the window of the standard controls,
// shown as the program's starter asks.
class TWinProgram : public TProgramStart {
public:
  explicit TWinProgram(int show) : ShowHow(show) {}

  // As Windows splits the command line (a quoted argument may hold blanks),
  // in UTF-16, as the program's paths are (UTF-8 within it).
  std::vector<std::string> Arguments() const override {
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc; ++i)
      arguments.push_back(PathFromWide(__wargv[i]));
    return arguments;
  }
  // What the program writes there holds a path, which is UTF-8.
  TTerminalCode TerminalCode() const override { return TTerminalCode::Utf8; }
  bool WriteOutput(std::string_view text) override {
    return WriteTo(OutputOf(STD_OUTPUT_HANDLE), text);
  }
  void WriteError(std::string_view line) override { WriteTo(OutputOf(STD_ERROR_HANDLE), line); }
  TFormSteps& MakeWindow(const std::string& settingsPath) override {
    Form = std::make_unique<TForm1>(Dialogs, settingsPath);
    return Form->Steps();
  }
  // A window the system made is on a desktop somebody sees.
  bool WindowSeen() const override { return true; }
  void Show() override { Form->Show(ShowHow); }
  void EndLoopAtStart(int status) override { PostQuitMessage(status); }
  int RunLoop() override { return Form->Run(); }

private:
  int ShowHow;
  TWinSystemDialogs Dialogs;
  std::unique_ptr<TForm1> Form;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int show) {
  HoldRunningMark();
  TWinProgram program(show);
  return StartProgram(program, SettingsPath(SettingsPlace));
}
