// A paint manager's notifications to the window's code, and the filters of its messages.
#include "kit/paint_manager.h"

#include <algorithm>

bool CPaintManagerUI::AddNotifier(INotifyUI* pNotifier) {
  if (!pNotifier ||
      std::find(m_notifiers.begin(), m_notifiers.end(), pNotifier) != m_notifiers.end())
    return false;
  m_notifiers.push_back(pNotifier);
  return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pNotifier) {
  auto it = std::find(m_notifiers.begin(), m_notifiers.end(), pNotifier);
  if (it == m_notifiers.end()) return false;
  m_notifiers.erase(it);
  return true;
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter) {
  if (!pFilter || std::find(m_filters.begin(), m_filters.end(), pFilter) != m_filters.end())
    return false;
  m_filters.push_back(pFilter);
  return true;
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter) {
  auto it = std::find(m_filters.begin(), m_filters.end(), pFilter);
  if (it == m_filters.end()) return false;
  m_filters.erase(it);
  return true;
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam,
                                 LPARAM lParam) {
  TNotifyUI msg;
  msg.sType = pstrMessage;
  msg.pSender = pControl;
  msg.dwTimestamp = GetTickCount();
  msg.ptMouse = m_ptLastMouse;
  msg.wParam = wParam;
  msg.lParam = lParam;
  // A handler may destroy the window, and with it this object: only locals are used after a
  // call once that may have happened.
  const HWND hwnd = m_hWndPaint;
  const std::vector<INotifyUI*> notifiers = m_notifiers;
  for (INotifyUI* notifier : notifiers) {
    notifier->Notify(msg);
    if (hwnd && !IsWindow(hwnd)) return;
  }
}
