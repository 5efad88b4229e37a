#include "graphics.h"

#include <win32_qt.h>

#include <QByteArray>
#include <QtGlobal>

bool win32::detail::UserTurnedOpenGlOff() {
  return qgetenv("QT_XCB_GL_INTEGRATION").trimmed() == QByteArray("none");
}

bool win32::QtWithoutOpenGl() {
  // Read once, before the application object exists: what Qt started with.
  static const bool without = win32::detail::UserTurnedOpenGlOff();
  return without;
}

void win32::detail::TuneSoftwareRasterizer() {
  if (!qEnvironmentVariableIsSet("LP_PERF")) win32::SetForThisProcessOnly("LP_PERF", "no_linear");
}
