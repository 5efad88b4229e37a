// The game window as the player left it: it opens again at the place and size it had when it
// was last windowed, on that monitor if the monitor is still there (fitted to its work area),
// otherwise centred on the primary monitor as on a first run; and full screen if it was left
// full screen. Kept in settings.ini when the window goes.
#include "game/form_game.h"
#include "game/placement.h"

void CDuiFormGame::RememberWindowedRect() {
  // Only a window the player sees as windowed: not full screen, hidden, minimised or maximised
  // (a maximised window comes back at its normal place, which this keeps).
  if (m_bFullScreen || m_bHidden || !IsWindowVisible(m_hWnd) || IsIconic(m_hWnd) ||
      IsZoomed(m_hWnd)) {
    return;
  }
  RECT rc = {};
  if (GetWindowRect(m_hWnd, &rc) && rc.right > rc.left && rc.bottom > rc.top) {
    m_rcWindowed = rc;
    m_bHaveWindowed = true;
  }
}

void CDuiFormGame::KeepWindowPlace() {
  // Read again before writing, so that the player's other choices and unknown keys stay.
  PlayerSettingsFile file = SettingsFile();
  std::wstring problem;
  PlayerSettings kept = file.Load(problem);
  if (!problem.empty()) ReportSettingsProblem(problem);
  if (m_bHaveWindowed) {
    kept.hasWindowRect = true;
    kept.windowRect = m_rcWindowed;
  }
  kept.fullScreen = m_bFullScreen;
  KeepZoom(kept);
  if (!file.Save(kept, problem)) ReportSettingsProblem(problem);
}

void CDuiFormGame::ShowWhereLeft() {
  if (!m_settings.hasWindowRect) {
    ShowCentered();
  } else {
    const RECT& left = m_settings.windowRect;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    const HMONITOR where = MonitorFromRect(&left, MONITOR_DEFAULTTONULL);
    if (where == nullptr || !GetMonitorInfoW(where, &monitor)) {
      ShowCentered();  // that monitor is gone
    } else {
      ShowAt(placement::FitToWorkArea(left, monitor.rcWork));
    }
  }
  RememberWindowedRect();
  if (m_settings.fullScreen) EnterFullScreen();
}
