// Helpers for the win32 layer's tests: windows whose procedure records what it gets, and a
// message pump that waits for a condition with a deadline. Main thread only.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace win32_test {

struct Message {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Every message of every TestWindow, in the order the procedures saw them.
std::vector<Message>& MessageLog();

// Returns a result to answer a message itself, or nothing to leave it to DefWindowProcW.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

struct WindowOptions {
  DWORD exStyle = 0;
  DWORD style = WS_POPUP;
  int x = 10;
  int y = 20;
  int width = 300;
  int height = 200;
  HWND parent = nullptr;
  Handler handler;
  bool doubleClicks = false;  // the CS_DBLCLKS class
  const wchar_t* title = L"test window";
};

// A window of a test class. Its procedure keeps the window object in GWLP_USERDATA from
// WM_NCCREATE on, as the window kit does. Destroys its window when it goes.
class TestWindow {
 public:
  explicit TestWindow(WindowOptions options = {});
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  // The numbers of the messages this window got, in order (only those in `only` if given).
  std::vector<UINT> Received(const std::vector<UINT>& only = {}) const;
  std::vector<Message> ReceivedOf(UINT msg) const;
  size_t Count(UINT msg) const;
  void Forget() { messages_.clear(); }

  std::vector<Message> messages_;
  Handler handler_;

 private:
  HWND hwnd_ = nullptr;
};

// Dispatches posted messages and lets Qt run until done() holds or the time is up.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// Lets Qt deliver what the window system has queued already (offscreen: geometry echoes),
// and dispatches posted messages. No waiting.
void Flush();

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);  // value null: unset
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace win32_test
