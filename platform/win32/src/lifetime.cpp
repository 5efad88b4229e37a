// CreateWindowExW, DestroyWindow, IsWindow, AttachChildWidget and the handle/widget lookups.
#include "lifetime.h"

#include "hotkeys.h"
#include "icons.h"
#include "messages.h"
#include "owned_stacking.h"
#include "placement.h"
#include "styles.h"
#include "text.h"
#include "thread.h"
#include "timers.h"
#include "tray.h"
#include "window_widget.h"
#include "x11.h"

#include <win32_qt.h>

#include <QApplication>

#include <algorithm>

namespace win32::detail {
namespace {

// The size CreateWindowExW gives a top-level window when asked for CW_USEDEFAULT; the kit
// resizes its windows from the skin while WM_CREATE runs.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

bool g_shuttingDown = false;

QRect InitialGeometry(bool child, int x, int y, int width, int height) {
  if (x == CW_USEDEFAULT) {
    // y goes with x; for a top-level window the default place is the work area's corner.
    QPoint corner = child ? QPoint(0, 0) : WorkArea().topLeft();
    x = corner.x();
    y = corner.y();
  } else if (!child) {
    const QPoint corner = FromProgram(QPoint(x, y));
    x = corner.x();
    y = corner.y();
  }
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : kDefaultWidth;
    height = child ? 0 : kDefaultHeight;
  }
  return QRect(x, y, std::clamp(width, 0, QWIDGETSIZE_MAX), std::clamp(height, 0, QWIDGETSIZE_MAX));
}

void ReleaseWindowResources(HWND hwnd) {
  RemoveWindowTimers(hwnd);
  RemoveWindowTrayIcons(hwnd);
  RemoveWindowHotkeys(hwnd);
  DropQueued(hwnd);
}

// Windows order: owned windows go first; then WM_DESTROY to the window, its children (each in
// the same order), and WM_NCDESTROY last, after which the handle is dead. touchWidgets is false
// when Qt is deleting the widgets already.
void DestroyRecord(const RecordPtr& record, bool touchWidgets) {
  record->destroying = true;
  for (const RecordPtr& owned : OwnedBy(record->hwnd)) {
    if (!owned->destroying) DestroyRecord(owned, touchWidgets);
  }
  if (touchWidgets && record->widget && !record->widget->isHidden()) record->widget->hide();
  CallProc(record, WM_DESTROY, 0, 0);
  for (const RecordPtr& child : ChildrenOf(record->hwnd)) {
    if (!child->destroying) DestroyRecord(child, touchWidgets);
  }
  ReleaseWindowResources(record->hwnd);
  CallProc(record, WM_NCDESTROY, 0, 0);
  RemoveRecord(record->hwnd);
  // Later, not now: the window's own event handler may be what is destroying it.
  if (touchWidgets && record->widget) record->widget->deleteLater();
}

void WidgetGone(HWND hwnd) {
  if (g_shuttingDown) return;
  if (RecordPtr record = FindRecord(hwnd)) {
    DestroyRecord(record, false);
    WakeModalLoops();
  }
}

void Track(const RecordPtr& record) {
  AddRecord(record);
  HWND hwnd = record->hwnd;
  QObject::connect(record->widget.data(), &QObject::destroyed, [hwnd] { WidgetGone(hwnd); });
}

}  // namespace

void ShutDown() {
  g_shuttingDown = true;
  std::vector<QWidget*> topWidgets;
  for (const RecordPtr& record : AllRecords()) {
    ReleaseWindowResources(record->hwnd);
    if (record->widget && record->widget->parentWidget() == nullptr)
      topWidgets.push_back(record->widget);
    RemoveRecord(record->hwnd);
  }
  for (QWidget* widget : topWidgets) delete widget;
  RemoveAllTimers();
  RemoveAllTrayIcons();
  RemoveAllHotkeys();
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ReleaseIcons();
  g_shuttingDown = false;
}

}  // namespace win32::detail

