#include "kit/window_impl_base.h"

#include <win32_qt.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/control.h"
#include "kit/label.h"
#include "kit/skin_builder.h"

namespace {

bool PtIn(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

}  // namespace

WindowImplBase::WindowImplBase() = default;

WindowImplBase::~WindowImplBase() {
  // Destroyed here rather than in ~CWindowWnd so that the paint manager, still alive, hears the
  // window's last messages and lets go of its timers and capture.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

void WindowImplBase::InitWindow() {}
void WindowImplBase::OnFinalMessage(HWND /*hWnd*/) {}
CControlUI* WindowImplBase::CreateControl(LPCTSTR /*pstrClass*/) { return nullptr; }
UINT WindowImplBase::GetClassStyle() const { return CS_DBLCLKS; }

LRESULT WindowImplBase::MessageHandler(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                       bool& bHandled) {
  bHandled = false;
  return 0;
}

void WindowImplBase::Notify(TNotifyUI& msg) {
  if (DispatchThroughMap(msg)) return;
  if (msg.sType == DUI_MSGTYPE_CLICK) OnClick(msg);
}

void WindowImplBase::OnClick(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (name == L"closebtn") {
    Close();
  } else if (name == L"minbtn") {
    SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else if (name == L"maxbtn") {
    SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  } else if (name == L"restorebtn") {
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  }
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const HWND hwnd = m_hWnd;
  LRESULT lRes = 0;
  BOOL bHandled = TRUE;
  bool handlerRan = true;
  switch (uMsg) {
    case WM_CREATE:
      lRes = OnCreate(uMsg, wParam, lParam, bHandled);
      break;
    case WM_CLOSE:
      lRes = OnClose(uMsg, wParam, lParam, bHandled);
      break;
    case WM_DESTROY:
      lRes = OnDestroy(uMsg, wParam, lParam, bHandled);
      break;
    case WM_SIZE:
      lRes = OnSize(uMsg, wParam, lParam, bHandled);
      break;
    case WM_SYSCOMMAND:
      lRes = OnSysCommand(uMsg, wParam, lParam, bHandled);
      break;
    case WM_MOUSEMOVE:
      lRes = OnMouseMove(uMsg, wParam, lParam, bHandled);
      break;
    case WM_KEYDOWN:
      lRes = OnKeyDown(uMsg, wParam, lParam, bHandled);
      break;
    case WM_NCHITTEST:
      lRes = OnNcHitTest(uMsg, wParam, lParam, bHandled);
      break;
    case WM_GETMINMAXINFO:
      lRes = OnGetMinMaxInfo(uMsg, wParam, lParam, bHandled);
      break;
    default:
      // No handler of its own: straight on to the paint manager.
      bHandled = FALSE;
      handlerRan = false;
      break;
  }
  if (bHandled) return lRes;
  // A handler may have destroyed the window, and the object with it.
  if (handlerRan && !IsWindow(hwnd)) return lRes;
  if (m_PaintManager.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT WindowImplBase::OnCreate(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                 BOOL& bHandled) {
  bHandled = TRUE;
  m_PaintManager.Init(m_hWnd);
  m_PaintManager.AddMessageFilter(this);
  const CDuiString path = CPaintManagerUI::GetResourcePath() + GetSkinFolder() + GetSkinFile();
  CDialogBuilder builder;
  CControlUI* root = builder.Create(path, this, &m_PaintManager);
  if (!root) {
    std::fprintf(
        stderr, "%s\n",
        QString::fromStdWString(builder.GetError().ToStdWString()).toLocal8Bit().constData());
    // Refusing WM_CREATE makes CreateWindowExW, and so Create, return null.
    return -1;
  }
  m_PaintManager.AttachDialog(root);
  m_PaintManager.AddNotifier(this);
  const SIZE size = m_PaintManager.GetInitSize();
  if (size.cx > 0 && size.cy > 0)
    SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_PaintManager.GetExactPlacement()) win32::SetExactPlacement(m_hWnd, true);
  UpdateCaptionButtons();
  InitWindow();
  return 0;
}

LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;  // the default procedure destroys the window
  return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;  // the paint manager lets go of its timers and capture
  return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  if (wParam != SIZE_MINIMIZED) UpdateCaptionButtons();
  bHandled = FALSE;  // the paint manager lays the controls out for the new size
  return 0;
}

void WindowImplBase::UpdateCaptionButtons() {
  const bool zoomed = IsZoomed(m_hWnd) != FALSE;
  if (CControlUI* max = m_PaintManager.FindControl(L"maxbtn")) max->SetVisible(!zoomed);
  if (CControlUI* restore = m_PaintManager.FindControl(L"restorebtn")) restore->SetVisible(zoomed);
}

LRESULT WindowImplBase::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  bHandled = TRUE;
  // The low four bits of the command are the system's own.
  if ((wParam & 0xFFF0) == SC_CLOSE) {
    SendMessage(WM_CLOSE, 0, 0);
    return 0;
  }
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT WindowImplBase::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnKeyDown(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
  bHandled = TRUE;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(m_hWnd, &pt);
  RECT client{};
  GetClientRect(m_hWnd, &client);
  if (!PtIn(client, pt)) return HTNOWHERE;

  const int box = m_PaintManager.GetSizeBox();
  const bool resizable = (GetWindowLongW(m_hWnd, GWL_STYLE) & WS_THICKFRAME) != 0;
  if (box > 0 && resizable && !IsZoomed(m_hWnd)) {
    const bool left = pt.x < client.left + box;
    const bool right = pt.x >= client.right - box;
    const bool top = pt.y < client.top + box;
    const bool bottom = pt.y >= client.bottom - box;
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  if (pt.y < client.top + m_PaintManager.GetCaptionHeight()) {
    CControlUI* button = m_PaintManager.FindButton(pt);
    if (!button || !button->IsEnabled()) return HTCAPTION;
  }
  return HTCLIENT;
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
  bHandled = TRUE;
  // The API carries the structure's address in lParam.
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);  // NOLINT(performance-no-int-to-ptr)
  if (!info) return 0;
  // A frameless window maximised to the whole screen would cover the panels; keep it to the
  // work area.
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  info->ptMaxPosition = POINT{area.left, area.top};
  info->ptMaxSize = POINT{area.right - area.left, area.bottom - area.top};
  const SIZE min = m_PaintManager.GetMinInfo();
  if (min.cx > 0) info->ptMinTrackSize.x = min.cx;
  if (min.cy > 0) info->ptMinTrackSize.y = min.cy;
  return 0;
}
