// The window that shows the operator's login page: a skinned window owned by the launcher,
// kept at a fixed place over it, holding one browser served by g_handler. Main thread.
#pragma once

#include "common/xml_wnd.h"

class CDuiFormLoginBrowser : public CXMLWnd {
 public:
  // Where the login page sits on the launcher, from the launcher's top-left corner.
  static constexpr int kOffsetX = 483;
  static constexpr int kOffsetY = 217;
  static constexpr int kPageWidth = 900;
  static constexpr int kPageHeight = 650;

  CDuiFormLoginBrowser() : CXMLWnd(L"FormLoginBrowser.xml") {}

  void InitWindow() override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnClick(TNotifyUI& msg) override { WindowImplBase::OnClick(msg); }
  LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

  // Moves this window so that its top-left corner is at the login page's place on a launcher
  // whose top-left corner is at (left, top). Size, z-order and activation stay.
  void PlaceOverLogin(int left, int top);

  DUI_DECLARE_MESSAGE_MAP()
};
