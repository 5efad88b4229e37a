// DefWindowProcW: what a window does with a message its procedure leaves to the system.
#include "icons.h"
#include "registry.h"
#include "text.h"
#include "thread.h"

#include <win32_qt.h>

#include <QWidget>

using namespace win32::detail;

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WIN32_ON_MAIN_THREAD(DefWindowProcW(hwnd, msg, wParam, lParam));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record) return 0;
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_MAXIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          break;
        case SC_CLOSE:
          SendMessageW(hwnd, WM_CLOSE, 0, 0);
          break;
        default:
          break;  // SC_MOVE, SC_SIZE: the caption and the edges move and size the window
      }
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION && (record->style & (WS_THICKFRAME | WS_MAXIMIZEBOX)))
        SendMessageW(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 where no window manager takes it first.
      if (wParam == VK_F4 && (lParam & (1 << 29))) SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SETTEXT:
      if (record->widget)
        record->widget->setWindowTitle(win32::FromWide(reinterpret_cast<LPCWSTR>(lParam)));
      return TRUE;
    case WM_GETTEXT:
      return CopyToBuffer(record->widget ? record->widget->windowTitle() : QString(),
                          reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_SETICON: {
      HICON& slot = wParam == ICON_SMALL ? record->smallIcon : record->bigIcon;
      HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      ApplyWindowIcon(record);
      return reinterpret_cast<LRESULT>(previous);
    }
    default:
      return 0;  // WM_PAINT, WM_GETMINMAXINFO and the rest need nothing here
  }
}
