// GoogleTest main for the win32 layer: the tests need a QApplication, on Qt's offscreen
// platform unless the environment names another (the X11 suite runs on Xvfb).
#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include "lifetime.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  const int result = RUN_ALL_TESTS();
  win32::detail::ShutDown();
  return result;
}
