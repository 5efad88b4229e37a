// The few things the layer asks of X11 directly, where Qt has no word for them. Main thread.
#pragma once

#include <vector>

class QRect;
class QWidget;

// Xlib's display type, without Xlib's macros (None, Bool, KeyPress...) that clash with Qt.
struct _XDisplay;
typedef struct _XDisplay Display;

namespace win32::detail {

// Qt's own X11 connection, or null on another platform (offscreen).
Display* X11Display();

// Gives the keyboard focus to a top-level window as soon as it is on the screen. For windows
// that bypass the window manager: nobody else gives them the focus, and Qt's request, stamped
// with the time of the last event it saw, loses to a newer focus change by the window manager.
// Elsewhere this is activateWindow().
void TakeKeyboardFocus(QWidget* window);

// The window manager's _NET_ACTIVE_WINDOW, or 0 when it names none.
unsigned long X11ActiveWindow();

// The X server is a Wayland compositor's XWayland.
bool IsXWayland();

// A list of windows the window manager keeps on the root window (_NET_CLIENT_LIST,
// _NET_CLIENT_LIST_STACKING), as X window ids; empty when there is none.
std::vector<unsigned long> RootWindowList(Display* display, const char* property);

// The window manager's _NET_WORKAREA in X's own pixels; false when it names none.
bool X11WorkArea(QRect* area);

// Sets or clears _NET_WM_STATE_FULLSCREEN on a mapped top-level window, by asking the window
// manager as EWMH prescribes (and on the property itself while the window is unmapped).
void SetX11FullScreenState(QWidget* window, bool fullScreen);

// Tells the window manager, before it maps a top-level window, whether the window has an entry
// in the taskbar and the pager (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER on the unmapped
// window's property, which Qt keeps when it maps it). Set from creation on, a window without one
// never shows in a taskbar, not even for the moment before its owner is drawn.
void SetX11TaskbarEntry(QWidget* window, bool entry);

// Asks the window manager to minimise a mapped top-level window (ICCCM's WM_CHANGE_STATE),
// leaving the rest of its state alone. False without X11.
bool IconifyX11Window(QWidget* window);

}  // namespace win32::detail
