// SystemParametersInfoW, GetSystemMetrics, GetCursorPos and the monitors.
#include "placement.h"
#include "thread.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <vector>

using namespace win32::detail;

// Answers the program's questions about the work area, screen size, cursor and monitors from what
// Qt reports. Rectangles are shifted by DesktopOrigin: subtracted on the way out, added to one
// coming in. MonitorFromRect enters a screen in a shared list and returns its handle, which
// GetMonitorInfoW looks up in the same list. That list has no lock of its own; both functions go
// through WIN32_ON_MAIN_THREAD before touching it.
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
  // Failing here leaves the caller's RECT unwritten.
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

namespace {

// Every screen ever handed out, in order: a handle is its index + 1, never reused, and answers
// only while Qt still reports that screen.
std::vector<QPointer<QScreen>>& HandedOutScreens() {
  static std::vector<QPointer<QScreen>> screens;
  return screens;
}

HMONITOR HandleOf(QScreen* screen) {
  auto& screens = HandedOutScreens();
  for (size_t i = 0; i < screens.size(); ++i) {
    // The QPointer of a destroyed screen reads as null, so a new screen at the same address does
    // not match the old slot and gets a fresh handle. Counting from 1 keeps the null handle free
    // to mean no monitor.
    if (screens[i] == screen) return reinterpret_cast<HMONITOR>(i + 1);
  }
  screens.emplace_back(screen);
  return reinterpret_cast<HMONITOR>(screens.size());
}

QScreen* ScreenOf(HMONITOR monitor) {
  const auto index = reinterpret_cast<uintptr_t>(monitor);
  auto& screens = HandedOutScreens();
  // With two screens handed out, 1 and 2 pass while 0 and 3 fail; 0 must be caught before the
  // subtraction below wraps around.
  if (index == 0 || index > screens.size()) return nullptr;
  QScreen* screen = screens[index - 1];
  return screen != nullptr && QGuiApplication::screens().contains(screen) ? screen : nullptr;
}

}  // namespace

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  WIN32_ON_MAIN_THREAD(MonitorFromRect(rect, flags));
  if (rect == nullptr) return nullptr;
  QScreen* best = ScreenAround(ToQRect(*rect).translated(DesktopOrigin()));
  // Every flag but MONITOR_DEFAULTTONULL, MONITOR_DEFAULTTONEAREST included, falls back to the
  // primary screen.
  if (best == nullptr && flags != MONITOR_DEFAULTTONULL) best = PrimaryScreen();
  return best != nullptr ? HandleOf(best) : nullptr;
}

BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info) {
  WIN32_ON_MAIN_THREAD(GetMonitorInfoW(monitor, info));
  QScreen* screen = ScreenOf(monitor);
  // The size is a lower bound, so the larger MONITORINFOEXW is accepted too.
  if (screen == nullptr || info == nullptr || info->cbSize < sizeof(MONITORINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const QPoint origin = DesktopOrigin();
  info->rcMonitor = ToRect(screen->geometry().translated(-origin));
  // The work area of that screen: its part of the window manager's work area.
  info->rcWork = ToRect(WorkAreaOf(screen).translated(-origin));
  info->dwFlags = screen == PrimaryScreen() ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}
