// The launcher: the program's main window. It carries the launcher's link buttons, owns the
// window of the login page and keeps it at its place, and switches between login and game:
// a game address hides the launcher and opens the game window; the game's end shows it again.
// Main thread. Deleted by the entry point once its message loop has ended.
#pragma once

#include "common/xml_wnd.h"

class CDuiFormLoginBrowser;
class CDuiFormGame;

class CDuiFormLogin : public CXMLWnd {
 public:
  CDuiFormLogin() : CXMLWnd(L"FormLogin.xml") {}
  ~CDuiFormLogin() override = default;

  void InitWindow() override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnClick(TNotifyUI& msg) override;
  // The entry point deletes the launcher once its message loop has ended.
  void OnFinalMessage(HWND) override {}

  DUI_DECLARE_MESSAGE_MAP()

 private:
  void OnEnterGame(const wchar_t* url);
  void OnBackToLogin();
  // "clearcachebtn": empties the engine's HTTP cache and loads the login page afresh
  // (form_login_cache.cpp).
  void ClearCacheAndReload();
  // "secondaccountbtn": starts the client of the first of the player's other accounts that is
  // not running, as a launch of its own with that account named (common/account.h).
  void StartAnotherAccount();

  CDuiFormLoginBrowser* m_pLoginBrowser = nullptr;  // freed when its window is gone
  CDuiFormGame* m_pGameWnd = nullptr;               // the open game window, not ours to free
  HWND m_hGameWnd = nullptr;                        // its window, to know when it is gone
};
