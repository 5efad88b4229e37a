// Showing, hiding, minimising and activating windows, and the WM_MOVE / WM_SIZE rule.
#include "show_state.h"

#include "coordinates.h"
#include "messages.h"
#include "styles.h"
#include "x11.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace win32::detail {
namespace {

// How long a window manager may take to confirm a minimisation that the layer asked of it
// directly; a window it never minimises counts as restored again after that.
constexpr int kMinimizeConfirmMs = 2000;

enum class ShowState { Keep, Normal, Minimized, Maximized, Restore };

void GoToNormalRect(const RecordPtr& record) {
  if (record->restoreToNormalRect && record->widget && record->normalRect.isValid()) {
    record->restoreToNormalRect = false;
    SetGlobalGeometry(record, record->normalRect);
  }
}

}  // namespace

void RaiseWindow(QWidget* widget) {
  static const bool stacking = [] {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
  }();
  if (stacking || !widget->isWindow()) widget->raise();
}

void RaiseOwnedWindows(const RecordPtr& record) {
  // Owned windows stay above their owner, whatever the window manager made of the order in
  // which they were mapped.
  for (const RecordPtr& owned : OwnedBy(record->hwnd)) {
    if (owned->widget && !owned->widget->isHidden() && !owned->widget->isMinimized()) {
      RaiseWindow(owned->widget);
      RaiseOwnedWindows(owned);
    }
  }
}

void ActivateWindow(const RecordPtr& record) {
  QWidget* widget = record->widget;
  if (widget == nullptr) return;
  // A window placed by the program alone has the keyboard without the window manager knowing;
  // the manager still counts the window below it as active (or none) and may ignore a request
  // to activate that one, so the keyboard is moved over directly, as it came.
  RecordPtr active = FindRecordOfWidget(QApplication::activeWindow());
  if (record->exactPlacement || (active && active->exactPlacement && active != record)) {
    TakeKeyboardFocus(widget);
  } else {
    widget->activateWindow();
  }
}

void UpdateFullScreenState(const RecordPtr& record) {
  QWidget* widget = record->widget;
  if (widget == nullptr || record->IsChild() || record->exactPlacement || record->embedded) return;
  if (widget->isHidden()) {
    // Qt writes the window's whole state anew when it maps it again.
    record->fullScreenState = false;
    return;
  }
  bool want = false;
  if (!(record->style & (WS_CAPTION | WS_THICKFRAME))) {
    const QRect geometry = widget->geometry();
    for (QScreen* screen : QGuiApplication::screens())
      want = want || screen->geometry() == geometry;
  }
  if (want == record->fullScreenState) return;
  record->fullScreenState = want;
  SetX11FullScreenState(widget, want);
}

// Minimised, or on its way there by the layer's own request to the window manager.
bool Minimized(const RecordPtr& record) {
  if (record->minimizing && (record->widget->isMinimized() || record->minimizing->hasExpired()))
    record->minimizing.reset();  // the window manager has done it (or never will)
  return record->widget->isMinimized() || record->minimizing.has_value();
}

void NotifyGeometry(const RecordPtr& record, bool force) {
  QWidget* widget = record->widget;
  if (widget == nullptr || record->creating || record->proc == nullptr) return;
  const bool topLevel = !record->IsChild();
  UINT type = SIZE_RESTORED;
  if (topLevel && Minimized(record)) {
    type = SIZE_MINIMIZED;
  } else if (topLevel && widget->isMaximized()) {
    type = SIZE_MAXIMIZED;
  }
  const QRect geometry = topLevel ? GlobalGeometry(record) : widget->geometry();
  if (topLevel && type == SIZE_RESTORED && !widget->isFullScreen() && !record->restoreToNormalRect)
    record->normalRect = geometry;
  // A minimised window has no client area on Windows; its place does not change here.
  const QSize size = type == SIZE_MINIMIZED ? QSize(0, 0) : ProgramSize(record, geometry.size());
  const QPoint pos = topLevel ? ProgramPosOfTopLevel(record, geometry.topLeft())
                              : ClientFromQt(record, QPointF(geometry.topLeft()));
  const bool sized =
      force || !record->sentSize || *record->sentSize != size || record->sentSizeType != type;
  const bool moved =
      type != SIZE_MINIMIZED && (force || !record->sentPos || *record->sentPos != pos);

  // What was sent is written down before the procedure runs, so that a SetWindowPos from its
  // handler compares with the newest values.
  if (sized) {
    record->sentSize = size;
    record->sentSizeType = type;
  }
  if (moved) record->sentPos = pos;
  auto sendSize = [&] {
    if (sized) CallProc(record, WM_SIZE, type, MAKELPARAM(size.width(), size.height()));
  };
  auto sendMove = [&] {
    if (moved) CallProc(record, WM_MOVE, 0, MAKELPARAM(pos.x(), pos.y()));
  };
  if (force) {  // creation reports its size first
    sendSize();
    sendMove();
  } else {
    sendMove();
    sendSize();
  }
}

