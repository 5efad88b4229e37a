// The game window: a skinned top-level window with the toolbar strip "topBg" across its top and
// the game's browser below it, served by a browser client of its own. Offers full-screen mode
// (with the auto-hiding bar) and the boss key (with its tray icon and global hotkey).
// Main thread. Made by the launcher; frees itself once its window is gone.
#pragma once

#include <cef_client.h>

#include <map>
#include <optional>
#include <string>

#include "common/player_settings.h"
#include "common/xml_wnd.h"

class SimpleHandler;
class CDuiFormNotice;

class CDuiFormGame : public CXMLWnd {
 public:
  static constexpr int kWidth = 1440;
  static constexpr int kHeight = 900;
  static constexpr int kTopStripHeight = 32;
  static constexpr DWORD kWindowedStyle =
      WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW;
  // No caption and no frame.
  static constexpr DWORD kFullScreenStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  static constexpr DWORD kWindowedExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
  static constexpr UINT kTrayIconId = 102;
  // Asking again for an in-game key another account's client still holds.
  static constexpr UINT_PTR kHotKeyRetryTimer = 0xB05A;
  static constexpr UINT kHotKeyRetryMs = 150;
  static constexpr int kMaxHotKeyRetries = 10;
  // Back from the boss key, the window manager may make the game active a moment later without
  // Qt hearing of it (see IsGameForeground): looked at again a few times.
  static constexpr UINT_PTR kActivationRecheckTimer = 0xB05B;
  static constexpr UINT kActivationRecheckMs = 200;
  static constexpr int kActivationRechecks = 5;

  // The browser's first rectangle, below the top strip; the first layout after the browser
  // exists replaces it.
  static constexpr RECT kFirstBrowserRect = {0, kTopStripHeight, 627, kTopStripHeight + 374};
  // Windowed, the browser keeps these margins to the client area's edges; the top one is the
  // strip.
  static constexpr int kBrowserMarginLeft = 2;
  static constexpr int kBrowserMarginRight = 1;
  static constexpr int kBrowserMarginBottom = 2;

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

  void ShowCentered();
  // Shows the window windowed at `rc` (screen coordinates), laid out.
  void ShowAt(const RECT& rc);
  void UpdateLayout();
  void EnterFullScreen();
  void ExitFullScreen();
  void HideToTray();
  bool RemoveTrayIcon();
  // Hands the game's page the keyboard if the game window is the active window.
  void GiveKeyboardToGame();
  // A key pressed in the game window or its page (modifiers as MOD_* flags). True when the
  // window takes it: the page then does not get it.
  bool TakeKey(UINT vk, UINT modifiers);

  // The launcher, told when the game is over. Set by the launcher right after creation.
  HWND m_hLoginWnd = nullptr;

  DUI_DECLARE_MESSAGE_MAP()

 private:
  void TellLauncherGameIsOver();
  void RestoreFromTray();
  // The window is back from the boss key, however it came (tray icon, key, taskbar): the
  // sound as the player has it, and full screen as it was.
  void BackFromBossKey();
  // Hidden behind the tray or minimised by the boss key: the boss key's mute holds.
  bool AwayByBossKey() const { return m_bHidden || m_bBossMinimised; }
  void AddTrayIcon();
  // The boss key over all of the player's accounts: the others hide or come back with this one.
  static void TellOtherAccounts(bool hide);
  // A client of another of the player's accounts is running (its boss key then serves all).
  static bool OtherAccountRunning();
  // The game's sound: muted while `bossMuted`, while the player has muted it, or while the game
  // is quiet in the background.
  void SetGameAudioMuted(bool bossMuted);
  // Quiet in the background, when the player asked for it: silent while another program is the
  // active window. Asks the engine only when that changes.
  void FollowActivation();
  // The full-screen bar: opened on entering full screen and on coming back to it from the tray,
  // closed on leaving it and on hiding behind the tray.
  bool OpenFullScreenBar();
  void CloseFullScreenBar();
  bool PointerOnFullScreenBar() const;

