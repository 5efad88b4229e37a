#include "cef_settings.h"
#include "cef_window_info.h"

// The framework fills `size` itself so that callers never have to; the rest stays zero/empty.
CefSettings::CefSettings() : size(sizeof(CefSettings)) {}

CefBrowserSettings::CefBrowserSettings() : size(sizeof(CefBrowserSettings)) {}

CefWindowInfo::CefWindowInfo() = default;

void CefWindowInfo::SetAsChild(HWND parent, RECT windowRect) {
  style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE;
  parent_window = parent;
  x = windowRect.left;
  y = windowRect.top;
  width = windowRect.right - windowRect.left;
  height = windowRect.bottom - windowRect.top;
}

void CefWindowInfo::SetAsPopup(HWND parent, const CefString& windowName) {
  // Without WS_CHILD the browser gets a top-level window; `parent` is kept as its owner.
  style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
  parent_window = parent;
  x = y = width = height = CW_USEDEFAULT;
  window_name = windowName;
}
