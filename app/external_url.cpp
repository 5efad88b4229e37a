/*
 * Opens an address through the shell, judging success by ShellExecuteW's returned number: above 32
 * means it worked.
 */
#include "app/external_url.h"

#include <windows.h>

void OpenExternalUrl(const wchar_t* url) {
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOW);
  if (reinterpret_cast<INT_PTR>(result) <= 32) {
    ShellExecuteW(nullptr, L"open", L"iexplore", url, nullptr, SW_SHOW);
  }
}
