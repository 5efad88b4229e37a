// The game has the keyboard: whenever the game window is the active window, key presses go to
// the game's page, not to the skinned window around it, so that a game plays without a click
// first: when the window opens, when the boss key brings it back, when full-screen mode ends or
// its bar goes up again, and when the player comes back from another program. Activating a
// window gives the keyboard to the window itself, so the page has to be handed it each time.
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

void CDuiFormGame::TakeKeyboardBackFrom(HWND bar) {
  // Only from one of the program's own windows: a player who went to another program keeps it.
  const HWND active = GetActiveWindow();
  if (active != m_hWnd && active != bar) return;
  if (active != m_hWnd) SetForegroundWindow(m_hWnd);  // WM_ACTIVATE then hands the page the keys
  GiveKeyboardToGame();
}
