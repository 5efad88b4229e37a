// SetTimer / KillTimer: a QTimer per (window, id) whose ticks arrive as WM_TIMER.
//
// Main thread only (SetTimer and KillTimer carry calls from other threads over to it). The
// timer table owns the QTimers; a window's timers are removed when the window is destroyed.
#pragma once

#include <windows.h>

#include <cstddef>

namespace win32::detail {

// The message loop took a WM_TIMER of this timer out of the queue: the next tick may queue
// another one (there is never more than one waiting per timer).
void TimerMessageTaken(HWND hwnd, UINT_PTR id);

// Whether proc is the callback registered for this timer.
bool IsTimerCallback(HWND hwnd, UINT_PTR id, TIMERPROC proc);

void RemoveWindowTimers(HWND hwnd);
size_t TimerCount(HWND hwnd);
void RemoveAllTimers();

}  // namespace win32::detail
