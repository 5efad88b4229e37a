// A paint manager's window messages: painting, and the mouse turned into hot and pushed
// buttons and clicks.
#include "kit/paint_manager.h"

#include <QPainter>

#include <win32_qt.h>

#include "paint_manager_internal.h"

using namespace kit::detail;

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  if (!m_hWndPaint) return false;
  const HWND hwnd = m_hWndPaint;
  const bool alive = IsWindow(hwnd) != FALSE;
  const std::vector<IMessageFilterUI*> filters = m_filters;
  for (IMessageFilterUI* filter : filters) {
    bool handled = false;
    const LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, handled);
    if (alive && !IsWindow(hwnd)) {
      // The filter destroyed the window; this object may be gone with it.
      lRes = result;
      return true;
    }
    if (handled) {
      lRes = result;
      return true;
    }
  }
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (uMsg) {
    case WM_ERASEBKGND:
      // Painting covers the whole update area; erasing first would only flicker.
      lRes = 1;
      return true;
    case WM_PAINT:
      Paint();
      lRes = 0;
      return true;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) RelayoutRoot();
      return false;
    case WM_MOUSEMOVE:
      OnMouseMove(pt);
      lRes = 0;
      return true;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      lRes = 0;
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // the second press of a double click is still a press
      OnButtonDown(pt);
      lRes = 0;
      return true;
    case WM_LBUTTONUP:
      OnButtonUp(pt);
      lRes = 0;
      return true;
    case WM_DESTROY:
      HideToolTip();
      if (m_pPushed) ReleaseCapture();
      m_pHot = m_pPushed = nullptr;
      return false;
    default:
      return false;
  }
}

void CPaintManagerUI::Paint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWndPaint, &ps);
  if (QPainter* painter = win32::PainterFromDC(dc)) {
    if (m_bUpdateNeeded) RelayoutRoot();
    RECT area = ps.rcPaint;
    if (area.right <= area.left || area.bottom <= area.top) GetClientRect(m_hWndPaint, &area);
    if (m_dwBkColor >> 24)
      painter->fillRect(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top),
                        QColor::fromRgba(m_dwBkColor));
    if (m_pRoot && m_pRoot->IsVisible()) m_pRoot->DoPaint(*painter, area);
  }
  EndPaint(m_hWndPaint, &ps);
}

void CPaintManagerUI::OnMouseMove(POINT pt) {
  m_ptLastMouse = pt;
  CControlUI* hot = nullptr;
  if (m_pPushed) {
    // While a button is held, only that button can be hot: it shows pushed while the pointer
    // is over it, and releasing elsewhere clicks nothing.
    if (FindButton(pt) == m_pPushed) hot = m_pPushed;
  } else {
    hot = FindButton(pt);
    if (hot && !hot->IsEnabled()) hot = nullptr;
  }
  if (hot != m_pHot) {
    if (CButtonUI* old = AsButton(m_pHot)) old->SetHot(false);
    m_pHot = hot;
    if (CButtonUI* now = AsButton(m_pHot)) now->SetHot(true);
  }
  UpdateToolTip(pt);
}

void CPaintManagerUI::OnMouseLeave() {
  HideToolTip();
  if (m_pPushed) return;  // the capture brings the release back here
  if (CButtonUI* old = AsButton(m_pHot)) old->SetHot(false);
  m_pHot = nullptr;
}

void CPaintManagerUI::OnButtonDown(POINT pt) {
  m_ptLastMouse = pt;
  HideToolTip();
  CButtonUI* button = AsButton(FindButton(pt));
  if (!button || !button->IsEnabled()) return;
  if (m_pHot && m_pHot != button) {
    if (CButtonUI* old = AsButton(m_pHot)) old->SetHot(false);
  }
  m_pHot = button;
  m_pPushed = button;
  button->SetHot(true);
  button->SetPushed(true);
  SetCapture(m_hWndPaint);
}

bool CPaintManagerUI::OnButtonUp(POINT pt) {
  m_ptLastMouse = pt;
  CButtonUI* button = AsButton(m_pPushed);
  if (!button) return true;
  m_pPushed = nullptr;
  ReleaseCapture();
  button->SetPushed(false);
  const bool click = FindButton(pt) == button && button->IsEnabled() && button->IsVisible();
  OnMouseMove(pt);
  if (click) {
    // A clicked button has done what its tip announced, and what it did (full screen, a
    // hidden window) may cover it: no tip again until the mouse goes to another control.
    CControlUI* clicked = m_pToolTip;
    HideToolTip();
    m_pToolTip = clicked;
  }
  if (!click) return true;
  const HWND hwnd = m_hWndPaint;
  SendNotify(button, DUI_MSGTYPE_CLICK);
  return IsWindow(hwnd) != FALSE;
}
