// The layer's table of windows: what stands behind each HWND, and the registered window classes.
//
// Main thread only, except IsLiveHandle, which any thread may ask. The registry owns the
// records (shared, so that a window procedure running while its window is destroyed keeps its
// record alive until it returns); a record refers to its widget weakly, since a widget may be
// deleted by Qt (an attached browser view) before its handle is destroyed.
#pragma once

#include <windows.h>

#include <QDeadlineTimer>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win32::detail {

struct PaintContext;

struct WindowRecord {
  HWND hwnd = nullptr;
  std::wstring className;
  WNDPROC proc = nullptr;  // null for attached widgets: DefWindowProcW answers for them
  UINT classStyle = 0;
  // Stored style bits. WS_VISIBLE, WS_MINIMIZE and WS_MAXIMIZE are read from the widget.
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // the parent of a WS_CHILD window
  HWND owner = nullptr;   // the owner of an owned top-level window
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  HMENU menu = nullptr;
  QPointer<QWidget> widget;
  bool attached = false;    // the widget was made by another layer (AttachChildWidget)
  bool creating = true;     // WM_MOVE / WM_SIZE are held back until WM_CREATE has returned
  bool destroying = false;  // DestroyWindow has begun
  bool exactPlacement = false;
  // An owned window drawn inside its owner's native window (under XWayland): still a top-level
  // window to the program, a child widget to Qt.
  bool embedded = false;
  bool fullScreenState = false;  // the window manager was told the window is full screen
  // Screen pixels per pixel of the program's (SetWindowScale); a top-level window's, which its
  // children share. logicalSize is the program's size of the window when it was last set, so
  // that a scaled size reads back exactly.
  double scale = 1.0;
  QSize logicalSize;
  // What WM_MOVE and WM_SIZE last told the window procedure.
  std::optional<QPoint> sentPos;
  std::optional<QSize> sentSize;
  UINT sentSizeType = SIZE_RESTORED;
  // ShowWindow minimised the window, and the window manager has not yet confirmed it: until it
  // does (or this passes), a state without "minimised" is its way there, not a restore.
  std::optional<QDeadlineTimer> minimizing;
  // The restored (neither minimised nor maximised) geometry of a top-level window.
  QRect normalRect;
  // SetWindowPlacement changed normalRect while the window was maximised or minimised: the next
  // restore goes there, and not where the window system remembers.
  bool restoreToNormalRect = false;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  PaintContext* paint = nullptr;  // the WM_PAINT being handled, if any

  bool IsChild() const { return (style & WS_CHILD) != 0; }
};

using RecordPtr = std::shared_ptr<WindowRecord>;

// One counter for every kind of handle the layer hands out, so no two handles are ever equal
// and none is reused.
uintptr_t NewHandleValue();

RecordPtr FindRecord(HWND hwnd);
// As FindRecord, and sets ERROR_INVALID_WINDOW_HANDLE when there is no such window.
RecordPtr FindRecordOrFail(HWND hwnd);
RecordPtr FindRecordOfWidget(const QWidget* widget);
void AddRecord(const RecordPtr& record);
void RemoveRecord(HWND hwnd);
bool IsLiveHandle(HWND hwnd);

// Every live window, in creation order.
std::vector<RecordPtr> AllRecords();
std::vector<RecordPtr> ChildrenOf(HWND hwnd);
std::vector<RecordPtr> OwnedBy(HWND hwnd);
// The top-level window that contains hwnd (hwnd itself for a top-level window).
RecordPtr TopLevelOf(const RecordPtr& record);

struct WindowClass {
  std::wstring name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
};

// By name (compared without regard to case, as on Windows) or by atom (MAKEINTRESOURCEW).
const WindowClass* FindClass(LPCWSTR name);

}  // namespace win32::detail
