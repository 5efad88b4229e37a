// The engine tests' entry point: one QApplication, one engine for the whole run (Qt WebEngine
// cannot start twice in a process), started the way the program starts it: an application
// object that appends a Chromium switch, the locale "zh-CN" and a cache folder that is fresh for
// this run and removed afterwards.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include <cef_app.h>
#include <gtest/gtest.h>

#include "engine_support.h"
#include "test_app.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Made before the application so that it is removed after it: the engine writes into the
  // profile folder until it is fully down, which is when the application object goes.
  QTemporaryDir workDir;
  // As the program's own main() does: the engine shares OpenGL contexts with the widgets.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);

  // A switch of the user's own, which the layer must keep beside the program's.
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", cef_test::kUserChromiumFlag);

  if (!workDir.isValid()) {
    std::fprintf(stderr, "cannot make a temporary folder\n");
    return 2;
  }
  CefSettings settings;
  settings.multi_threaded_message_loop = 1;
  settings.cache_path = CefString(workDir.filePath("profile").toStdString());
  settings.locale = CefString("zh-CN");
  CefRefPtr<cef_test::TestApp> app = new cef_test::TestApp;
  if (!CefInitialize(CefMainArgs(), settings, app.get(), nullptr)) {
    std::fprintf(stderr, "CefInitialize failed\n");
    return 2;
  }
  cef_test::TestApp::SetInstance(app, workDir.filePath("profile").toStdString());

  const int result = RUN_ALL_TESTS();
  CefShutdown();
  cef_test::StopServers();
  return result;
}
