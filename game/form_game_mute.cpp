// The game's own mute switch: the toolbar's "mutebtn" / "unmutebtn" (one shows at a time, as the
// kit does with "maxbtn" / "restorebtn") and the mute hotkey. The player's choice is kept in the
// data folder between runs. The boss key silences the game too, but that is a mute of its own:
// the game sounds again on its return only if the player had not muted it. Quiet in the
// background, a setting, is a third mute of its own, held while another program is active.
#include <cef_browser.h>

#include "common/player_settings.h"
#include "browser/simple_handler.h"
#include "game/form_game.h"

void CDuiFormGame::InitMute() {
  m_bPlayerMuted = m_settings.muted;
  ShowMuteState();
}

void CDuiFormGame::ToggleMute() {
  m_bPlayerMuted = !m_bPlayerMuted;
  SetGameAudioMuted(AwayByBossKey());
  ShowMuteState();
  if (m_bFullScreen) {
    // The toolbar that shows the state is covered: the notice says it instead.
    ShowNotice(m_bPlayerMuted ? L"已静音 The game is muted" : L"声音已开启 The game has sound",
               HotKeyWideText(m_settings.muteKey) + L" 切换 switches it");
  }

  // Read again before writing, so that keys another version left in the file stay.
  PlayerSettingsFile file = SettingsFile();
  std::wstring problem;
  PlayerSettings choices = file.Load(problem);
  if (!problem.empty()) ReportSettingsProblem(problem);
  choices.muted = m_bPlayerMuted;
  if (!file.Save(choices, problem)) {
    ReportSettingsProblem(problem);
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
    browser->GetHost()->SetAudioMuted(muted || m_bPlayerMuted || m_bQuietInBackground);
  }
}

void CDuiFormGame::FollowActivation() {
  // None of the program's windows active (the game, its bar, its settings): another program is.
  const bool quiet = m_settings.quietInBackground && !IsOursForeground();
  if (quiet == m_bQuietInBackground) return;
  m_bQuietInBackground = quiet;
  SetGameAudioMuted(AwayByBossKey());
}
