// What the player is told when one of the program's windows cannot be made from its skin. The
// window that could not be made has freed itself by then; its creator carries on without it.
#pragma once

#include <windows.h>

// Which window could not be made; the wParam of WM_SKIN_FAULT.
enum class SkinFault : WPARAM { LoginPage = 1, GameWindow = 2, FullScreenBar = 3, Settings = 4 };

// Asks `owner` to tell the player once the message being handled now is done: the dialog's own
// loop must not run inside the engine's callback (the game window is opened from one) nor inside
// a click that is still being dispatched. `owner` handles WM_SKIN_FAULT with ShowSkinFault.
void ReportSkinFaultLater(HWND owner, SkinFault which);

// Shows the kit's last skin error (the file, the line and what is wrong) in a dialog owned by
// `owner`, saying what the player goes without.
void ShowSkinFault(HWND owner, WPARAM which);
