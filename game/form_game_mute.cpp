// The game's own mute switch: the toolbar's "mutebtn" / "unmutebtn" (one shows at a time, as the
// kit does with "maxbtn" / "restorebtn") and the mute hotkey. The player's choice is kept in the
// data folder between runs. The boss key silences the game too, but that is a mute of its own:
// the game sounds again on its return only if the player had not muted it.
#include <cef_browser.h>

#include <cstdio>

#include "app/data_folder.h"
#include "app/player_settings.h"
#include "browser/simple_handler.h"
#include "game/form_game.h"
#include "settings.h"

namespace {
constexpr int kMuteHotKeyId = 0xB057;

std::wstring SettingsPath() {
  const std::wstring folder = GetAppDataFolder();
  return folder.empty() ? std::wstring() : folder + settings::kPlayerSettingsFileName;
}

void Report(const std::wstring& problem) {
  std::fprintf(stderr, "Orvenhal: settings: %ls\n", problem.c_str());
}
}  // namespace

void CDuiFormGame::InitMute() {
  PlayerSettingsFile file(SettingsPath());
  std::wstring problem;
  m_bPlayerMuted = file.Load(problem).muted;
  if (!problem.empty()) {
    Report(problem);
    m_strPendingNotice = problem;
  }
  ShowMuteState();
  if (RegisterHotKey(m_hWnd, kMuteHotKeyId, settings::kMuteHotKeyModifiers,
                     settings::kMuteHotKeyVk)) {
    m_nHotKeyMute = kMuteHotKeyId;
  }
}

void CDuiFormGame::ToggleMute() {
  m_bPlayerMuted = !m_bPlayerMuted;
  SetGameAudioMuted(AwayByBossKey());
  ShowMuteState();
  if (m_bFullScreen) {
    // The toolbar that shows the state is covered: the notice says it instead.
    ShowNotice(m_bPlayerMuted ? L"已静音 The game is muted" : L"声音已开启 The game has sound",
               std::wstring(settings::kMuteHotKeyText) + L" 切换 switches it");
  }

  // Read again before writing, so that keys another version left in the file stay.
  PlayerSettingsFile file(SettingsPath());
  std::wstring problem;
  PlayerSettings choices = file.Load(problem);
  if (!problem.empty()) Report(problem);
  choices.muted = m_bPlayerMuted;
  if (!file.Save(choices, problem)) {
    Report(problem);
    ShowNotice(L"无法保存设置 The setting could not be kept", problem);
  }
}

void CDuiFormGame::ShowMuteState() {
  // "mutebtn" mutes the game, so it shows while the game sounds; "unmutebtn" the other way.
  if (CControlUI* mute = m_PaintManager.FindControl(L"mutebtn")) mute->SetVisible(!m_bPlayerMuted);
  if (CControlUI* unmute = m_PaintManager.FindControl(L"unmutebtn")) {
    unmute->SetVisible(m_bPlayerMuted);
  }
}

void CDuiFormGame::SetGameAudioMuted(bool muted) {
  if (CefRefPtr<CefBrowser> browser = m_handler->GetBrowser()) {
    browser->GetHost()->SetAudioMuted(muted || m_bPlayerMuted);
  }
}
