// The bar at the top of the screen while the game is full-screen: a small topmost tool window
// that hides itself (all but its bottom row) three seconds after it shows, comes down when the
// mouse touches that row, and leads back to the windowed game (its button, or Esc).
// Main thread; owned by the game window, frees itself once its window is gone.
#pragma once

#include "ui/xml_wnd.h"

class CDuiFormFullScreen : public CXMLWnd {
 public:
  static constexpr UINT kAutoHideMs = 3000;
  // The id of the timer that hides the bar (the bar's only timer).
  static constexpr UINT_PTR TIMER_AUTOHIDE = 1;

  CDuiFormFullScreen() : CXMLWnd(L"FormFullScreen.xml") {}

  void InitWindow() override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnClick(TNotifyUI& msg) override;
  LRESULT OnMouseMove(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

  // The game window, asked to leave full-screen mode. Set by it right after creation.
  HWND m_hGameWnd = nullptr;

  DUI_DECLARE_MESSAGE_MAP()

 private:
  void PlaceAt(int dy);
  // Up again: the game window gets the keyboard back if the bar had it.
  void GiveKeyboardBack();

  bool m_bShown = false;
};
