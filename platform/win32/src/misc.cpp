// The small rest: last error, tick count, thread id, COM stand-ins and rectangle helpers.
#include <windows.h>

#include <ctime>
#include <unistd.h>
#include <sys/syscall.h>

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}  // namespace

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD error) { t_lastError = error; }

DWORD GetTickCount() {
  // Milliseconds since the system started, wrapping after 49.7 days as on Windows.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t ms =
      static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms);
}

ULONGLONG GetTickCount64() {
  // The same clock without the wrap.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<ULONGLONG>(now.tv_sec) * 1000u +
         static_cast<ULONGLONG>(now.tv_nsec) / 1000000u;
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }

// COM and OLE are not used by anything here; the program's calls succeed and do nothing.
HRESULT CoInitialize(LPVOID reserved) {
  (void)reserved;
  return S_OK;
}

HRESULT OleInitialize(LPVOID reserved) {
  (void)reserved;
  return S_OK;
}

void CoUninitialize() {}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
  // The right and bottom edges are outside, as everywhere in the Windows API.
  return rect != nullptr && point.x >= rect->left && point.x < rect->right &&
                 point.y >= rect->top && point.y < rect->bottom
             ? TRUE
             : FALSE;
}
