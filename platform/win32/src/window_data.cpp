// Window text and relations: SetWindowTextW, GetWindowTextW, GetParent, GetWindow.
#include "registry.h"
#include "foreign_windows.h"
#include "thread.h"

#include <QWidget>

using namespace win32::detail;

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  WIN32_ON_MAIN_THREAD(SetWindowTextW(hwnd, text));
  if (!FindRecordOrFail(hwnd)) return FALSE;
  // As on Windows, the text goes through the window procedure (DefWindowProcW keeps it).
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
  if (win32::detail::IsForeignHandle(hwnd))
    return win32::detail::ForeignGetWindowText(hwnd, buffer, maxCount);
  WIN32_ON_MAIN_THREAD(GetWindowTextW(hwnd, buffer, maxCount));
  if (!FindRecordOrFail(hwnd)) {
    if (buffer != nullptr && maxCount > 0) buffer[0] = L'\0';
    return 0;
  }
  if (buffer == nullptr || maxCount <= 0) return 0;
  buffer[0] = L'\0';
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                       reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
  WIN32_ON_MAIN_THREAD(GetWindowTextLengthW(hwnd));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget) return 0;
  return static_cast<int>(record->widget->windowTitle().toStdWString().size());
}

HWND GetParent(HWND hwnd) {
  WIN32_ON_MAIN_THREAD(GetParent(hwnd));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record) return nullptr;
  if (record->IsChild()) return record->parent;
  // Windows answers with the owner for a pop-up window, and with nothing for other top-levels.
  return (record->style & WS_POPUP) ? record->owner : nullptr;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  WIN32_ON_MAIN_THREAD(GetWindow(hwnd, cmd));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record) return nullptr;
  if (cmd == GW_OWNER) return record->IsChild() ? nullptr : record->owner;
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}
