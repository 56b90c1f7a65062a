#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

// Without a display the window tests run on Qt's offscreen platform, as the
// program itself would, rather than aborting in the application object.
void ChooseTestPlatform() {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// One application object for every test of the executable, as in the program.
class TQtEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    ChooseTestPlatform();
    // The browse dialogs the tests work keep their history in the user's
    // configuration; the tests keep theirs to themselves.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    app = new QApplication(argc, argv);
  }
  void TearDown() override { delete app; }

private:
  QTemporaryDir config;
  int argc = 1;
  char name[12] = "ui_qt_test";
  char* argv[2] = {name, nullptr};
  QApplication* app = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace
