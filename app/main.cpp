// The program's entry point: hands sub-process launches to the browser engine, brings the
// engine up with the program's settings, shows the launcher and runs the engine's message loop
// for the program's whole interactive life, then shuts the engine down.
//
// The engine runs with its single-threaded loop: CefRunMessageLoop is the program's message
// loop (window messages included), and the browser clients' callbacks come on this thread. The
// loop ends when the launcher's window has gone, taking the login page's browser with it (its
// client's last browser closing asks CefQuitMessageLoop); only then, with no browser left, is
// the engine shut down, once.
#include <windows.h>

#include <cef_app.h>
#include <cef_version.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/account.h"
#include "common/data_folder.h"
#include "common/globals.h"
#include "app/simple_app.h"
#include "app/single_instance.h"
#include "settings.h"
#include "ui/form_login.h"

namespace {

// The compiled-in bound, or a lower one the environment asks for (tests, a machine short of
// memory); a higher one is not taken, so nothing outside the build loosens it.
int RendererMemoryLimitMiB() {
  const char* text = std::getenv("ORVENHAL_RENDERER_MEMORY_LIMIT_MIB");
  if (text == nullptr) return settings::kRendererMemoryLimitMiB;
  char* end = nullptr;
  const long asked = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || asked <= 0 || asked > settings::kRendererMemoryLimitMiB) {
    return settings::kRendererMemoryLimitMiB;
  }
  return static_cast<int>(asked);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int) {
  // Asked from a terminal or by a bug report's helper: answered without a window or the engine.
  if (lpCmdLine != nullptr && std::wstring(lpCmdLine) == L"--version") {
    std::printf("Orvenhal %s\n%s\n", settings::kVersion, CefEngineVersionText().c_str());
    return 0;
  }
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
  cefSettings.render_process_memory_limit_mb = RendererMemoryLimitMiB();
  if (!CefInitialize(main_args, cefSettings, app.get(), nullptr)) {
    // Without its engine the launcher would be an empty frame; say so instead.
    MessageBoxW(nullptr,
                L"Orvenhal cannot start its browser engine (Qt WebEngine); the reason is written "
                L"to standard error.",
                settings::kGameTitle, MB_OK | MB_ICONERROR);
    return 1;
  }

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

  // The program's whole interactive life. The loop ends once the launcher's window is gone (its
  // close button, Alt+F4, the window manager): its login page's browser, and the game window's
  // that it owns, close with it.
  CefRunMessageLoop();
  delete login;

  CoUninitialize();  // no effect here, as CoInitialize above
  CefShutdown();
  return 0;
}
