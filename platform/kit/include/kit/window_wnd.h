// A native window owned by a C++ object, made through the Windows API.
#pragma once

#include <windows.h>

#include "kit/dui_string.h"

// CWindowWnd: registers its window class, creates the window with `this` as the creation
// parameter and routes every message of the window to the virtual HandleMessage. The object
// owns the window: a window still alive when its object is destroyed is destroyed with it. The
// window's last message (WM_NCDESTROY) detaches it from the object (GetHWND() is null from then
// on). OnFinalMessage follows once every message of the window being handled has returned, so
// a HandleMessage that destroyed the window (WM_CLOSE) may still use its members on its way
// out; the kit does not touch the object after OnFinalMessage, so an override may
// `delete this`. Main thread only.
class CWindowWnd {
 public:
  CWindowWnd();
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;
  virtual ~CWindowWnd();

  HWND GetHWND() const;
  operator HWND() const;

  // Creates the window; null when the class cannot be registered or WM_CREATE refused.
  HWND Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle,
              int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT,
              int cy = CW_USEDEFAULT, HMENU hMenu = nullptr);
  // Runs the thread's message loop until this window is destroyed (returns the code given to
  // Close, 0 without one) or the quit message arrives (returns its exit code).
  UINT ShowModal();
  // Asks the window to close (posts WM_CLOSE); nRet becomes ShowModal's result.
  void Close(UINT nRet = IDOK);
  // Shows and activates (or shows without activating) or hides the window.
  void ShowWindow(bool bShow = true, bool bTakeFocus = true);
  // Inside members of a window class this name hides ::ShowWindow; a call with the API's
  // arguments would silently convert them to bools, so it is refused at compile time.
  void ShowWindow(HWND, int) = delete;
  // Centres the window over its visible owner, or in the work area, and keeps it inside the
  // work area.
  void CenterWindow();
  // Gives the client area this size (-1 keeps that side); kit windows are frameless, so the
  // window rectangle is the client rectangle.
  void ResizeClient(int cx = -1, int cy = -1);
  // Draws the window smaller as a whole, for a layout that is larger than the screen it is
  // shown on: the window, its controls and the windows it creates owned by it afterwards keep
  // their own sizes and coordinates, and each of their pixels takes `scale` pixels on the screen
  // (0 < scale <= 1). False without a window, for a child or a scale out of range. Whether and
  // how much is the program's choice. GetDrawingScale gives 1 for a window drawn as it is.
  bool SetDrawingScale(double scale);
  double GetDrawingScale() const;
  LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
  void PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);

 protected:
  virtual LPCTSTR GetWindowClassName() const = 0;
  virtual UINT GetClassStyle() const;
  // A registered class whose window procedure handles what HandleMessage leaves, or null.
  virtual LPCTSTR GetSuperClassName() const;
  // Default: the class's own procedure (DefWindowProcW, or the super class's).
  virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
  // Called once the window is gone and none of its messages is being handled; the object may
  // delete itself here.
  virtual void OnFinalMessage(HWND hWnd);

  HWND m_hWnd = nullptr;

 private:
  bool RegisterWindowClass();
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  WNDPROC m_OldWndProc;
  UINT m_nCloseCode = 0;
  // Messages of this window being handled right now (nested sends count), and the handle whose
  // final message waits for them to finish.
  int m_nDispatchDepth = 0;
  HWND m_hWndFinal = nullptr;
  // ShowModal's result, written before OnFinalMessage so the loop never reads the object.
  UINT* m_pModalResult = nullptr;
};
