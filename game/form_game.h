// The game window: a skinned top-level window with the toolbar strip "topBg" across its top and
// the game's browser below it, served by a browser client of its own. Offers full-screen mode
// (with the auto-hiding bar) and the boss key (with its tray icon and global hotkey).
// Main thread. Made by the launcher; frees itself once its window is gone.
#pragma once

#include <cef_client.h>

#include <string>

#include "ui/xml_wnd.h"

class SimpleHandler;
class CDuiFormFullScreen;
class CDuiFormNotice;

class CDuiFormGame : public CXMLWnd {
 public:
  static constexpr int kWidth = 1440;
  static constexpr int kHeight = 900;
  static constexpr int kTopStripHeight = 32;
  static constexpr DWORD kWindowedStyle = 0x96CF0000;    // popup, visible, clip, overlapped
  static constexpr DWORD kFullScreenStyle = 0x86000000;  // popup, clip; no caption or frame
  static constexpr DWORD kWindowedExStyle = 0x40100;     // app window, window edge
  static constexpr UINT kTrayIconId = 102;

  CDuiFormGame();
  ~CDuiFormGame() override;

  // Stores the URL and makes the native window, owned by `hParent`, whose browser opens it.
  HWND CreateGameWindow(HWND hParent, std::wstring url);
  // Replaces the stored URL; a browser that exists stays on its page.
  void SetUrl(std::wstring url) { m_strUrl = std::move(url); }

  void InitWindow() override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnClick(TNotifyUI& msg) override;
  LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  CControlUI* CreateControl(LPCTSTR) override { return nullptr; }
  void OnFinalMessage(HWND hWnd) override;

  void ShowCentered();
  void UpdateLayout();
  void EnterFullScreen();
  void ExitFullScreen();
  void HideToTray();
  bool RemoveTrayIcon();

  // The launcher, told when the game is over. Set by the launcher right after creation.
  HWND m_hLoginWnd = nullptr;

  DUI_DECLARE_MESSAGE_MAP()

 private:
  void TellLauncherGameIsOver();
  void RestoreFromTray();
  // The game's sound: muted while `bossMuted` or while the player has muted it.
  void SetGameAudioMuted(bool bossMuted);

  // The player's mute switch and the screenshot (form_game_mute.cpp, form_game_screenshot.cpp).
  void InitMute();
  void ToggleMute();
  void ShowMuteState();
  void InitScreenshot();
  void TakeScreenshot();
  void ShowNotice(const std::wstring& title, const std::wstring& detail);

  std::wstring m_strUrl;
  NOTIFYICONDATAW m_nid = {};
  bool m_bTrayIcon = false;
  bool m_bHidden = false;
  bool m_bFullScreen = false;
  WINDOWPLACEMENT m_wpWindowed = {};
  CDuiFormFullScreen* m_pFullScreenBar = nullptr;
  CefRefPtr<SimpleHandler> m_handler;
  CControlUI* m_pTopBg = nullptr;
  int m_nHotKeyExit = 0;  // registered while full-screen, 0 otherwise
  int m_nHotKeyBoss = 0;  // registered while the window exists, 0 if the desktop refused it
  bool m_bToldLauncher = false;
  bool m_bPlayerMuted = false;          // the player's own mute, kept between runs
  int m_nHotKeyMute = 0;                // registered while the window exists, 0 if refused
  int m_nHotKeyScreenshot = 0;          // likewise
  CDuiFormNotice* m_pNotice = nullptr;  // made on the first notice; destroyed with the window
  std::wstring m_strPendingNotice;      // a problem to show once the window is on the screen
};
