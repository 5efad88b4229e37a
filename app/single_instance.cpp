#include "app/single_instance.h"

#include <windows.h>

#include <vector>

#include "common/account.h"
#include "game/form_game.h"
#include "settings.h"
#include "common/messages.h"

namespace {

// Brings the running client forward: the window the player sees (the launcher or the game),
// or, when the game hides behind its tray icon, the game as a click on that icon brings it.
void BringRunningClientForward() {
  std::vector<HWND> hidden;
  // This account's windows only: another account's client runs beside it.
  const std::wstring title = AccountWindowTitle(CurrentAccount());
  for (HWND window = FindWindowExW(nullptr, nullptr, L"XMLWnd", title.c_str()); window != nullptr;
       window = FindWindowExW(nullptr, window, L"XMLWnd", title.c_str())) {
    if (IsWindowVisible(window)) {
      SetForegroundWindow(window);
      return;
    }
    hidden.push_back(window);
  }
  // The launcher is hidden too while the game is played; only the game answers its icon.
  for (HWND window : hidden) {
    PostMessageW(window, WM_TRAY_ICON, CDuiFormGame::kTrayIconId, WM_LBUTTONUP);
  }
}

}  // namespace

ProfileClaim ClaimProfile(const std::wstring& dataFolder) {
  if (!dataFolder.empty()) {
    const std::wstring lockFile = dataFolder + settings::kProfileLockName;
    // Held for the life of the process; the system lets go of it however the process ends.
    const HANDLE lock =
        CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (lock != INVALID_HANDLE_VALUE) return ProfileClaim::kOwn;
    if (GetLastError() == ERROR_SHARING_VIOLATION) {
      BringRunningClientForward();
      return ProfileClaim::kOtherClient;
    }
  }
  // Nothing is kept on disk then, but two clients side by side would still fight over the
  // hotkeys and confuse the player.
  std::wstring name = L"Orvenhal.Profile.";
  for (wchar_t c : dataFolder) name += c == L'\\' ? L'/' : c;  // mutex names take no backslash
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    BringRunningClientForward();
    return ProfileClaim::kOtherClient;
  }
  return ProfileClaim::kUnusable;
}
