#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QMetaObject>

#include "app/SettingsPlace.h"
#include "platform/posix/WriteSignals.h"
#include "ui/common/ProgramStart.h"
#include "ui/qt/M3ucode.h"
#include "ui/qt/Dialogs.h"
#include "ui/qt/DisplayPlatform.h"

namespace {

// The program's start on Qt: the application and its window are made only
// when a window is asked for.
class TQtProgram : public TProgramStart {
public:
  TQtProgram(int& argc, char** argv) : Argc(argc), Argv(argv) {}

  // The arguments as the system passed them, Qt's own options taken out once
  // the application is made: a path is bytes, whatever the encoding of its name.
  std::vector<std::string> Arguments() const override {
    return std::vector<std::string>(Argv + 1, Argv + Argc);
  }
  TTerminalCode TerminalCode() const override { return UserTerminalCode(); }
  bool WriteOutput(std::string_view text) override {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  }
  void WriteError(std::string_view line) override {
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  TFormSteps& MakeWindow(const std::string& settingsPath) override {
    ChoosePlatform();
    App.emplace(Argc, Argv);
    PlatformStarted();
    QApplication::setApplicationName(ToQt(ApplicationTitle));
    Dialogs.emplace();
    Form.emplace(*Dialogs, settingsPath);
    return Form->Steps();
  }
  bool WindowSeen() const override { return !NobodyToAsk(); }
  void Show() override { Form->show(); }
  // exit(), not quit(): quit() closes the windows first.
  void EndLoopAtStart(int status) override {
    QMetaObject::invokeMethod(
        &*App, [status] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
  }
  int RunLoop() override { return QApplication::exec(); }

private:
  int& Argc;
  char** Argv;
  // In the order they are made; gone in the other.
  std::optional<QApplication> App;
  std::optional<TQtSystemDialogs> Dialogs;
  std::optional<TForm1> Form;
};

}  // namespace

int main(int argc, char* argv[]) {
  // An answer into a closed pipe, or a page past the file size limit, is an
  // error with its message like any other.
  FailWritesInsteadOfSignals();
  TQtProgram program(argc, argv);
  return StartProgram(program, SettingsPath(SettingsPlace));
}
