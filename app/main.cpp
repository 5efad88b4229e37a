// The program's entry point: hands sub-process launches to the browser engine, brings the
// engine up with the program's settings, shows the launcher and runs its message loop for the
// program's whole interactive life, then shuts everything down.
#include <windows.h>

#include <cef_app.h>

#include <cstdio>
#include <string>

#include "app/account.h"
#include "app/data_folder.h"
#include "app/globals.h"
#include "app/simple_app.h"
#include "app/single_instance.h"
#include "settings.h"
#include "ui/form_login.h"

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int) {
  // The shell's calls (opening addresses, the tray) want COM on Windows; no effect here.
  CoInitialize(nullptr);
  OleInitialize(nullptr);

  CefMainArgs main_args(hInstance);
  CefRefPtr<SimpleApp> app(new SimpleApp());

  const int exitCode = CefExecuteProcess(main_args, app.get(), nullptr);
  if (exitCode >= 0) return exitCode;

  // The account first: it decides the data folder.
  const int account = AccountFromCommandLine(lpCmdLine != nullptr ? lpCmdLine : L"");
  if (account == 0) {
    std::fprintf(stderr, "Orvenhal: --account= takes an account from 1 to %d\n", kMaxAccounts);
    return 1;
  }
  SetCurrentAccount(account);
  const std::wstring title = AccountWindowTitle(account);

  const std::wstring dataFolder = GetAppDataFolder();
  // The folder first: the lock that keeps a second client off the profile lives inside it.
  // Whether it was made shows in the claim: no lock file can be made in a folder that is not.
  CreateDirectoryTree(dataFolder.c_str());
  const ProfileClaim claim = ClaimProfile(dataFolder);
  // A second launch hands over to the client that is running and leaves its profile alone.
  if (claim == ProfileClaim::kOtherClient) return 0;

  CefSettings cefSettings;
  cefSettings.multi_threaded_message_loop = 1;
  if (claim == ProfileClaim::kOwn) {
    cefSettings.cache_path = CefString(dataFolder);
  } else {
    // An empty cache path keeps the profile in memory: the player can still play. A folder
    // that exists but cannot be written is as good as none.
    const std::wstring text =
        L"Orvenhal cannot create or use its data folder\n" +
        (dataFolder.empty() ? std::wstring(L"(no application-data folder is known)") : dataFolder) +
        L"\nThe game will start, but nothing (logins, settings) will be kept after it closes.";
    MessageBoxW(nullptr, text.c_str(), settings::kGameTitle, MB_OK | MB_ICONWARNING);
  }
  cefSettings.locale = CefString(settings::kLocale);
  CefInitialize(main_args, cefSettings, app.get(), nullptr);

  CPaintManagerUI::SetInstance(hInstance);
  CPaintManagerUI::SetResourcePath((CPaintManagerUI::GetInstancePath() + L"skin").GetData());

  auto* login = new CDuiFormLogin();
  g_hLoginWnd = login->Create(nullptr, title.c_str(), WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                              WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT);
  if (g_hLoginWnd == nullptr) {
    // Without its skin the launcher cannot exist; say why instead of ending in silence.
    const std::wstring text = L"Orvenhal cannot open its window:\n" +
                              std::wstring(CPaintManagerUI::GetLastSkinError().GetData());
    MessageBoxW(nullptr, text.c_str(), settings::kGameTitle, MB_OK | MB_ICONERROR);
    delete login;
    CefShutdown();
    return 1;
  }

  const HICON icon = LoadIconW(hInstance, MAKEINTRESOURCEW(settings::kAppIconId));
  SendMessageW(g_hLoginWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));

  // The program's whole interactive life. The loop ends when the launcher's window is gone:
  // its close button (which has already shut the engine down and asked the loops to end, see
  // CDuiFormLogin::OnClick), Alt+F4, the window manager, or the login page's window closing.
  login->ShowModal();
  delete login;

  // The end, in the order the program has always kept.
  CoUninitialize();  // no effect here, as CoInitialize above
  // The engine's own loop has nothing left to run: the launcher is gone. Its end is asked for
  // here too, so that the loop returns even when no browser's close asked for it (a launcher
  // without its login page closed by the window manager).
  CefQuitMessageLoop();
  CefRunMessageLoop();
  CefShutdown();  // closes whatever browser is still open; does nothing after the close button's
  return 0;
}
