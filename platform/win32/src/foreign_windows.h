// Top-level windows of other processes, as far as finding one and bringing it forward go. The
// layer marks each of its top-level windows with its window class (an X property), so that a
// second process can tell them from other programs' windows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class QWidget;

namespace win32::detail {

// Handles of other processes' windows carry this bit; the rest is the X window id.
inline constexpr uintptr_t kForeignHandleBit = uintptr_t{1} << 62;
inline bool IsForeignHandle(HWND hwnd) {
  return (reinterpret_cast<uintptr_t>(hwnd) & kForeignHandleBit) != 0;
}

// Puts the window class on a top-level window's native window.
void MarkWindowClass(QWidget* window, const std::wstring& className);

BOOL ForeignIsWindowVisible(HWND hwnd);
int ForeignGetWindowText(HWND hwnd, LPWSTR buffer, int maxCount);
BOOL ForeignSetForegroundWindow(HWND hwnd);
// Queues a message for a window of another process of this program (an X client message that
// its layer turns back into a posted message). Only the program's own messages (WM_USER and
// above) travel so, and the receiving window takes only those it allowed with
// ChangeWindowMessageFilterEx: whoever may write to the display cannot make our windows close,
// nor hand them a message whose lParam would be taken for a pointer.
BOOL ForeignPostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace win32::detail
