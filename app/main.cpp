#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QMetaObject>

#include "platform/FileQueries.h"
#include "settings/SettingsFile.h"
#include "ui/common/Terminal.h"
#include "ui/common/CommandLine.h"
#include "ui/qt/M3ucode.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/Platform.h"

// A program installed for the system keeps each user's settings in their
// configuration folder; one built into a folder of one's own, beside itself.
#ifdef TUNELARK_INSTALLED
constexpr TSettingsPlace SettingsPlace = TSettingsPlace::UserConfig;
#else
constexpr TSettingsPlace SettingsPlace = TSettingsPlace::BesideProgram;
#endif

namespace {

constexpr std::string_view CannotAnswerMsg = "The answer cannot be written to standard output.";

// What "tunelark --help" prints: the forms of the command line, the exit
// statuses and where the settings file lives.
std::string HelpText() {
  const std::string settings = SettingsPath(SettingsPlace);
  return "Usage: tunelark [PLAYLIST]\n"
         "       tunelark PLAYLIST auto\n"
         "       tunelark runlast\n"
         "\n"
         "  tunelark PLAYLIST        open the window with PLAYLIST as the source\n"
         "  tunelark PLAYLIST auto   write PLAYLIST's page beside it, with the extension .HTM,\n"
         "                           and end\n"
         "  tunelark runlast         repeat the last conversion; end when it wrote more than\n"
         "                           one song\n"
         "\n"
         "Exit status: 0 after a conversion that ends the program, 1 when an error stopped\n"
         "it, 2 when the request was refused (nothing converted), 3 when the window would\n"
         "have opened but there is no screen to show it on.\n"
         "\n"
         "Options and the last paths are kept in " +
         (settings.empty() ? std::string("no file: the settings folder cannot be found")
                           : TerminalText(settings, UserTerminalCode())) +
         "\n";
}

// "--help" and "--version" as the first argument are answered on standard
// output, with nothing opened or written; but a file of that name is a
// playlist path like any other.
std::optional<std::string> CommandLineAnswer(int argc, char* argv[]) {
  if (argc < 2 || FileExists(argv[1])) return std::nullopt;
  const std::string_view first = argv[1];
  if (first == "--help") return HelpText();
  if (first == "--version") return "Tunelark " TUNELARK_VERSION "\n";
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (const std::optional<std::string> answer = CommandLineAnswer(argc, argv)) {
    if (std::fwrite(answer->data(), 1, answer->size(), stdout) == answer->size() && std::fflush(stdout) == 0)
      return ExitConverted;
    const std::string line = TerminalLine(ApplicationTitle, CannotAnswerMsg);
    std::fwrite(line.data(), 1, line.size(), stderr);
    return ExitErrorRaised;
  }
  ChoosePlatform();
  QApplication app(argc, argv);
  PlatformStarted();
  QApplication::setApplicationName(ToQt(ApplicationTitle));
  // The arguments as the system passed them, Qt's own options taken out: a
  // path is bytes, whatever the encoding of its name.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  TQtSystemDialogs dialogs;
  TForm1 form(dialogs, SettingsPath(SettingsPlace));
  std::optional<int> ending = RunCommandLine(form.Steps(), arguments);
  // Without a screen nobody could use the window: end rather than wait forever.
  if (!ending && NobodyToAsk()) {
    dialogs.ShowMessage(std::string(NoScreenMsg));
    ending = ExitWindowUnseen;
  }
  form.show();
  // exit(), not quit(): quit() closes the windows first, and closing the main
  // window saves the settings, which a command-line run must leave alone.
  if (ending)
    QMetaObject::invokeMethod(
        &app, [status = *ending] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
  return QApplication::exec();
}
