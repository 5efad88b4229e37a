#include "ui/form_login.h"

#include <cef_app.h>
#include <cef_browser.h>

#include <string>

#include "common/account.h"
#include "common/addresses.h"
#include "common/external_url.h"
#include "common/globals.h"
#include "browser/simple_handler.h"
#include "game/form_game.h"
#include "ui/form_login_browser.h"
#include "ui/launcher_scale.h"
#include "common/messages.h"
#include "common/skin_fault.h"

DUI_BEGIN_MESSAGE_MAP(CDuiFormLogin, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

void CDuiFormLogin::InitWindow() {
  // Before the login page's window, which takes its scale.
  FitLayoutToWorkArea(*this, m_PaintManager.GetInitSize());
  CenterWindow();
  RECT rc = {};
  GetWindowRect(m_hWnd, &rc);

  auto* loginBrowser = new CDuiFormLoginBrowser();
  if (loginBrowser->Create(m_hWnd, L"LoginBrowser", WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                           WS_EX_WINDOWEDGE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT) == nullptr) {
    // It has freed itself. The launcher's own buttons still work without the login page.
    ReportSkinFaultLater(m_hWnd, SkinFault::LoginPage);
    return;
  }
  m_pLoginBrowser = loginBrowser;
  // Onto the launcher's corner for now; the launcher's first move puts it at its offset.
  SetWindowPos(m_pLoginBrowser->GetHWND(), nullptr, rc.left, rc.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_pLoginBrowser->ShowWindow(true, true);
}

LRESULT CDuiFormLogin::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_MOVE: {
      RECT rc = {};
      GetWindowRect(m_hWnd, &rc);
      if (m_pLoginBrowser != nullptr) m_pLoginBrowser->PlaceOverLogin(rc.left, rc.top);
      break;
    }
    case WM_BACK_TO_LOGIN:
      OnBackToLogin();
      break;
    case WM_ENTER_GAME:
      OnEnterGame(reinterpret_cast<const wchar_t*>(lParam));
      break;
    case WM_SKIN_FAULT:
      ShowSkinFault(m_hWnd, wParam);
      break;
    case WM_DESTROY:
      // The engine's loop ends when the login page's browser closes, which it does with this
      // window. Without one (its window could not be made) nothing else would end it. A
      // launcher whose own creation failed never started the loop (g_hLoginWnd is set once the
      // window exists, just before the loop runs).
      if (g_hLoginWnd == m_hWnd && !g_handler->GetBrowser()) CefQuitMessageLoop();
      break;
    default:
      break;
  }
  return result;
}

void CDuiFormLogin::OnBackToLogin() {
  ShowWindow(true, true);
  if (m_pLoginBrowser != nullptr) m_pLoginBrowser->ShowWindow(true, true);
  // The game window frees itself once its window is gone; we only forget it.
  m_pGameWnd = nullptr;
  m_hGameWnd = nullptr;
}

void CDuiFormLogin::OnEnterGame(const wchar_t* url) {
  ShowWindow(false, true);
  if (m_pLoginBrowser != nullptr) m_pLoginBrowser->ShowWindow(false, true);

  // The sender's text is valid only while we handle the message.
  const std::wstring gameUrl = url != nullptr ? url : L"";

  // A game window whose window is already gone (its farewell still on its way to us) no
  // longer counts as open.
  if (m_pGameWnd != nullptr && !IsWindow(m_hGameWnd)) {
    m_pGameWnd = nullptr;
    m_hGameWnd = nullptr;
  }
  // The game's own browser reports its game addresses too, and a login page may keep reaching
  // one: once the game is open, a report only hides us again. Sending the hidden login page back
  // on every report would reload it for as long as the game runs when the page forwards a
  // logged-in player at once, each load asking for the game again.
  if (m_pGameWnd == nullptr) {
    if (CefRefPtr<CefBrowser> browser = g_handler->GetBrowser()) {
      g_handler->DropGameAddressesOfReload(LoginPageUrl());
      browser->GetMainFrame()->LoadURL(CefString(LoginPageUrl()));
    }
    auto* game = new CDuiFormGame();
    if (game->CreateGameWindow(m_hWnd, gameUrl) == nullptr) {
      // It has freed itself. The player is back at the launcher, told why.
      OnBackToLogin();
      ReportSkinFaultLater(m_hWnd, SkinFault::GameWindow);
      return;
    }
    m_pGameWnd = game;
    m_hGameWnd = m_pGameWnd->GetHWND();
    m_pGameWnd->m_hLoginWnd = m_hWnd;
    m_pGameWnd->SetUrl(gameUrl);
    m_pGameWnd->ShowWindow(true, true);
  }
}

void CDuiFormLogin::OnClick(TNotifyUI& msg) {
  const CDuiString name = msg.pSender->GetName();
  if (OpenPublisherLink(name.GetData())) {
    // One of the publisher's four links.
  } else if (name == L"clearcachebtn") {
    ClearCacheAndReload();
  } else if (name == L"secondaccountbtn") {
    StartAnotherAccount();
  }
  // The kit's own handling closes the window for "closebtn"; the program ends with the window
  // (see WM_DESTROY).
  WindowImplBase::OnClick(msg);
}

void CDuiFormLogin::StartAnotherAccount() {
  // The first account whose client is not running: its launcher carries its title.
  for (int account = 1; account <= kMaxAccounts; ++account) {
    if (account == CurrentAccount()) continue;
    const std::wstring title = AccountWindowTitle(account);
    if (FindWindowExW(nullptr, nullptr, L"XMLWnd", title.c_str()) != nullptr) continue;
    WCHAR program[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    const std::wstring argument = AccountArgument(account);
    if (length == 0 || length >= MAX_PATH ||
        reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, L"open", program, argument.c_str(), nullptr, SW_SHOW)) <= 32) {
      MessageBoxW(m_hWnd, L"无法启动另一个账号 Another account could not be started",
                  settings::kGameTitle, MB_OK | MB_ICONWARNING);
    }
    return;
  }
  const std::wstring text = L"最多同时 " + std::to_wstring(kMaxAccounts) + L" 个账号 Up to " +
                            std::to_wstring(kMaxAccounts) + L" accounts can play at once";
  MessageBoxW(m_hWnd, text.c_str(), settings::kGameTitle, MB_OK | MB_ICONWARNING);
}
