// The main of the widget tests: a QApplication on the platform CTest chose (offscreen), the
// program's resources and dialog font installed, then every test.
#include <gtest/gtest.h>
#include <QApplication>

#include "framework/app.h"
#include "resources/tavlo_resources.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallTavloResources();
  UseDialogFont();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
