// The process entry on this platform: Qt's application object around the program's wWinMain.
#include "command_line.h"
#include "graphics.h"
#include "lifetime.h"
#include "session.h"

#include <win32_qt.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QIcon>
#include <QStringList>

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

QtMessageHandler g_previousHandler = nullptr;

[[noreturn]] void NoDisplay() {
  const QByteArray display = qgetenv("DISPLAY");
  std::fprintf(stderr,
               "%s: cannot open a window: no graphical display could be opened "
               "(DISPLAY is %s).\nStart %s from a desktop session.\n",
               program_invocation_short_name,
               display.isEmpty() ? "not set" : ("\"" + display + "\"").constData(),
               program_invocation_short_name);
  std::fflush(stderr);
  std::_Exit(1);
}

// Qt ends the process with abort() when it cannot open its display (no DISPLAY, an X server
// that refuses us, no platform plugin). That happens only while the application object is
// made; there, the program says so in its own words and ends with 1 instead of a core dump.
void NoDisplayHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    if (g_previousHandler != nullptr) g_previousHandler(type, context, text);
    return;
  }
  (void)text;  // Qt's own words were printed before it gave up, and blame the installation
  NoDisplay();
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Large blocks come from their own mappings and go back to the system when freed, as the
  // Windows heap does with them. glibc would otherwise raise this threshold each time such a
  // block is freed, and later ones of that size then stay in the heap, so that every window
  // and browser view made and destroyed (their buffers are megabytes) leaves the process a
  // little bigger.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif

  win32::detail::X11EvenOnWayland x11;
  // Qt WebEngine draws with OpenGL contexts shared with the widgets; the sharing has to be
  // asked for before the QApplication exists, or the browser views cannot be created. Without
  // OpenGL there is nothing to share. The context it makes to share is also where Mesa reads its
  // tuning.
  if (!win32::QtWithoutOpenGl()) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    win32::detail::TuneSoftwareRasterizer();
  }

  // The instance handle keeps the arguments as the process got them, before Qt takes its own
  // options (-platform, ...) out of argv.
  HINSTANCE instance = win32::CreateInstance(argc, argv);
  std::wstring commandLine = win32::detail::BuildCommandLine(argc, argv);

  // A lone --version is a question from a terminal, answered on standard output, where there
  // may be no display at all: the program runs with an application object that opens none.
  if (argc == 2 && std::string(argv[1]) == "--version") {
    QCoreApplication app(argc, argv);
    return wWinMain(instance, nullptr, commandLine.data(), SW_HIDE);
  }
  // Said before Qt tries, so that the player reads why and not Qt's notes on its plugins.
  if (win32::detail::X11DisplayMissing(argc, argv)) NoDisplay();

  int exitCode = 0;
  {
    g_previousHandler = qInstallMessageHandler(NoDisplayHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    x11.Restore();  // Qt has read it
    // The program ends when wWinMain returns, not when Qt sees its last window close.
    QApplication::setQuitOnLastWindowClosed(false);
    // The title of the program's tray item (StatusNotifierItem) and the class part of its
    // windows' WM_CLASS: the executable's name with a capital, the X11 custom for a class; the
    // instance part stays the executable's name, which a desktop entry's StartupWMClass names.
    QString name = QCoreApplication::applicationName();
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    QCoreApplication::setApplicationName(name);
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
