// SendMessageW, PostMessageW, the message loop (GetMessageW, PeekMessageW, DispatchMessageW)
// and PostQuitMessage.
#include "messages.h"
#include "placement.h"

#include "foreign_windows.h"

#include "thread.h"
#include "timers.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>

#include <atomic>
#include <deque>
#include <iterator>
#include <mutex>

namespace win32::detail {
namespace {

struct Queue {
  std::mutex mutex;
  std::deque<MSG> messages;
  bool quitPosted = false;
  int quitCode = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

std::atomic<bool> g_wakePending{false};
// The main thread's id as GetCurrentThreadId gives it, known once that thread has used its queue.
std::atomic<DWORD> g_mainThreadId{0};
int g_procedureDepth = 0;

QEvent::Type WakeEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// A posted event makes a blocked processEvents() return; the application object ignores it.
void WakeMainThread() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app != nullptr && !g_wakePending.exchange(true))
    QCoreApplication::postEvent(app, new QEvent(WakeEventType()));
}

bool Matches(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (hwnd != nullptr && msg.hwnd != hwnd) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return msg.message >= filterMin && msg.message <= filterMax;
}

// The first queued message that passes the filter. Posted messages come before WM_TIMER, and
// WM_QUIT only when nothing else is left, as on Windows. Messages of windows destroyed since
// they were posted are dropped on the way.
bool Take(MSG* out, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
  bool found = false;
  {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    for (auto it = queue.messages.begin(); it != queue.messages.end();) {
      if (it->hwnd != nullptr && !IsLiveHandle(it->hwnd)) {
        it = queue.messages.erase(it);
      } else {
        ++it;
      }
    }
    for (int pass = 0; pass < 2 && !found; ++pass) {
      for (auto it = queue.messages.begin(); it != queue.messages.end(); ++it) {
        bool isTimer = it->message == WM_TIMER;
        if ((pass == 0) == isTimer || !Matches(*it, hwnd, filterMin, filterMax)) continue;
        *out = *it;
        if (remove) queue.messages.erase(it);
        found = true;
        break;
      }
    }
    if (!found && queue.quitPosted) {
      *out = MSG{};
      out->message = WM_QUIT;
      out->wParam = static_cast<WPARAM>(queue.quitCode);
      out->time = GetTickCount();
      if (remove) queue.quitPosted = false;
      found = true;
    }
  }
  if (found) {
    if (qGuiApp != nullptr) {
      QPoint cursor = ToProgram(QCursor::pos());
      out->pt = POINT{cursor.x(), cursor.y()};
    }
    if (remove && out->message == WM_TIMER) TimerMessageTaken(out->hwnd, out->wParam);
  }
  return found;
}

// Widgets of destroyed windows are deleted with deleteLater(). Qt deletes those itself when
// control comes back to an event loop above the handler that asked, but not when the loop is
// ours and runs outside any Qt event loop, as the program's outermost loop does; so the loop
// asks for them when no window procedure (and so no handler of a deleted widget) is running.
void DeleteDestroyedWidgets() {
  if (g_procedureDepth == 0 && QCoreApplication::instance() != nullptr)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

LRESULT CallProc(const RecordPtr& record, UINT msg, WPARAM wParam, LPARAM lParam) {
  struct DepthGuard {
    DepthGuard() { ++g_procedureDepth; }
    ~DepthGuard() { --g_procedureDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
  } guard;
  RecordPtr keep = record;  // the window may be destroyed by its own procedure
  WNDPROC proc = keep->proc;
  return proc != nullptr ? proc(keep->hwnd, msg, wParam, lParam)
                         : DefWindowProcW(keep->hwnd, msg, wParam, lParam);
}

int ProcedureDepth() { return g_procedureDepth; }

void Enqueue(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    MSG entry{};
    entry.hwnd = hwnd;
    entry.message = msg;
    entry.wParam = wParam;
    entry.lParam = lParam;
    entry.time = GetTickCount();
    queue.messages.push_back(entry);
  }
  WakeMainThread();
}

void DropQueued(HWND hwnd, UINT msg, WPARAM wParam, bool matchWParam) {
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  for (auto it = queue.messages.begin(); it != queue.messages.end();) {
    bool drop = it->hwnd == hwnd && (msg == 0 || it->message == msg) &&
                (!matchWParam || it->wParam == wParam);
    it = drop ? queue.messages.erase(it) : std::next(it);
  }
}

size_t QueuedCount(HWND hwnd, UINT msg) {
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  size_t count = 0;
  for (const MSG& entry : queue.messages) {
    if (entry.hwnd == hwnd && (msg == 0 || entry.message == msg)) ++count;
  }
  return count;
}

void WakeModalLoops() {
  {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    for (const MSG& entry : queue.messages) {
      if (entry.hwnd == nullptr && entry.message == WM_NULL) return;  // one is enough
    }
  }
  Enqueue(nullptr, WM_NULL, 0, 0);
}

}  // namespace win32::detail

using namespace win32::detail;

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!OnMainThread()) {
    if (!IsLiveHandle(hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    return RunOnMainThread([&] { return SendMessageW(hwnd, msg, wParam, lParam); });
  }
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record) return 0;
  return CallProc(record, msg, wParam, lParam);
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (win32::detail::IsForeignHandle(hwnd)) {
    return win32::detail::ForeignPostMessageW(hwnd, msg, wParam, lParam);
  }
  if (hwnd == nullptr || !IsLiveHandle(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Enqueue(hwnd, msg, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.quitPosted = true;
    queue.quitCode = exitCode;
  }
  WakeMainThread();
}

BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (OnMainThread()) g_mainThreadId = GetCurrentThreadId();
  if (threadId == 0 || threadId != g_mainThreadId.load()) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  Enqueue(nullptr, msg, wParam, lParam);
  return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (msg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (!OnMainThread() || QCoreApplication::instance() == nullptr) {
    // Only the main thread has a message queue here, and waiting needs Qt's event loop.
    SetLastError(ERROR_NOT_SUPPORTED);
    return -1;
  }
  g_mainThreadId = GetCurrentThreadId();
  if (hwnd != nullptr && !FindRecordOrFail(hwnd)) return -1;
  for (;;) {
    DeleteDestroyedWidgets();
    g_wakePending = false;
    if (Take(msg, hwnd, filterMin, filterMax, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  if (msg == nullptr || !OnMainThread()) return FALSE;
  // As on Windows, looking at the queue also lets pending input reach the window procedures.
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    DeleteDestroyedWidgets();
  }
  return Take(msg, hwnd, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  // Keyboard input reaches window procedures straight from Qt, with WM_CHAR already made from
  // the key's text; there is nothing left to translate.
  (void)msg;
  return FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (msg == nullptr) return 0;
  WIN32_ON_MAIN_THREAD(DispatchMessageW(msg));
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    // Only a callback that SetTimer registered for this timer is called, never an arbitrary
    // pointer that someone posted.
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    if (IsTimerCallback(msg->hwnd, msg->wParam, proc)) {
      proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    }
    return 0;
  }
  if (msg->hwnd == nullptr) return 0;
  RecordPtr record = FindRecordOrFail(msg->hwnd);
  if (!record) return 0;
  return CallProc(record, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (proc == nullptr) return 0;
  return proc(hwnd, msg, wParam, lParam);
}
