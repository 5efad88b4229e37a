// The game has the keyboard: whenever the game window is the active window, key presses go to
// the game's page, not to the skinned window around it, so that a game plays without a click
// first: when the window opens, when the boss key brings it back, in and after full-screen mode
// (whose bar never takes the keyboard), and when the player comes back from another program.
// Activating a window gives the keyboard to the window itself, so the page has to be handed it
// each time. The game window's own keys (full screen, zoom) are taken from the page first, all of
// them here.
#include <cef_browser.h>

#include "browser/simple_handler.h"
#include "game/form_game.h"

void CDuiFormGame::GiveKeyboardToGame() {
  if (m_bHidden || GetActiveWindow() != m_hWnd) return;
  CefRefPtr<CefBrowser> browser = m_handler->GetBrowser();
  if (!browser) return;
  const HWND view = browser->GetHost()->GetWindowHandle();
  // The browser is made shortly after the window; it is handed the keys at the first move,
  // size or activation after it exists.
  if (view == nullptr || GetFocus() == view) return;
  browser->GetHost()->SetFocus(true);
}

bool CDuiFormGame::TakeKey(UINT vk, UINT modifiers) {
  if (AwayByBossKey()) return false;
  // The full-screen key, as the player chose it, works wherever the keyboard is in the game,
  // in and out of full screen.
  if (HotKey{modifiers, vk} == FullScreenKey()) {
    if (m_bFullScreen) {
      ExitFullScreen();
    } else {
      EnterFullScreen();
    }
    return true;
  }
  // Esc belongs to the game (many use it), except while the player points at the bar, whose
  // way back it then is: the bar never has the keyboard for a key of its own.
  if (vk == VK_ESCAPE && modifiers == 0 && m_bFullScreen && PointerOnFullScreenBar()) {
    ExitFullScreen();
    return true;
  }
  ZoomStep step = ZoomStep::kReset;
  if (ZoomStepOfKey(vk, modifiers, step)) {
    ZoomBy(step);
    return true;
  }
  return false;
}