  // The player's own keys and settings (form_game_keys.cpp).
  static PlayerSettingsFile SettingsFile();
  static void ReportSettingsProblem(const std::wstring& problem);
  void LoadPlayerSettings();
  // Takes the keys the game should hold now, gives back the others, and says once which key
  // could not be taken.
  void SyncHotKeys();
  void WantHotKey(int& registered, int id, const HotKey& key, bool want, const wchar_t* what);
  void ReleaseHotKeys();
  // The game (or its full-screen bar) is the desktop's active window; one of the program's
  // windows is.
  bool IsGameForeground() const;
  bool IsOursForeground() const;
  void OpenSettings();
  void ApplyPlayerSettings(const PlayerSettings& chosen);
  // The window as the player left it (form_game_window_place.cpp).
  void RememberWindowedRect();
  void KeepWindowPlace();
  void ShowWhereLeft();
  // Zoom of the game page (form_game_zoom.cpp).
  bool FitZoomOffered() const;
  void InitZoom();
  // The view of the game in "fit" within `area`: the game's shape, drawn smaller, centred; with
  // the zoom level that lays the page out at the game's size in it.
  RECT FittedBrowserRect(const RECT& area, double& level) const;
  void ApplyZoom(double level);
  // One of the zoom keys: a step in or out, or back to the size the screen suggests.
  enum class ZoomStep { kIn, kOut, kReset };
  static bool ZoomStepOfKey(UINT vk, UINT modifiers, ZoomStep& step);
  void ZoomBy(ZoomStep step);
  void KeepZoom(PlayerSettings& kept);
  // The key that enters and leaves full screen, as the player chose it.
  const HotKey& FullScreenKey() const { return m_settings.fullScreenKey; }

  // The player's mute switch and the screenshot (form_game_mute.cpp, form_game_screenshot.cpp).
  void InitMute();
  void ToggleMute();
  void ShowMuteState();
  void TakeScreenshot();
  void ShowNotice(const std::wstring& title, const std::wstring& detail);

  std::wstring m_strUrl;
  NOTIFYICONDATAW m_nid = {};
  bool m_bTrayIcon = false;  // our icon is in the tray now: at most one, ever
  bool m_bHidden = false;
  // Minimised by the boss key, where there was no tray, until the window is restored.
  bool m_bBossMinimised = false;
  // The boss key reaches the program only while it has the keyboard (a Wayland desktop that
  // offers programs no global shortcuts): pressed again it cannot bring the game back. Said
  // once, the first time the boss key hides the game.
  bool m_bBossKeyOnlyInWindow = false;
  bool m_bToldBossKeyWayBack = false;
  bool m_bFullScreen = false;
  WINDOWPLACEMENT m_wpWindowed = {};
  // The bar's window while full screen lasts, else null. The bar frees itself however its
  // window goes (leaving full screen, the window manager, Alt+F4 on it); a gone window's handle
  // is never reused, so the handle, unlike a pointer to the bar, can always be asked IsWindow.
  HWND m_hFullScreenBar = nullptr;
  CefRefPtr<SimpleHandler> m_handler;
  CControlUI* m_pTopBg = nullptr;
  int m_nHotKeyBoss = 0;      // registered while the window exists, 0 if the desktop refused it
  PlayerSettings m_settings;  // as read when the window opened, and as the player changed them
  std::map<int, HotKey> m_keysTaken;          // by hotkey id: the key registered under it
  std::map<int, std::wstring> m_keysRefused;  // by hotkey id: the key last said to be refused
  HWND m_hSettings = nullptr;                 // the settings window while it is open
  RECT m_rcWindowed = {};                     // the last place and size seen windowed
  bool m_bHaveWindowed = false;
  bool m_bZoomFit = false;  // the game drawn smaller to show whole on a small work area
  // What the last layout placed (client area, game area, full screen): a layout that changes
  // none of it needs no new picture.
  struct LaidOut {
    RECT client;
    RECT game;
    bool fullScreen;
  };
  std::optional<LaidOut> m_laidOut;
  double m_dZoomLevel = 0.0;  // otherwise: the player's zoom level
  bool m_bDestroying = false;
  int m_nHotKeyRetries = 0;
  int m_nActivationRechecks = 0;
  bool m_bToldLauncher = false;
  bool m_bPlayerMuted = false;          // the player's own mute, kept between runs
  bool m_bQuietInBackground = false;    // silent now because another program is active
  int m_nHotKeyMute = 0;                // registered while the game is the active window
  int m_nHotKeyScreenshot = 0;          // likewise
  CDuiFormNotice* m_pNotice = nullptr;  // made on the first notice; destroyed with the window
  HWND m_hNotice = nullptr;             // its window: the object lives exactly as long
  std::wstring m_strPendingNotice;      // a problem to show once the window is on the screen
};
