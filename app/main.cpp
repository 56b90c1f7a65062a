#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QMetaObject>

#include "settings/SettingsFile.h"
#include "ui/common/CommandLine.h"
#include "ui/qt/M3ucode.h"
#include "ui/qt/Dialogs.h"

// A program installed for the system keeps each user's settings in their
// configuration folder; one built into a folder of one's own, beside itself.
#ifdef TUNELARK_INSTALLED
constexpr TSettingsPlace SettingsPlace = TSettingsPlace::UserConfig;
#else
constexpr TSettingsPlace SettingsPlace = TSettingsPlace::BesideProgram;
#endif

int main(int argc, char* argv[]) {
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