using namespace win32::detail;

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  WIN32_ON_MAIN_THREAD(CreateWindowExW(exStyle, className, windowName, style, x, y, width, height,
                                       parent, menu, instance, param));
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);  // windows are widgets: there must be a QApplication
    return nullptr;
  }
  const WindowClass* cls = FindClass(className);
  if (cls == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  RecordPtr parentRecord;
  if (parent != nullptr) {
    parentRecord = FindRecordOrFail(parent);
    if (!parentRecord || parentRecord->destroying || !parentRecord->widget) return nullptr;
  }
  const bool child = (style & WS_CHILD) != 0;
  if (child && !parentRecord) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }

  auto record = std::make_shared<WindowRecord>();
  record->hwnd = reinterpret_cast<HWND>(NewHandleValue());
  record->className = cls->name;
  record->proc = cls->proc;
  record->classStyle = cls->style;
  record->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  record->exStyle = exStyle;
  record->instance = instance;
  record->menu = menu;
  record->bigIcon = cls->icon;
  record->smallIcon = cls->iconSmall;
  QWidget* qtParent = nullptr;
  if (child) {
    record->parent = parent;
    qtParent = parentRecord->widget;
  } else if (parentRecord) {
    // An owner is always a top-level window; Qt keeps an owned window above it.
    RecordPtr owner = TopLevelOf(parentRecord);
    record->owner = owner->hwnd;
    qtParent = owner->widget;
    KeepOwnedWindowsAboveOwners();
    // A window placed over a scaled owner is drawn at the owner's scale; one with a taskbar
    // entry of its own is a main window in its own right.
    if (!(exStyle & WS_EX_APPWINDOW)) record->scale = owner->scale;
    // XWayland's window managers place an owned window where they like, may stack it under its
    // owner, and keep the keyboard from a window that bypasses them. One that the program keeps
    // over its owner (the login page over the launcher) is drawn inside the owner instead: at
    // its place, above it, moving with it and typed into with it.
    if (!(exStyle & (WS_EX_APPWINDOW | WS_EX_TOOLWINDOW)) && IsXWayland()) record->embedded = true;
  }
  auto* widget = new WindowWidget(record->hwnd, qtParent,
                                  child || record->embedded ? Qt::Widget : TopLevelFlags(*record));
  record->widget = widget;
  widget->setWindowTitle(win32::FromWide(windowName));
  if (style & WS_DISABLED) widget->setEnabled(false);
  // Until WS_VISIBLE or ShowWindow shows it, as a top-level window.
  if (child || record->embedded) widget->hide();
  QRect geometry = InitialGeometry(child, x, y, width, height);
  if (record->scale != 1.0 || (child && ScaleOf(parentRecord) != 1.0)) {
    // The program's rectangle, but where Qt's default corner was taken (CW_USEDEFAULT).
    if (!child && x == CW_USEDEFAULT)
      geometry.moveTopLeft(ProgramPosOfTopLevel(record, geometry.topLeft()));
    else if (!child)
      geometry.moveTopLeft(ToProgram(geometry.topLeft()));
    record->logicalSize = geometry.size();
    geometry = QtGeometry(record, geometry);
  }
  if (child) {
    widget->setGeometry(geometry);
  } else {
    SetGlobalGeometry(record, geometry);
    record->normalRect = geometry;
  }
  ApplyWindowIcon(record);
  Track(record);

  CREATESTRUCTW create{};
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cy = geometry.height();
  create.cx = geometry.width();
  create.y = geometry.y();
  create.x = geometry.x();
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  const HWND hwnd = record->hwnd;
  const LPARAM createParam = reinterpret_cast<LPARAM>(&create);

  if (!CallProc(record, WM_NCCREATE, 0, createParam)) {
    if (FindRecord(hwnd)) {
      record->destroying = true;
      CallProc(record, WM_NCDESTROY, 0, 0);
      ReleaseWindowResources(hwnd);
      RemoveRecord(hwnd);
      if (record->widget) record->widget->deleteLater();
    }
    return nullptr;
  }
  if (!FindRecord(hwnd)) return nullptr;
  if (CallProc(record, WM_CREATE, 0, createParam) == -1) {
    if (FindRecord(hwnd) && !record->destroying) DestroyRecord(record, true);
    return nullptr;
  }
  if (!FindRecord(hwnd) || record->destroying) return nullptr;
  record->creating = false;
  NotifyGeometry(record, true);
  if (!FindRecord(hwnd) || !record->widget) return nullptr;
  if (style & WS_VISIBLE) {
    int show = SW_SHOW;
    if (style & WS_MAXIMIZE) show = SW_SHOWMAXIMIZED;
    if (style & WS_MINIMIZE) show = SW_SHOWMINIMIZED;
    ShowRecord(record, child ? SW_SHOW : show);
  } else if (!child && (style & (WS_MAXIMIZE | WS_MINIMIZE))) {
    record->widget->setWindowState((style & WS_MINIMIZE) ? Qt::WindowMinimized
                                                         : Qt::WindowMaximized);
  }
  return FindRecord(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  WIN32_ON_MAIN_THREAD(DestroyWindow(hwnd));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record) return FALSE;
  if (record->destroying) return TRUE;  // asked again from its own WM_DESTROY: already going
  DestroyRecord(record, true);
  WakeModalLoops();
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return hwnd != nullptr && IsLiveHandle(hwnd) ? TRUE : FALSE; }

HWND win32::AttachChildWidget(QWidget* widget, HWND parent, LPCWSTR className, int x, int y,
                              int width, int height) {
  WIN32_ON_MAIN_THREAD(AttachChildWidget(widget, parent, className, x, y, width, height));
  RecordPtr parentRecord = FindRecordOrFail(parent);
  if (!parentRecord || !parentRecord->widget || parentRecord->destroying) return nullptr;
  if (widget == nullptr || FindRecordOfWidget(widget)) {
    SetLastError(ERROR_INVALID_PARAMETER);  // no widget, or one that has a handle already
    return nullptr;
  }
  auto record = std::make_shared<WindowRecord>();
  record->hwnd = reinterpret_cast<HWND>(NewHandleValue());
  record->className = className != nullptr ? className : L"";
  record->style = WS_CHILD;
  record->parent = parent;
  record->attached = true;
  record->creating = false;
  record->widget = widget;
  widget->setParent(parentRecord->widget);
  record->logicalSize = QSize(std::max(width, 0), std::max(height, 0));
  widget->setGeometry(QtGeometry(record, QRect(QPoint(x, y), record->logicalSize)));
  widget->show();
  Track(record);
  return record->hwnd;
}

QWidget* win32::WidgetFromHwnd(HWND hwnd) {
  if (!OnMainThread()) return RunOnMainThread([&] { return WidgetFromHwnd(hwnd); });
  RecordPtr record = FindRecord(hwnd);
  return record ? record->widget.data() : nullptr;
}

HWND win32::HwndFromWidget(const QWidget* widget) {
  if (!OnMainThread()) return RunOnMainThread([&] { return HwndFromWidget(widget); });
  RecordPtr record = FindRecordOfWidget(widget);
  return record ? record->hwnd : nullptr;
}
