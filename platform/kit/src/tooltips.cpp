// A paint manager's tooltips: shown for the control under a mouse that rests, hidden when it
// moves on.
#include "kit/paint_manager.h"

#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <win32_qt.h>

#include "paint_manager_internal.h"

using namespace kit::detail;

void CPaintManagerUI::UpdateToolTip(POINT pt) {
  CControlUI* tip = FindAt(m_pRoot, pt, [](CControlUI* c) { return !c->GetToolTip().IsEmpty(); });
  // Moving within the same control neither restarts the timer nor hides a tip already showing.
  if (tip == m_pToolTip) return;
  // Must come before the assignment, because HideToolTip clears m_pToolTip.
  HideToolTip();
  m_pToolTip = tip;
  if (tip && m_hWndPaint) m_toolTipTimer->start();
}

void CPaintManagerUI::ShowToolTip() {
  if (!m_pToolTip || !m_hWndPaint) return;
  QWidget* widget = win32::WidgetFromHwnd(m_hWndPaint);
  if (!widget) return;
  POINT screen = m_ptLastMouse;
  ClientToScreen(m_hWndPaint, &screen);
  const RECT rc = m_pToolTip->GetPos();
  // The position is in screen coordinates but the rectangle is in the widget's; Qt hides the tip
  // once the mouse leaves that rectangle.
  QToolTip::showText(QPoint(screen.x, screen.y), ToQString(m_pToolTip->GetToolTip()), widget,
                     QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
  m_bToolTipShown = true;
}

void CPaintManagerUI::HideToolTip() {
  m_toolTipTimer->stop();
  // QToolTip is shared by the whole application, so hiding is asked for only after this manager
  // has shown a tip.
  if (m_bToolTipShown) QToolTip::hideText();
  m_bToolTipShown = false;
  m_pToolTip = nullptr;
}
