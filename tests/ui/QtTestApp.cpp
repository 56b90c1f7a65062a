#include <gtest/gtest.h>

#include <QApplication>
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
    app = new QApplication(argc, argv);
  }
  void TearDown() override { delete app; }

private:
  int argc = 1;
  char name[8] = "ui_test";
  char* argv[2] = {name, nullptr};
  QApplication* app = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace
