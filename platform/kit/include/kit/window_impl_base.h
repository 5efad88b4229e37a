// The base of every skinned window: a native window whose content is a skin file.
#pragma once

#include "kit/message_map.h"
#include "kit/notify.h"
#include "kit/paint_manager.h"
#include "kit/window_wnd.h"

// WindowImplBase: loads GetSkinFolder() + GetSkinFile() from the resource path while the window
// is created, sizes the window to the skin, then calls InitWindow. Its HandleMessage gives every
// message to the On* handler for it, then to the paint manager, then to the default window
// procedure. Button clicks come back as notifications through the notification map (or straight
// to OnClick when the map has no click entry). Owns its paint manager and so the control tree.
// Main thread only.
class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback {
 public:
  WindowImplBase();
  ~WindowImplBase() override;

  virtual void InitWindow();
  void OnFinalMessage(HWND hWnd) override;
  void Notify(TNotifyUI& msg) override;
  // "closebtn" closes the window, "minbtn", "maxbtn" and "restorebtn" minimise, maximise and
  // restore it; other names do nothing.
  virtual void OnClick(TNotifyUI& msg);
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  virtual LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnMouseMove(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnKeyDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnGetMinMaxInfo(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

  virtual CDuiString GetSkinFolder() = 0;
  virtual CDuiString GetSkinFile() = 0;

 protected:
  UINT GetClassStyle() const override;
  // Shows "maxbtn" or "restorebtn" as the window is restored or maximised.
  void UpdateCaptionButtons();
  CPaintManagerUI m_PaintManager;
};
