// The seam between the Windows-API layer and the other Qt-based layers (the window kit draws with
// Qt, the browser layer embeds Qt WebEngine views). System code never includes this header.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class QPainter;
class QWidget;
class QIcon;

namespace win32 {

// The widget behind a window handle, or null for a null or destroyed handle.
QWidget* WidgetFromHwnd(HWND hwnd);

// The handle of a widget that the layer knows (its own windows and attached children), or null.
HWND HwndFromWidget(const QWidget* widget);

// Gives a widget that another layer made (a browser view) a window handle, as a child of
// `parent`. The widget is reparented into the parent's widget at the given client rectangle.
// The layer then answers MoveWindow, SetWindowPos, ShowWindow, Get/SetWindowTextW and DestroyWindow
// for it; when the widget is deleted (by its parent's destruction or by its owner), the handle
// becomes invalid. `className` is reported by the handle like a window class.
HWND AttachChildWidget(QWidget* widget, HWND parent, LPCWSTR className, int x, int y, int width,
                       int height);

// The painter of the WM_PAINT being handled, from the HDC that BeginPaint returned.
QPainter* PainterFromDC(HDC dc);

// The icon behind an HICON from LoadIconW, or null.
const QIcon* IconFromHandle(HICON icon);

// The command line the process was started with (the instance handle carries it).
int ArgumentCount(HINSTANCE instance);
const char* const* Arguments(HINSTANCE instance);

// Keeps a top-level window exactly where SetWindowPos puts it, also at coordinates a window
// manager would adjust (partly off the screen): the window is then placed by the program alone
// (override-redirect on X11). It still takes the keyboard focus when it is shown with activation.
// Meant for small bars whose place is their job; such a window has no taskbar entry and no
// window-manager decoration or stacking. Returns FALSE for a child or a dead handle.
BOOL SetExactPlacement(HWND hwnd, bool exact);

// Draws a top-level window smaller as a whole, for a window whose layout is fixed and larger
// than the screen it opens on: the program keeps its own sizes and offsets for the window, its
// children and the windows it later creates owned by it (the window's pixels), and on the screen
// each of those takes `scale` pixels (0 < scale <= 1). Mouse positions, paint rectangles and
// drawing are translated; positions on the screen stay the screen's. Returns FALSE for a child,
// a dead handle or a scale out of range. GetWindowScale gives 1 for an unscaled window; a
// child's is its top-level window's.
BOOL SetWindowScale(HWND hwnd, double scale);
double GetWindowScale(HWND hwnd);

// Builds the instance handle that main() hands to wWinMain: it carries a copy of argc/argv and
// the executable's path, and lives as long as the process. For tests and tools that have no
// wWinMain of their own. Call on the main thread.
HINSTANCE CreateInstance(int argc, char** argv);

// True when the process start had Qt run without OpenGL (the user's QT_XCB_GL_INTEGRATION=none):
// the views and windows then draw in software, and no OpenGL context can be made.
bool QtWithoutOpenGl();

// Sets an environment variable that the engine or a library it loads reads from this process;
// programs that ShellExecuteW starts get the user's own value instead (or none).
void SetForThisProcessOnly(const char* name, const std::string& value);

// Conversions between the layer's wide text and Qt's strings.
std::wstring ToWide(const class QString& text);
class QString FromWide(LPCWSTR text);

}  // namespace win32
