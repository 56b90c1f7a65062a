#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/SettingsFile.h"
#include "ui/common/CommandLine.h"
#include "ui/win32/M3ucode.h"
#include "ui/win32/Dialogs.h"

// The program the installer puts into Program Files, a folder shared by
// every user and not theirs to write, keeps each user's settings in their
// application data folder; a copy in a folder of one's own, beside itself.
#ifdef TUNELARK_INSTALLED
constexpr TSettingsPlace SettingsPlace = TSettingsPlace::UserConfig;
#else
constexpr TSettingsPlace SettingsPlace = TSettingsPlace::BesideProgram;
#endif

// The arguments as Windows splits the command line (a quoted argument may
// hold blanks), in the system's code page, as the program's paths are.
static std::vector<std::string> Arguments() {
  std::vector<std::string> arguments;
  for (int i = 1; i < __argc; ++i)
    arguments.emplace_back(__argv[i]);
  return arguments;
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  TWinSystemDialogs dialogs;
  std::unique_ptr<TForm1> form;
  try {
    form = std::make_unique<TForm1>(dialogs, SettingsPath(SettingsPlace));
  } catch (const std::exception& error) {
    // No desktop to make a window on: nobody could use the program, and no
    // window is there to show a box in, so the reason goes to the error output.
    std::fprintf(stderr, "%s\n", error.what());
    return ExitWindowUnseen;
  }
  const std::optional<int> ending = RunCommandLine(form->Steps(), Arguments());
  form->Show(show);
  // A command-line ending does not close the window, which would save the
  // settings: the event loop ends as soon as it starts.
  if (ending)
    PostQuitMessage(*ending);
  return form->Run();
}
