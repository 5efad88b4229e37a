// The window messages of Orvenhal's own, by which its windows talk to each other.
#pragma once

#include <windows.h>

// Posted by the game window when the player leaves the game; the launcher shows itself again.
inline constexpr UINT WM_BACK_TO_LOGIN = WM_USER + 1003;
// Sent by a browser client when a page navigates to a game address. lParam points to the
// zero-terminated wide URL, valid only until the send returns.
inline constexpr UINT WM_ENTER_GAME = WM_USER + 1004;
// The tray icon's callback message to the game window: wParam the icon id, lParam the mouse
// message.
inline constexpr UINT WM_TRAY_ICON = WM_USER + 1005;
// Posted by the full-screen bar to ask the game window to leave full-screen mode.
inline constexpr UINT WM_EXIT_FULLSCREEN = WM_USER + 1006;
// Posted by a browser client to the window a browser was made in, once the browser exists (its
// page has not started loading yet).
inline constexpr UINT WM_BROWSER_CREATED = WM_USER + 1007;

// Sent by a browser client to the window a browser was made in, for each key the page is about
// to get: wParam the virtual-key code, lParam the modifiers held (MOD_SHIFT, MOD_CONTROL,
// MOD_ALT). A window that takes the key for itself returns nonzero, and the page does not get it.
inline constexpr UINT WM_BROWSER_KEY = WM_USER + 1009;

// Posted by a window to itself when a window it opens cannot be made from its skin; wParam says
// which (common/skin_fault.h). The player is told once the message that failed has been handled.
inline constexpr UINT WM_SKIN_FAULT = WM_USER + 1008;
// Sent by the settings window to the game window when the player saves their choices; lParam
// points to the PlayerSettings, valid only until the send returns.
inline constexpr UINT WM_PLAYER_SETTINGS_CHOSEN = WM_USER + 1010;
// Posted by the settings window to the game window once its window is gone.
inline constexpr UINT WM_PLAYER_SETTINGS_CLOSED = WM_USER + 1011;
// Posted by a game window to the game windows of the player's other accounts (other processes)
// when the boss key hides it (wParam 1) or brings it back (0).
inline constexpr UINT WM_BOSS_KEY_OF_ACCOUNT = WM_USER + 1012;
