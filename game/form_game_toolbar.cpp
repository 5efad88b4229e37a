// The game window's toolbar: the publisher's links, the caption buttons, the boss key and
// full-screen mode; the mute switch and the screenshot.
#include "common/external_url.h"
#include "game/form_game.h"
#include "common/messages.h"

void CDuiFormGame::OnClick(TNotifyUI& msg) {
  const CDuiString name = msg.pSender->GetName();
  if (OpenPublisherLink(name.GetData())) {
    // One of the publisher's four links.
  } else if (name == L"closebtn") {
    TellLauncherGameIsOver();
  } else if (name == L"maxbtn" || name == L"restorebtn") {
    // The kit maximises or restores; the size change lays the window out.
  } else if (name == L"bosskeybtn") {
    m_bHidden = true;
    HideToTray();
  } else if (name == L"fullscreenbtn") {
    EnterFullScreen();
  } else if (name == L"mutebtn" || name == L"unmutebtn") {
    ToggleMute();
  } else if (name == L"screenshotbtn") {
    TakeScreenshot();
  } else if (name == L"settingsbtn") {
    OpenSettings();
  }
  // The kit's own handling closes, minimises, maximises and restores.
  WindowImplBase::OnClick(msg);
}
