// Which thread the window functions run on, and how calls from other threads get there.
//
// Everything that touches Qt widgets runs on the thread that created the QApplication. A call
// from any other thread is carried over to it with a blocking queued call, as a cross-thread
// SendMessage is on Windows; the caller's last-error value travels with the call both ways.
// While the main thread is not processing events, such a caller waits.
#pragma once

#include <windows.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <type_traits>
#include <utility>

namespace win32::detail {

// True on the application's thread, and also when there is no application (then there is no
// other thread to hand the call to).
bool OnMainThread();

template <typename F>
auto RunOnMainThread(F&& call) -> std::invoke_result_t<F> {
  using Result = std::invoke_result_t<F>;
  if (OnMainThread()) return call();
  DWORD error = GetLastError();
  if constexpr (std::is_void_v<Result>) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
          SetLastError(error);
          call();
          error = GetLastError();
        },
        Qt::BlockingQueuedConnection);
    SetLastError(error);
  } else {
    Result result{};
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
          SetLastError(error);
          result = call();
          error = GetLastError();
        },
        Qt::BlockingQueuedConnection);
    SetLastError(error);
    return result;
  }
}

}  // namespace win32::detail

// Re-runs the enclosing function on the main thread when called from another one.
#define WIN32_ON_MAIN_THREAD(call)                                   \
  do {                                                               \
    if (!::win32::detail::OnMainThread())                            \
      return ::win32::detail::RunOnMainThread([&] { return call; }); \
  } while (false)
