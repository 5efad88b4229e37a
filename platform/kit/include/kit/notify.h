// Notifications from controls to their window, and the kit's callback interfaces.
#pragma once

#include "kit/dui_string.h"

class CControlUI;

#define DUI_MSGTYPE_CLICK (L"click")

// TNotifyUI: one notification, e.g. "click" from a button. Lives on the stack of the sender for
// the duration of the Notify call; pSender points into the window's control tree.
struct TNotifyUI {
  CDuiString sType;
  CDuiString sVirtualWnd;
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;
  POINT ptMouse = {0, 0};
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// INotifyUI: receives the notifications of a paint manager's controls (main thread).
class INotifyUI {
 public:
  virtual ~INotifyUI() = default;
  virtual void Notify(TNotifyUI& msg) = 0;
};

// IMessageFilterUI: sees a window's messages before the paint manager handles them; setting
// bHandled stops the kit's own processing and the result becomes the window's answer.
class IMessageFilterUI {
 public:
  virtual ~IMessageFilterUI() = default;
  virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;
};

// IDialogBuilderCallback: asked by the skin loader for element names that the kit does not know.
// It returns a new control (the control tree takes ownership) or null, which makes the skin
// invalid.
class IDialogBuilderCallback {
 public:
  virtual ~IDialogBuilderCallback() = default;
  virtual CControlUI* CreateControl(LPCTSTR pstrClass) = 0;
};
