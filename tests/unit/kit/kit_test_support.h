// Helpers shared by the kit's tests: fixture paths, a skinned test window and a message pump
// with a deadline.
#pragma once

#include <UIlib.h>

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace kit_test {

inline CDuiString SkinDir() { return CDuiString(L"" KIT_TEST_SKINS); }

// For messages of failed checks.
inline std::string Narrow(const CDuiString& s) {
  return QString::fromStdWString(s.ToStdWString()).toStdString();
}

// Runs the thread's message loop until `done` is true or `timeoutMs` has passed; true when done.
// A helper window's timer wakes GetMessageW regularly, so the deadline is kept even when no
// message comes.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// A window on one of the fixture skins that records what reaches it.
class SkinWindow : public WindowImplBase {
 public:
  explicit SkinWindow(const wchar_t* skin) : m_skin(skin) {}

  LPCTSTR GetWindowClassName() const override { return L"KitTestWnd"; }
  CDuiString GetSkinFolder() override { return L""; }
  CDuiString GetSkinFile() override { return m_skin; }

  HWND CreateOn(DWORD style = WS_VISIBLE | WS_OVERLAPPEDWINDOW) {
    CPaintManagerUI::SetResourcePath(SkinDir());
    return Create(nullptr, L"kit test", style, 0, 100, 100, 50, 50);
  }

  void InitWindow() override { events.push_back(L"InitWindow"); }

  void OnClick(TNotifyUI& msg) override {
    events.push_back(L"OnClick " + msg.pSender->GetName().ToStdWString());
    WindowImplBase::OnClick(msg);
  }

  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
    if (uMsg == WM_CLOSE) events.push_back(L"WM_CLOSE");
    if (uMsg == WM_SYSCOMMAND) sysCommands.push_back(wParam & 0xFFF0);
    if (uMsg == WM_TIMER) ++timers;
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  }

  CPaintManagerUI& Manager() { return m_PaintManager; }

  // Centre of a control in client coordinates, as lParam of a mouse message.
  LPARAM At(LPCTSTR control) {
    const RECT rc = m_PaintManager.FindControl(control)->GetPos();
    return MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  }
  void Click(LPCTSTR control) {
    SendMessageW(m_hWnd, WM_MOUSEMOVE, 0, At(control));
    SendMessageW(m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(control));
    SendMessageW(m_hWnd, WM_LBUTTONUP, 0, At(control));
  }

  std::vector<std::wstring> events;
  std::vector<WPARAM> sysCommands;
  int timers = 0;

 private:
  CDuiString m_skin;
};

}  // namespace kit_test
