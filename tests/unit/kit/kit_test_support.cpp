#include "kit_test_support.h"

#include <QElapsedTimer>

namespace kit_test {

namespace {

// A hidden window whose timer makes sure GetMessageW returns now and then.
class PumpWindow : public CWindowWnd {
 public:
  LPCTSTR GetWindowClassName() const override { return L"KitTestPump"; }
};

HWND PumpHandle() {
  static PumpWindow* window = [] {
    auto* w = new PumpWindow;
    w->Create(nullptr, L"pump", 0, 0, 0, 0, 1, 1);
    SetTimer(w->GetHWND(), 1, 10, nullptr);
    return w;
  }();
  return window->GetHWND();
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  PumpHandle();
  QElapsedTimer clock;
  clock.start();
  MSG msg{};
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      // A quit meant for a loop under test must not be swallowed here.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return done();
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

}  // namespace kit_test
