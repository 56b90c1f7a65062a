#include <gtest/gtest.h>

#include <QApplication>

namespace {

// One application object for every test of the executable, as in the program.
class TQtEnvironment : public ::testing::Environment {
public:
  void SetUp() override { app = new QApplication(argc, argv); }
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
