// The paint managers' process-wide settings: the module, the folder skins are read from and the
// last skin error.
#include "kit/paint_manager.h"

#include <algorithm>
#include <string>

namespace {

HINSTANCE g_hInstance = nullptr;
CDuiString g_resourcePath;
CDuiString g_lastSkinError;

}  // namespace

void CPaintManagerUI::SetInstance(HINSTANCE hInst) { g_hInstance = hInst; }
HINSTANCE CPaintManagerUI::GetInstance() { return g_hInstance; }

CDuiString CPaintManagerUI::GetInstancePath() {
  // Build trees can be deep; MAX_PATH would cut such a path short.
  std::wstring buffer(4096, L'\0');
  const DWORD length =
      GetModuleFileNameW(GetInstance(), buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(std::min<size_t>(length, buffer.size()));
  const size_t slash = buffer.find_last_of(L"/\\");
  if (slash == std::wstring::npos) return CDuiString();
  return CDuiString(buffer.substr(0, slash + 1));
}

void CPaintManagerUI::SetResourcePath(LPCTSTR pStrPath) {
  g_resourcePath = pStrPath;
  const int n = g_resourcePath.GetLength();
  if (n > 0 && g_resourcePath.GetAt(n - 1) != L'/' && g_resourcePath.GetAt(n - 1) != L'\\')
    g_resourcePath += L'/';
}

CDuiString CPaintManagerUI::GetResourcePath() { return g_resourcePath; }
CDuiString CPaintManagerUI::GetLastSkinError() { return g_lastSkinError; }
void CPaintManagerUI::SetLastSkinError(const CDuiString& error) { g_lastSkinError = error; }
