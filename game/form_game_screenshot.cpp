// Screenshots of the game: the toolbar's "screenshotbtn" and the screenshot hotkey (the way in
// full-screen mode, where the toolbar is covered) save what the game's view shows, at full
// resolution, as a PNG in the player's pictures folder, and a notice says where it went.
#include <cef_browser.h>

#include <ctime>

#include "common/data_folder.h"
#include "browser/simple_handler.h"
#include "game/form_game.h"
#include "game/notice_window.h"
#include "game/screenshot_name.h"
#include "settings.h"

namespace {
// Names tried for one second's screenshots before giving up.
constexpr int kMaxAttempts = 100;

std::wstring ScreenshotFolder() {
  WCHAR pictures[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, pictures, CSIDL_MYPICTURES, TRUE)) return std::wstring();
  std::wstring folder = pictures;
  if (folder.back() != settings::kPathSeparator) folder += settings::kPathSeparator;
  folder += settings::kScreenshotFolderName;
  return CreateDirectoryTree(folder.c_str()) ? folder + settings::kPathSeparator : std::wstring();
}
}  // namespace

void CDuiFormGame::TakeScreenshot() {
  // Hidden by the boss key: the game is out of sight, and a notice would give it away.
  if (m_bHidden) return;
  constexpr const wchar_t* kFailed = L"截图失败 The screenshot failed";
  CefRefPtr<CefBrowser> browser = m_handler->GetBrowser();
  if (!browser) {
    ShowNotice(kFailed, L"游戏还没有打开 The game is not open yet");
    return;
  }
  const std::wstring folder = ScreenshotFolder();
  if (folder.empty()) {
    ShowNotice(kFailed, L"无法创建图片文件夹 The pictures folder cannot be made");
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  local = *std::localtime(&now);  // main thread only
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    const std::wstring path = folder + ScreenshotFileName(local, attempt);
    // A name is taken by whatever stands there, a link that leads nowhere included: the picture
    // is never written through a link, so such a name is passed over, not failed on.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    if (browser->GetHost()->SaveViewAsPng(CefString(path), nullptr, nullptr)) {
      ShowNotice(L"截图已保存 Screenshot saved", path);
      return;
    }
    // Made by someone else in between: the next name. Anything else is a real failure.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) break;
  }
  ShowNotice(kFailed, L"无法写入 Cannot write to " + folder);
}

void CDuiFormGame::ShowNotice(const std::wstring& title, const std::wstring& detail) {
  // The notice frees itself however its window went (with this window, or closed by the
  // desktop); its handle, never reused, tells whether the object is still there.
  if (m_pNotice == nullptr || !IsWindow(m_hNotice)) {
    m_pNotice = nullptr;
    auto* notice = new CDuiFormNotice();
    // Owned by the game window: above it, also in full-screen mode, and gone with it.
    m_hNotice =
        notice->Create(m_hWnd, L"OrvenhalNotice", WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW,
                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    if (m_hNotice == nullptr) return;  // it has freed itself; the kit has named the skin's fault
    m_pNotice = notice;
  }
  m_pNotice->Show(m_hWnd, title, detail);
}
