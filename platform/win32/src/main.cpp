// The process entry on this platform: Qt's application object around the program's wWinMain.
#include "command_line.h"
#include "lifetime.h"

#include <win32_qt.h>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStringList>

#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Large blocks come from their own mappings and go back to the system when freed, as the
  // Windows heap does with them. glibc would otherwise raise this threshold each time such a
  // block is freed, and later ones of that size then stay in the heap, so that every window
  // and browser view made and destroyed (their buffers are megabytes) leaves the process a
  // little bigger.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif

  // Qt WebEngine draws with OpenGL contexts shared with the widgets; the sharing has to be
  // asked for before the QApplication exists, or the browser views cannot be created. Without
  // OpenGL there is nothing to share.
  if (!win32::QtWithoutOpenGl()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

  // The instance handle keeps the arguments as the process got them, before Qt takes its own
  // options (-platform, ...) out of argv.
  HINSTANCE instance = win32::CreateInstance(argc, argv);
  std::wstring commandLine = win32::detail::BuildCommandLine(argc, argv);

  int exitCode = 0;
  {
    QApplication app(argc, argv);
    // The program ends when wWinMain returns, not when Qt sees its last window close.
    QApplication::setQuitOnLastWindowClosed(false);
    // The window class the desktop groups the windows by, whatever the executable is called.
    QCoreApplication::setApplicationName(QStringLiteral("orvenhal"));
    // As on Windows, where a window without an icon of its own shows the executable's (its
    // first icon resource), every window carries the program's icon.
    const QStringList icons =
        QDir(QStringLiteral(":/win32/icons")).entryList(QDir::Files, QDir::Name);
    if (!icons.isEmpty()) {
      QApplication::setWindowIcon(QIcon(QStringLiteral(":/win32/icons/") + icons.first()));
    }
    exitCode = wWinMain(instance, nullptr, commandLine.data(), SW_SHOWNORMAL);
    // Windows that are still there, their timers, tray icons and hotkeys go while Qt is still
    // there to take them down.
    win32::detail::ShutDown();
  }
  return exitCode;
}
