// The player's own keys and their settings window. The boss key is taken desktop-wide while the
// game window exists (and bound through the desktop's portal under Wayland, where it offers
// global shortcuts); the mute and screenshot keys only while the game (or its full-screen bar)
// is the active window, so that other programs keep the same keys for themselves. A key the
// desktop will not give (another program holds it) is said, once for each key, in the game
// window and on standard error. While the settings window is open none is taken, so that the
// keys pressed there reach it.
#include <cef_string.h>

#include <cstdio>
#include <string>

#include "common/data_folder.h"
#include "game/form_game.h"
#include "game/settings_window.h"
#include "settings.h"
#include "common/skin_fault.h"

namespace {
constexpr int kBossHotKeyId = 0xB055;
constexpr int kMuteHotKeyId = 0xB057;
constexpr int kScreenshotHotKeyId = 0xB058;

std::wstring SettingsPath() {
  const std::wstring folder = GetAppDataFolder();
  return folder.empty() ? std::wstring() : folder + settings::kPlayerSettingsFileName;
}
}  // namespace

PlayerSettingsFile CDuiFormGame::SettingsFile() { return PlayerSettingsFile(SettingsPath()); }

void CDuiFormGame::ReportSettingsProblem(const std::wstring& problem) {
  // UTF-8 whatever the locale: a C locale would stop %ls at the first character beyond ASCII.
  std::fprintf(stderr, "Orvenhal: settings: %s\n", CefString(problem).ToString().c_str());
}

void CDuiFormGame::LoadPlayerSettings() {
  PlayerSettingsFile file = SettingsFile();
  std::wstring problem;
  m_settings = file.Load(problem);
  if (!problem.empty()) {
    ReportSettingsProblem(problem);
    m_strPendingNotice = problem;
  }
}

void CDuiFormGame::WantHotKey(int& registered, int id, const HotKey& key, bool want,
                              const wchar_t* what) {
  if (!want || (registered != 0 && m_keysTaken[id] != key)) {
    if (registered != 0) UnregisterHotKey(m_hWnd, registered);
    registered = 0;
  }
  if (!want || registered != 0) return;
  SetLastError(ERROR_SUCCESS);
  if (RegisterHotKey(m_hWnd, id, key.modifiers | MOD_NOREPEAT, key.vk)) {
    registered = id;
    // Done, but the key reaches the program only while one of its windows has the keyboard:
    // the boss key cannot bring the game back then. The in-game keys are wanted only then.
    if (id == kBossHotKeyId) m_bBossKeyOnlyInWindow = GetLastError() == ERROR_NOT_SUPPORTED;
    m_nHotKeyRetries = 0;
    m_keysTaken[id] = key;
    return;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_HOTKEY_ALREADY_REGISTERED && OtherAccountRunning()) {
    // Another of the player's accounts holds the boss key: it hides and brings back this game
    // too. The in-game keys it gives up once its window is no longer active, which another
    // process may see after this one became active: asked again shortly, a few times.
    if (id == kBossHotKeyId) return;
    if (m_nHotKeyRetries < kMaxHotKeyRetries) {
      ++m_nHotKeyRetries;
      SetTimer(m_hWnd, kHotKeyRetryTimer, kHotKeyRetryMs, nullptr);
      return;
    }
  }
  // Said once for each key: the next activation tries again, quietly.
  const std::wstring text = HotKeyWideText(key);
  std::wstring& said = m_keysRefused[id];
  if (said == text) return;
  said = text;
  const std::wstring why = error == ERROR_HOTKEY_ALREADY_REGISTERED
                               ? L"被其他程序占用 another program holds it"
                               : L"桌面不允许 the desktop does not allow it";
  const std::wstring problem = std::wstring(what) + L" " + text + L": " + why;
  std::fprintf(stderr, "Orvenhal: keys: %s\n", CefString(problem).ToString().c_str());
  if (IsWindowVisible(m_hWnd)) {
    ShowNotice(L"按键无法使用 A key cannot be used", problem + L" · 设置 Settings");
  } else {
    // Told once the window is on the screen, beside any problem of the settings file.
    m_strPendingNotice += (m_strPendingNotice.empty() ? L"" : L" · ") + problem;
  }
}

