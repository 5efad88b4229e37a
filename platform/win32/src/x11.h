// The few things the layer asks of X11 directly, where Qt has no word for them. Main thread.
#pragma once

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

// The window manager's _NET_WORKAREA in X's own pixels; false when it names none.
bool X11WorkArea(QRect* area);

// Sets or clears _NET_WM_STATE_FULLSCREEN on a mapped top-level window, by asking the window
// manager as EWMH prescribes (and on the property itself while the window is unmapped).
void SetX11FullScreenState(QWidget* window, bool fullScreen);

// Asks the window manager to minimise a mapped top-level window (ICCCM's WM_CHANGE_STATE),
// leaving the rest of its state alone. False without X11.
bool IconifyX11Window(QWidget* window);

}  // namespace win32::detail
