#include <optional>

#include <QApplication>
#include <QMetaObject>

#include "app/StartUp.h"
#include "settings/SettingsFile.h"
#include "ui/M3ucode.h"
#include "ui/Services.h"

int main(int argc, char* argv[]) {
  ChoosePlatform();
  QApplication app(argc, argv);
  QApplication::setApplicationName(ToQt(ApplicationTitle));
  TQtServices services;
  TForm1 form(services, SettingsPath());
  std::optional<int> ending = RunCommandLine(form, services, QApplication::arguments().mid(1));
  // Without a screen nobody could use the window: end rather than wait forever.
  if (!ending && NobodyToAsk()) {
    services.ShowMessage("No screen to show the window on.");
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