bool ShowRecord(const RecordPtr& record, int cmdShow, bool sendShowWindow) {
  QWidget* widget = record->widget;
  if (widget == nullptr) return false;
  const bool wasVisible = !widget->isHidden();
  if (cmdShow == SW_HIDE) {
    if (wasVisible) {
      if (sendShowWindow) CallProc(record, WM_SHOWWINDOW, FALSE, 0);
      if (record->widget && record->exactPlacement && !record->IsChild() && IsXWayland()) {
        // Weston (10) keeps showing what an override-redirect window last drew once it is
        // unmapped; out of sight first, it shows it nowhere. Its place comes back on the next
        // show, which the program always gives one.
        const QRect place = record->widget->geometry();
        record->widget->move(-place.width() - 10000, -place.height() - 10000);
        record->widget->hide();
        record->widget->setGeometry(place);
      } else if (record->widget) {
        record->widget->hide();
      }
    }
    NotifyGeometry(record);
    if (record->widget) UpdateFullScreenState(record);
    return wasVisible;
  }
  if (record->IsChild()) {
    if (!wasVisible) {
      if (sendShowWindow) CallProc(record, WM_SHOWWINDOW, TRUE, 0);
      if (record->widget) record->widget->show();
    }
    return wasVisible;
  }

  ShowState state = ShowState::Keep;
  bool activate = true;
  switch (cmdShow) {
    case SW_SHOWNORMAL:
      state = ShowState::Normal;
      break;
    case SW_SHOWMINIMIZED:
      state = ShowState::Minimized;
      break;
    case SW_MAXIMIZE:
      state = ShowState::Maximized;
      break;
    case SW_SHOWNOACTIVATE:
      state = ShowState::Normal;
      activate = false;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      state = ShowState::Minimized;
      activate = false;
      break;
    case SW_SHOWNA:
      activate = false;
      break;
    case SW_RESTORE:
      state = ShowState::Restore;
      break;
    default:
      break;  // SW_SHOW and the rest
  }
  // Such a window is activated only by SetForegroundWindow (or SetActiveWindow), as on Windows.
  if (record->exStyle & WS_EX_NOACTIVATE) activate = false;
  // Showing a visible window in the state it is in changes nothing, activation included.
  if (wasVisible && state == ShowState::Keep) return true;
  if (!wasVisible && sendShowWindow) {
    CallProc(record, WM_SHOWWINDOW, TRUE, 0);
    if (!record->widget) return wasVisible;
  }

  const Qt::WindowStates current = widget->windowState();
  const Qt::WindowStates sizeStates =
      Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
  Qt::WindowStates target = current;
  switch (state) {
    case ShowState::Keep:
      break;
    case ShowState::Normal:
      target = current & ~sizeStates;
      break;
    case ShowState::Minimized:
      target = (current & ~Qt::WindowActive) | Qt::WindowMinimized;
      break;
    case ShowState::Maximized:
      target = (current & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) | Qt::WindowMaximized;
      break;
    case ShowState::Restore:
      // From minimised back to what it was before (maximised, perhaps); else to normal.
      target = (current & Qt::WindowMinimized) ? (current & ~Qt::WindowMinimized)
                                               : (current & ~sizeStates);
      break;
  }
  if (!(target & Qt::WindowMinimized)) record->minimizing.reset();  // restored by the program
  if (state == ShowState::Minimized && (current & Qt::WindowFullScreen) &&
      !(current & Qt::WindowMinimized) && !widget->isHidden() && !record->embedded &&
      IconifyX11Window(widget)) {
    // Qt would take the window out of full screen and put it back while asking the window
    // manager to minimise it, and report the state in between as a restored window: the
    // program would hear it come back (and bring back what goes with it) while it is going
    // away. Asked for directly, the minimisation leaves the full-screen state alone; until the
    // window manager confirms it, the window counts as minimised already, as on Windows.
    record->minimizing = QDeadlineTimer(kMinimizeConfirmMs);
    NotifyGeometry(record);
    return wasVisible;
  }
  widget->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  if (target != current) widget->setWindowState(target);
  if (widget->isHidden()) widget->show();
  widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
  if (!(target & (Qt::WindowMinimized | Qt::WindowMaximized))) GoToNormalRect(record);
  if (activate && !(target & Qt::WindowMinimized)) {
    RaiseWindow(widget);
    ActivateWindow(record);
  }
  if (!(target & Qt::WindowMinimized)) RaiseOwnedWindows(record);
  NotifyGeometry(record);
  if (record->widget) UpdateFullScreenState(record);
  return wasVisible;
}

}  // namespace win32::detail
