/*
 * Gives the window tests a window that records its messages, two ways to pump the queue, and
 * environment variables that undo themselves. A TestWindow passes its own address through
 * CreateWindowExW; RecordingProc stores it at WM_NCCREATE and from then on logs to that object as
 * well as to the shared MessageLog, before the handler or DefWindowProcW answers. Flush and
 * PumpUntil alternate between Qt's events and the message queue, since work done in one can add to
 * the other.
 */
#include "test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace win32_test {
namespace {

constexpr const wchar_t* kClass = L"Win32TestWindow";
constexpr const wchar_t* kDoubleClickClass = L"Win32TestWindowDbl";

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Still null for anything that arrives before WM_NCCREATE; such a message goes to the shared log
  // and the default procedure only.
  auto* window = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  MessageLog().push_back(Message{hwnd, msg, wParam, lParam});
  if (window == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  // Recorded before the handler runs, so a handler that looks at the record finds the current
  // message in it.
  window->messages_.push_back(Message{hwnd, msg, wParam, lParam});
  if (window->handler_) {
    if (std::optional<LRESULT> result = window->handler_(hwnd, msg, wParam, lParam)) return *result;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void RegisterClasses() {
  // The static's initialiser runs once per process, so the classes are registered by the first
  // window and later ones find them there.
  static bool done = [] {
    // The classes differ only in CS_DBLCLKS, without which Windows sends a second press instead of
    // a double click.
    for (auto [name, style] :
         {std::pair{kClass, 0u}, std::pair{kDoubleClickClass, UINT{CS_DBLCLKS}}}) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.style = style;
      wc.lpfnWndProc = RecordingProc;
      wc.lpszClassName = name;
      RegisterClassExW(&wc);
    }
    return true;
  }();
  (void)done;
}

}  // namespace

std::vector<Message>& MessageLog() {
  static std::vector<Message> log;
  return log;
}

TestWindow::TestWindow(WindowOptions options) : handler_(std::move(options.handler)) {
  RegisterClasses();
  // Messages already arrive during this call, while hwnd_ is not yet assigned, so a handler should
  // use the handle it is passed.
  hwnd_ = CreateWindowExW(options.exStyle, options.doubleClicks ? kDoubleClickClass : kClass,
                          options.title, options.style, options.x, options.y, options.width,
                          options.height, options.parent, nullptr, nullptr, this);
}

TestWindow::~TestWindow() {
  // A test may have destroyed the window itself. Destroying it here, while the members still
  // exist, lets the last messages be recorded.
  if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

// An empty filter lets everything through. Arrival order and repeats are kept.
std::vector<UINT> TestWindow::Received(const std::vector<UINT>& only) const {
  std::vector<UINT> result;
  for (const Message& m : messages_) {
    if (only.empty() || std::find(only.begin(), only.end(), m.msg) != only.end())
      result.push_back(m.msg);
  }
  return result;
}

std::vector<Message> TestWindow::ReceivedOf(UINT msg) const {
  std::vector<Message> result;
  for (const Message& m : messages_) {
    if (m.msg == msg) result.push_back(m);
  }
  return result;
}

size_t TestWindow::Count(UINT msg) const { return ReceivedOf(msg).size(); }

void Flush() {
  // Several rounds, because a dispatched message can raise Qt events that post further messages.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_QUIT) DispatchMessageW(&msg);
    }
  }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  QDeadlineTimer deadline(limit);
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_QUIT) DispatchMessageW(&msg);
    }
    // Checked before the deadline, so a condition met in the last round counts and even a zero
    // limit gets one look.
    if (done()) return true;
    if (deadline.hasExpired()) return false;
    // Wait for Qt to have something to do, but look again soon even if it has not.
    QTimer wake;
    // Limits the wait to about 10 ms: a flag set by another thread or a file written by a child
    // process gives Qt no event to wake for.
    wake.setSingleShot(true);
    wake.start(10);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  if (const char* old = std::getenv(name)) old_ = old;
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  // No old value means the variable did not exist, so it is removed rather than left empty.
  if (old_) {
    setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

}  // namespace win32_test