void CDuiFormGame::SyncHotKeys() {
  if (m_hWnd == nullptr || m_bDestroying) return;
  const bool choosing = IsWindow(m_hSettings) != FALSE;
  WantHotKey(m_nHotKeyBoss, kBossHotKeyId, m_settings.bossKey, !choosing, L"老板键 The boss key");
  const bool inGame = !m_bHidden && IsGameForeground();
  WantHotKey(m_nHotKeyMute, kMuteHotKeyId, m_settings.muteKey, inGame && !choosing,
             L"静音键 The mute key");
  WantHotKey(m_nHotKeyScreenshot, kScreenshotHotKeyId, m_settings.screenshotKey,
             inGame && !choosing, L"截图键 The screenshot key");
}

bool CDuiFormGame::IsGameForeground() const {
  // The desktop's word, not only Qt's: shown again after the boss key, the window is active by
  // the window manager's account while Qt may not have been told.
  const HWND foreground = GetForegroundWindow();
  return foreground != nullptr && (foreground == m_hWnd || foreground == m_hFullScreenBar);
}

bool CDuiFormGame::IsOursForeground() const {
  const HWND foreground = GetForegroundWindow();
  return foreground != nullptr &&
         (foreground == m_hWnd || foreground == m_hFullScreenBar || foreground == m_hSettings ||
          foreground == m_hNotice || foreground == m_hLoginWnd);
}

void CDuiFormGame::ReleaseHotKeys() {
  for (int* registered : {&m_nHotKeyBoss, &m_nHotKeyMute, &m_nHotKeyScreenshot}) {
    if (*registered != 0) UnregisterHotKey(m_hWnd, *registered);
    *registered = 0;
  }
}

void CDuiFormGame::OpenSettings() {
  if (IsWindow(m_hSettings)) {
    SetForegroundWindow(m_hSettings);
    return;
  }
  auto* window = new CDuiFormSettings(m_hWnd, m_settings);
  // Owned by the game window: above it, and gone with it.
  m_hSettings =
      window->Create(m_hWnd, L"OrvenhalSettings", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                     WS_EX_TOOLWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  if (m_hSettings == nullptr) {  // it has freed itself; the kit has named the skin's fault
    ReportSkinFaultLater(m_hWnd, SkinFault::Settings);
    return;
  }
  SyncHotKeys();  // the keys pressed in the settings window reach it
  window->ShowWindow(true, true);
}

void CDuiFormGame::ApplyPlayerSettings(const PlayerSettings& chosen) {
  // Read again before writing, so that keys another version left in the file stay.
  PlayerSettingsFile file = SettingsFile();
  std::wstring problem;
  PlayerSettings kept = file.Load(problem);
  if (!problem.empty()) ReportSettingsProblem(problem);
  kept.bossKey = chosen.bossKey;
  kept.muteKey = chosen.muteKey;
  kept.screenshotKey = chosen.screenshotKey;
  kept.fullScreenKey = chosen.fullScreenKey;
  kept.quietInBackground = chosen.quietInBackground;
  kept.muted = m_bPlayerMuted;
  m_settings = kept;
  if (!file.Save(kept, problem)) {
    ReportSettingsProblem(problem);
    ShowNotice(L"无法保存设置 The setting could not be kept", problem);
  }
  // A key that was refused may be free now, or a new one refused: each is said anew.
  m_keysRefused.clear();
  SyncHotKeys();
  m_bQuietInBackground = m_settings.quietInBackground && !IsOursForeground();
  SetGameAudioMuted(AwayByBossKey());
}
