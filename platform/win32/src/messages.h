// Calling window procedures, and the queue of posted messages.
//
// The queue may be filled from any thread; it is read, and window procedures run, on the main
// thread only. Qt's own events (input, paint, timers' ticks) reach window procedures directly
// while GetMessageW waits inside Qt's event processing; only posted messages, WM_TIMER and
// WM_QUIT come out of the queue.
#pragma once

#include "registry.h"

#include <windows.h>

#include <cstddef>

namespace win32::detail {

// Runs the window's procedure (DefWindowProcW for a window that has none). Main thread.
LRESULT CallProc(const RecordPtr& record, UINT msg, WPARAM wParam, LPARAM lParam);

// How many window procedures are on the main thread's stack right now.
int ProcedureDepth();

// Appends a message to the queue and wakes the main thread's loop. Any thread.
void Enqueue(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Removes the queued messages of hwnd: all of them when msg is 0, else those of that number
// (and of that wParam when matchWParam is set).
void DropQueued(HWND hwnd, UINT msg = 0, WPARAM wParam = 0, bool matchWParam = false);

// Queued messages of hwnd with that number (all numbers when msg is 0).
size_t QueuedCount(HWND hwnd, UINT msg = 0);

// Makes a waiting GetMessageW return so that a modal loop can look at its window again, as the
// steady trickle of input messages makes it do on Windows. Queues one WM_NULL thread message.
void WakeModalLoops();

}  // namespace win32::detail
