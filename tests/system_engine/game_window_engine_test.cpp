// The game window over the real engine: the boss key silences the game's page while it hides,
// and the way back gives the page its sound again. Read from the engine, not from the page.
#include <UIlib.h>
#include <gtest/gtest.h>

#include "browser.h"
#include "context.h"
#include "engine_support.h"
#include "game/form_game.h"
#include "common/messages.h"

namespace {

// The game window with its click handling reachable from the test.
class ClickableGame : public CDuiFormGame {
 public:
  void Click(const wchar_t* name) {
    TNotifyUI msg;
    msg.sType = DUI_MSGTYPE_CLICK;
    msg.pSender = m_PaintManager.FindControl(name);
    ASSERT_NE(msg.pSender, nullptr) << "no control of that name in the game skin";
    OnClick(msg);
  }
};

// The browser the engine made in `parent`, or null.
CefRefPtr<CefBrowser> BrowserIn(HWND parent) {
  for (const auto& browser : cefqt::Context::Get().OpenBrowsers()) {
    if (browser->GetHost()->GetOpenerWindowHandle() == parent) return browser.get();
  }
  return nullptr;
}

TEST(GameWindowOverTheEngine, TheBossKeyMutesTheGameUntilItComesBack) {
  CPaintManagerUI::SetResourcePath(L"" SYSTEM_TEST_SKINS);
  auto* game = new ClickableGame();
  const std::string url = cef_test::Site().Url("/pages/landing.html?via=bosskey");
  const HWND hGame = game->CreateGameWindow(nullptr, std::wstring(url.begin(), url.end()));
  ASSERT_NE(hGame, nullptr);
  CefRefPtr<CefBrowser> browser;
  ASSERT_TRUE(cef_test::WaitFor([&] { return (browser = BrowserIn(hGame)) != nullptr; }));
  EXPECT_FALSE(browser->GetHost()->IsAudioMuted());

  game->Click(L"bosskeybtn");
  EXPECT_TRUE(browser->GetHost()->IsAudioMuted());
  // The tray icon's click (or, without a tray, the boss key again) brings it back.
  SendMessageW(hGame, WM_TRAY_ICON, CDuiFormGame::kTrayIconId, WM_LBUTTONUP);
  EXPECT_FALSE(browser->GetHost()->IsAudioMuted());

  DestroyWindow(hGame);  // the game window frees itself
  EXPECT_TRUE(cef_test::WaitFor([&] { return BrowserIn(hGame) == nullptr; }));
}

}  // namespace
