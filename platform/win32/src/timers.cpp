// SetTimer and KillTimer.
#include "timers.h"

#include "messages.h"
#include "registry.h"
#include "thread.h"

#include <QTimer>

#include <algorithm>
#include <climits>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

namespace win32::detail {
namespace {

// Windows raises shorter periods to 10 ms and caps longer ones.
constexpr UINT kMinimumPeriod = 10;
// QTimer::start is given an int, so this limit keeps the cast in SetTimer from turning a huge
// period negative.
constexpr UINT kMaximumPeriod = INT_MAX;

struct Timer {
  std::unique_ptr<QTimer> timer;
  TIMERPROC proc = nullptr;
  // Set by the tick that queues WM_TIMER and cleared by TimerMessageTaken; ticks in between are
  // dropped, so a slow window does not pile them up.
  bool messageWaiting = false;
};

using TimerKey = std::pair<uintptr_t, UINT_PTR>;

std::map<TimerKey, Timer>& Timers() {
  static std::map<TimerKey, Timer> timers;
  return timers;
}

TimerKey KeyOf(HWND hwnd, UINT_PTR id) { return {reinterpret_cast<uintptr_t>(hwnd), id}; }

// Ids for timers without a window, chosen by SetTimer as on Windows.
UINT_PTR g_nextThreadTimerId = 0x7F00;

void Tick(HWND hwnd, UINT_PTR id) {
  auto it = Timers().find(KeyOf(hwnd, id));
  if (it == Timers().end() || it->second.messageWaiting) return;
  it->second.messageWaiting = true;
  Enqueue(hwnd, WM_TIMER, id, reinterpret_cast<LPARAM>(it->second.proc));
}

}  // namespace

void TimerMessageTaken(HWND hwnd, UINT_PTR id) {
  auto it = Timers().find(KeyOf(hwnd, id));
  if (it != Timers().end()) it->second.messageWaiting = false;
}

bool IsTimerCallback(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
  auto it = Timers().find(KeyOf(hwnd, id));
  // A null proc never matches, not even for a timer that was set without a callback.
  return it != Timers().end() && proc != nullptr && it->second.proc == proc;
}

void RemoveWindowTimers(HWND hwnd) {
  auto& timers = Timers();
  for (auto it = timers.begin(); it != timers.end();) {
    // erase returns the next entry, so the loop never steps from a removed one.
    it = it->first.first == reinterpret_cast<uintptr_t>(hwnd) ? timers.erase(it) : std::next(it);
  }
  DropQueued(hwnd, WM_TIMER);
}

size_t TimerCount(HWND hwnd) {
  size_t count = 0;
  for (auto& [key, timer] : Timers()) {
    if (key.first == reinterpret_cast<uintptr_t>(hwnd)) ++count;
  }
  return count;
}

void RemoveAllTimers() { Timers().clear(); }

}  // namespace win32::detail

using namespace win32::detail;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  WIN32_ON_MAIN_THREAD(SetTimer(hwnd, id, elapse, proc));
  // OnMainThread is also true when there is no application, so that case gets past the macro and
  // has to be caught here.
  if (QCoreApplication::instance() == nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  if (hwnd != nullptr && !FindRecordOrFail(hwnd)) return 0;
  // Without a window, only an id already in the table is kept, which restarts that timer. Any
  // other is replaced: a first call with id 5 gets 0x7F00, and passing 0x7F00 back resets the same
  // timer.
  if (hwnd == nullptr && Timers().count(KeyOf(nullptr, id)) == 0) id = g_nextThreadTimerId++;
  elapse = std::clamp(elapse, kMinimumPeriod, kMaximumPeriod);

  // A new key gets an empty entry. An existing one keeps its QTimer, so timeout is connected only
  // once per timer.
  Timer& entry = Timers()[KeyOf(hwnd, id)];
  if (!entry.timer) {
    entry.timer = std::make_unique<QTimer>();
    QObject::connect(entry.timer.get(), &QTimer::timeout, [hwnd, id] { Tick(hwnd, id); });
  }
  // Setting an existing timer again starts its period afresh; a tick that was waiting in the
  // queue belongs to the old period and goes.
  entry.proc = proc;
  entry.messageWaiting = false;
  DropQueued(hwnd, WM_TIMER, id, true);
  entry.timer->start(static_cast<int>(elapse));
  // A window may use id 0, but a result of 0 means failure, so 1 is returned; the table still
  // holds the timer under 0.
  return id != 0 ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  WIN32_ON_MAIN_THREAD(KillTimer(hwnd, id));
  auto it = Timers().find(KeyOf(hwnd, id));
  if (it == Timers().end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Erasing the entry destroys its QTimer, which stops further ticks; one already queued has to be
  // dropped separately.
  Timers().erase(it);
  DropQueued(hwnd, WM_TIMER, id, true);
  return TRUE;
}
