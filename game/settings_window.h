// The player's settings: a small skinned window over the game window, reached from its toolbar,
// where the player chooses their own keys (press the new key on the row's button) and whether the
// game goes quiet in the background. Saving hands the choices to the game window, which keeps
// them and takes the new keys.
// Main thread. Owned by the game window; frees itself once its window is gone.
#pragma once

#include "common/player_settings.h"
#include "common/xml_wnd.h"

class CDuiFormSettings : public CXMLWnd {
 public:
  CDuiFormSettings(HWND gameWnd, const PlayerSettings& chosen)
      : CXMLWnd(L"FormSettings.xml"), m_hGameWnd(gameWnd), m_settings(chosen) {}

  void InitWindow() override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnClick(TNotifyUI& msg) override;

  DUI_DECLARE_MESSAGE_MAP()

 private:
  void ShowChoices();
  void Say(const std::wstring& text);
  // A key pressed while a row waits for its new key.
  void TakeKey(UINT vk);

  HWND m_hGameWnd;
  PlayerSettings m_settings;
  int m_nChoosing = -1;  // the row (kPlayerKeys) waiting for its key, or -1
};
