/*
 * Carries a skin failure to a message box in two steps: the first posts the failed window's number
 * to the owner, and the second, run when the owner handles that message, turns it into a sentence
 * followed by the kit's error text.
 */
#include "common/skin_fault.h"

#include <UIlib.h>

#include <string>

#include "settings.h"
#include "common/messages.h"

void ReportSkinFaultLater(HWND owner, SkinFault which) {
  PostMessageW(owner, WM_SKIN_FAULT, static_cast<WPARAM>(which), 0);
}

void ShowSkinFault(HWND owner, WPARAM which) {
  std::wstring text;
  switch (static_cast<SkinFault>(which)) {
    case SkinFault::LoginPage:
      text = L"Orvenhal cannot show the login page:\n";
      break;
    case SkinFault::GameWindow:
      text = L"Orvenhal cannot open the game window:\n";
      break;
    case SkinFault::FullScreenBar:
      text = L"Orvenhal cannot show the full-screen bar:\n";
      break;
    case SkinFault::Settings:
      text = L"Orvenhal cannot show its settings:\n";
      break;
    // A number outside the enum shows no dialog.
    default:
      return;
  }
  text += CPaintManagerUI::GetLastSkinError().GetData();
  MessageBoxW(owner, text.c_str(), settings::kGameTitle, MB_OK | MB_ICONERROR);
}
