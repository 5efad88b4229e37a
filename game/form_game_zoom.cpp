// Zoom of the game page: Ctrl+= (or Ctrl++), Ctrl+- and Ctrl+0 in the game, and the engine's
// own Ctrl+wheel. On a work area smaller than the game's 1440 x 900 the game offers "fit": the
// page keeps its own layout of 1437 x 866 CSS pixels and is drawn smaller, in a view of that
// shape centred below the toolbar, so that the whole game shows without scroll bars. Ctrl+0 goes
// back to fit there, and to 100 % elsewhere. The choice is kept in settings.ini.
#include <cef_browser.h>

#include <algorithm>
#include <cmath>

#include "browser/simple_handler.h"
#include "game/form_game.h"

namespace {
constexpr double kZoomStep = 0.5;  // a factor of about 1.095
constexpr double kMinZoomLevel = -4.0;
constexpr double kMaxZoomLevel = 4.0;
constexpr int kGameCssWidth = 1437;
constexpr int kGameCssHeight = 866;
}  // namespace

bool CDuiFormGame::FitZoomOffered() const {
  RECT rc = {};
  GetWindowRect(m_hWnd, &rc);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromRect(&rc, MONITOR_DEFAULTTOPRIMARY), &monitor)) return false;
  const RECT& work = monitor.rcWork;
  return work.right - work.left < kWidth || work.bottom - work.top < kHeight;
}

void CDuiFormGame::InitZoom() {
  switch (m_settings.zoom) {
    case PlayerSettings::Zoom::kUnset:
      m_bZoomFit = FitZoomOffered();
      break;
    case PlayerSettings::Zoom::kFit:
      m_bZoomFit = FitZoomOffered();  // on a large screen now: the game at 100 %
      break;
    case PlayerSettings::Zoom::kLevel:
      m_dZoomLevel = m_settings.zoomLevel;
      break;
  }
}

RECT CDuiFormGame::FittedBrowserRect(const RECT& area, double& level) const {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  const double factor = std::min({1.0, static_cast<double>(width) / kGameCssWidth,
                                  static_cast<double>(height) / kGameCssHeight});
  level = std::log(factor) / std::log(1.2);
  const int w = std::min(width, static_cast<int>(std::lround(kGameCssWidth * factor)));
  const int h = std::min(height, static_cast<int>(std::lround(kGameCssHeight * factor)));
  const int x = area.left + (width - w) / 2;
  const int y = area.top + (height - h) / 2;
  return RECT{x, y, x + w, y + h};
}

void CDuiFormGame::ApplyZoom(double level) {
  CefRefPtr<CefBrowser> browser = m_handler->GetBrowser();
  if (!browser) return;
  if (std::abs(browser->GetHost()->GetZoomLevel() - level) > 1e-6) {
    browser->GetHost()->SetZoomLevel(level);
  }
}

bool CDuiFormGame::ZoomStepOfKey(UINT vk, UINT modifiers, ZoomStep& step) {
  // Ctrl, with or without Shift (Ctrl++ is Ctrl+Shift+= on many keyboards).
  if ((modifiers & ~MOD_SHIFT) != MOD_CONTROL) return false;
  switch (vk) {
    case VK_OEM_PLUS:
    case VK_ADD:
      step = ZoomStep::kIn;
      return true;
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
      step = ZoomStep::kOut;
      return true;
    case '0':
    case VK_NUMPAD0:
      step = ZoomStep::kReset;
      return true;
    default:
      return false;
  }
}

void CDuiFormGame::ZoomBy(ZoomStep step) {
  CefRefPtr<CefBrowser> browser = m_handler->GetBrowser();
  if (!browser || m_bFullScreen) return;
  // From the level the page has now: the engine's own Ctrl+wheel may have changed it.
  double level = browser->GetHost()->GetZoomLevel();
  if (step == ZoomStep::kReset) {
    m_bZoomFit = FitZoomOffered();
    m_dZoomLevel = 0.0;
  } else {
    level += step == ZoomStep::kIn ? kZoomStep : -kZoomStep;
    m_dZoomLevel =
        std::clamp(std::round(level / kZoomStep) * kZoomStep, kMinZoomLevel, kMaxZoomLevel);
    m_bZoomFit = false;
  }
  // The fit view's shape and place follow from the layout; a level applies at once.
  UpdateLayout();
  if (!m_bZoomFit) ApplyZoom(m_dZoomLevel);
}

void CDuiFormGame::KeepZoom(PlayerSettings& kept) {
  if (m_bZoomFit) {
    kept.zoom = PlayerSettings::Zoom::kFit;
    return;
  }
  CefRefPtr<CefBrowser> browser = m_handler->GetBrowser();
  kept.zoom = PlayerSettings::Zoom::kLevel;
  kept.zoomLevel = browser ? browser->GetHost()->GetZoomLevel() : m_dZoomLevel;
}
