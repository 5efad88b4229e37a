// CefWindowInfo: where a browser's window goes. With WS_CHILD in `style` the browser becomes a
// child window of `parent_window` at x, y, width, height (client coordinates); without it the
// browser gets a top-level window of its own (CW_USEDEFAULT leaves the place or size to the
// window manager; the owner is not modelled). A plain value for any thread.
#pragma once

#include <windows.h>

#include "cef_string.h"

class CefWindowInfo {
 public:
  DWORD ex_style = 0;
  CefString window_name;
  DWORD style = 0;  // WS_CHILD: a child window; WS_VISIBLE: shown at once
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  HWND parent_window = nullptr;
  HMENU menu = nullptr;                  // ignored
  int windowless_rendering_enabled = 0;  // must be 0: CreateBrowser refuses off-screen rendering
  int transparent_painting_enabled = 0;  // a transparent page background
  HWND window = nullptr;                 // ignored on input

  CefWindowInfo();

  // A visible child window of `parent` filling `windowRect` (client coordinates).
  void SetAsChild(HWND parent, RECT windowRect);
  // A visible top-level window of its own, titled `windowName`, placed by the window manager.
  void SetAsPopup(HWND parent, const CefString& windowName);
};
