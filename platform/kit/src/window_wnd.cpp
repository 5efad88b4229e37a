#include "kit/window_wnd.h"

#include <win32_qt.h>

#include <algorithm>
#include <cmath>

#include "kit/paint_manager.h"

CWindowWnd::CWindowWnd() : m_OldWndProc(DefWindowProcW) {}

CWindowWnd::~CWindowWnd() {
  // A window must not outlive the object its procedure calls: detach it, then destroy it
  // (its last messages go to the default procedure).
  if (m_hWnd && IsWindow(m_hWnd)) {
    const HWND hwnd = m_hWnd;
    m_hWnd = nullptr;
    if (GetWindowLongPtrW(hwnd, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
}

HWND CWindowWnd::GetHWND() const { return m_hWnd; }
CWindowWnd::operator HWND() const { return m_hWnd; }

UINT CWindowWnd::GetClassStyle() const { return 0; }
LPCTSTR CWindowWnd::GetSuperClassName() const { return nullptr; }
void CWindowWnd::OnFinalMessage(HWND /*hWnd*/) {}

bool CWindowWnd::RegisterWindowClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  const HINSTANCE instance = CPaintManagerUI::GetInstance();
  if (LPCTSTR super = GetSuperClassName()) {
    // Superclassing: our procedure first, the registered class's for what we leave.
    WNDCLASSEXW base{};
    base.cbSize = sizeof(base);
    if (!GetClassInfoExW(instance, super, &base) && !GetClassInfoExW(nullptr, super, &base))
      return false;
    m_OldWndProc = base.lpfnWndProc;
    wc = base;
    wc.cbSize = sizeof(wc);
  }
  wc.style = GetClassStyle();
  wc.lpfnWndProc = &CWindowWnd::WndProc;
  wc.hInstance = instance;
  wc.lpszClassName = GetWindowClassName();
  if (RegisterClassExW(&wc) != 0) return true;
  return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x,
                        int y, int cx, int cy, HMENU hMenu) {
  if (!RegisterWindowClass()) return nullptr;
  // m_hWnd is set at WM_NCCREATE and cleared at WM_NCDESTROY. When creation fails the object
  // may already be gone (OnFinalMessage), so nothing of it is touched after a null result.
  const HWND hwnd = CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx,
                                    cy, hwndParent, hMenu, CPaintManagerUI::GetInstance(), this);
  if (hwnd) m_hWnd = hwnd;
  return hwnd;
}

UINT CWindowWnd::ShowModal() {
  const HWND hwnd = m_hWnd;
  if (!hwnd || !IsWindow(hwnd)) return 0;
  UINT result = 0;
  UINT* const outer = m_pModalResult;
  m_pModalResult = &result;
  MSG msg{};
  bool quit = false;
  while (IsWindow(hwnd)) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      result = static_cast<UINT>(msg.wParam);
      quit = true;
      break;
    }
    if (got == -1) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // After the window is gone the object may be too: only a live window's object is touched.
  if (quit && IsWindow(hwnd)) m_pModalResult = outer;
  return result;
}

void CWindowWnd::Close(UINT nRet) {
  if (!m_hWnd || !IsWindow(m_hWnd)) return;
  m_nCloseCode = nRet;
  PostMessageW(m_hWnd, WM_CLOSE, static_cast<WPARAM>(nRet), 0);
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
  if (!m_hWnd || !IsWindow(m_hWnd)) return;
  ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOW : SW_SHOWNOACTIVATE) : SW_HIDE);
  // SW_SHOW leaves a window that was already visible as it was; taking the focus is asked for
  // all the same (a bar shown again must get the keys). SW_SHOWNORMAL would also do it, at the
  // price of un-maximising a maximised window.
  if (bShow && bTakeFocus && !IsIconic(m_hWnd)) SetForegroundWindow(m_hWnd);
}

bool CWindowWnd::SetDrawingScale(double scale) {
  return m_hWnd != nullptr && win32::SetWindowScale(m_hWnd, scale) != FALSE;
}

double CWindowWnd::GetDrawingScale() const {
  return m_hWnd != nullptr ? win32::GetWindowScale(m_hWnd) : 1.0;
}

void CWindowWnd::CenterWindow() {
  if (!m_hWnd || !IsWindow(m_hWnd)) return;
  RECT window{};
  GetWindowRect(m_hWnd, &window);
  // A window drawn smaller (a fixed layout on a small screen) takes less of the screen than its
  // own size says.
  const double scale = win32::GetWindowScale(m_hWnd);
  const LONG width = std::lround((window.right - window.left) * scale);
  const LONG height = std::lround((window.bottom - window.top) * scale);
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT center = area;
  const HWND owner = GetWindow(m_hWnd, GW_OWNER);
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) {
    GetWindowRect(owner, &center);
    const double ownerScale = win32::GetWindowScale(owner);
    center.right = center.left + std::lround((center.right - center.left) * ownerScale);
    center.bottom = center.top + std::lround((center.bottom - center.top) * ownerScale);
  }
  LONG x = (center.left + center.right) / 2 - width / 2;
  LONG y = (center.top + center.bottom) / 2 - height / 2;
  // Keep it on the work area; a window larger than the area shows its top-left corner.
  x = std::max(area.left, std::min(x, area.right - width));
  y = std::max(area.top, std::min(y, area.bottom - height));
  SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::ResizeClient(int cx, int cy) {
  if (!m_hWnd || !IsWindow(m_hWnd)) return;
  RECT client{};
  GetClientRect(m_hWnd, &client);
  if (cx < 0) cx = client.right - client.left;
  if (cy < 0) cy = client.bottom - client.top;
  SetWindowPos(m_hWnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

void CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  PostMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcW(m_OldWndProc, m_hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK CWindowWnd::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* self = nullptr;
  // The API carries the creation data in lParam and the object in the window's user data.
  if (uMsg == WM_NCCREATE) {
    const auto* create =
        reinterpret_cast<const CREATESTRUCTW*>(lParam);  // NOLINT(performance-no-int-to-ptr)
    self = static_cast<CWindowWnd*>(create->lpCreateParams);
    if (self) {
      self->m_hWnd = hWnd;
      SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  } else {
    self = reinterpret_cast<CWindowWnd*>(  // NOLINT(performance-no-int-to-ptr)
        GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcW(hWnd, uMsg, wParam, lParam);

  // A window is often destroyed from inside one of its own handlers (WM_CLOSE reaching the
  // default procedure, a click that closes). The handlers further up the stack still run on
  // the object when the inner call returns, so OnFinalMessage, which may free it, waits until
  // the outermost message of this window has been handled.
  ++self->m_nDispatchDepth;
  const LRESULT result = self->HandleMessage(uMsg, wParam, lParam);
  if (uMsg == WM_NCDESTROY) {
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    self->m_hWnd = nullptr;
    if (self->m_pModalResult) {
      *self->m_pModalResult = self->m_nCloseCode;
      self->m_pModalResult = nullptr;
    }
    self->m_hWndFinal = hWnd;
  }
  if (--self->m_nDispatchDepth == 0 && self->m_hWndFinal) {
    const HWND gone = self->m_hWndFinal;
    self->m_hWndFinal = nullptr;
    self->OnFinalMessage(gone);  // may delete self: nothing of it below this line
  }
  return result;
}
