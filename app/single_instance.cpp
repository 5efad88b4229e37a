#include "app/single_instance.h"

#include <windows.h>

#include "settings.h"

bool ClaimProfile(const std::wstring& dataFolder) {
  const std::wstring name = std::wstring(L"Orvenhal.Profile.") + dataFolder;
  // Held for the life of the process; the system lets go of it however the process ends.
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) return true;
  CloseHandle(mutex);

  // The running client's visible window: the launcher, or the game while it is played.
  for (HWND window = FindWindowExW(nullptr, nullptr, L"XMLWnd", settings::kGameTitle);
       window != nullptr;
       window = FindWindowExW(nullptr, window, L"XMLWnd", settings::kGameTitle)) {
    if (IsWindowVisible(window)) {
      SetForegroundWindow(window);
      break;
    }
  }
  return false;
}
