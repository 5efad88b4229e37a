// SystemParametersInfoW, GetSystemMetrics and GetCursorPos.
#include "placement.h"
#include "thread.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

using namespace win32::detail;

BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID data, UINT winIni) {
  WIN32_ON_MAIN_THREAD(SystemParametersInfoW(action, param, data, winIni));
  (void)param;
  (void)winIni;
  if (action != SPI_GETWORKAREA || data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The primary monitor's available geometry: the window manager's _NET_WORKAREA on X11.
  const QRect area = WorkArea();
  if (area.isEmpty()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  *static_cast<RECT*>(data) = ToRect(area.translated(-DesktopOrigin()));
  return TRUE;
}

int GetSystemMetrics(int index) {
  WIN32_ON_MAIN_THREAD(GetSystemMetrics(index));
  QScreen* screen = PrimaryScreen();
  if (screen == nullptr) return 0;
  switch (index) {
    case SM_CXSCREEN:
      return screen->geometry().width();
    case SM_CYSCREEN:
      return screen->geometry().height();
    default:
      return 0;
  }
}

BOOL GetCursorPos(LPPOINT point) {
  WIN32_ON_MAIN_THREAD(GetCursorPos(point));
  if (point == nullptr || qGuiApp == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const QPoint pos = ToProgram(QCursor::pos());
  *point = POINT{pos.x(), pos.y()};
  return TRUE;
}
