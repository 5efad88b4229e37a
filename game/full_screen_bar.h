// The bar at the top of the screen while the game is full-screen: a small topmost tool window
// that hides itself (all but its bottom row) three seconds after it shows, comes down when the
// pointer touches the top edge of the screen, and leads back to the windowed game (its button,
// or Esc while the pointer is on it). It never takes the keyboard from the game: it shows and
// hides without activation, and a click on it leaves the game the active window, so the game
// stays the desktop's active full-screen window, above the desktop's panels.
// Main thread; owned by the game window, frees itself once its window is gone.
#pragma once

#include "common/messages.h"
#include "common/xml_wnd.h"

// The class name is the one the window kit's other forms follow ("CDuiForm…"): it is the
// full-screen bar, not a full-screen form of its own.
class CDuiFormFullScreen : public CXMLWnd {
 public:
  static constexpr UINT kAutoHideMs = 3000;
  // How often a hidden bar looks for the pointer at the top edge: the game's page has the
  // pointer's moves there, not the bar, whose one row covers only the middle of the edge.
  static constexpr UINT kEdgeWatchMs = 100;
  // The bar's window name: what the desktop and its tools see.
  static constexpr const wchar_t* kWindowName = L"FullScreenBar";
  // The id of the timer that hides the bar.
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
  static constexpr UINT_PTR kEdgeWatchTimer = TIMER_AUTOHIDE + 1;

  void PlaceAt(int dy);
  void Hide();
  void Reveal();
  // A tick of the edge watch: the bar comes down when the pointer has come to the top edge of
  // the screen, or moved along it, since the last tick. A pointer left resting there after the
  // bar went up does not bring it straight down again.
  void WatchEdge();

  bool m_bShown = false;
  POINT m_ptLastPointer = {};
};
