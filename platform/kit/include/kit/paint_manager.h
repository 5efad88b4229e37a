// The part of a skinned window that owns its controls, draws them and turns mouse messages into
// control states and notifications.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "kit/control.h"
#include "kit/dui_string.h"
#include "kit/notify.h"

class QTimer;

// A font of a skin: `<Font id="1" family="..." size="14" bold="true"/>`; size in pixels.
struct TFontInfo {
  CDuiString sFontName;
  int iSize = 12;
  bool bBold = false;
};

// CPaintManagerUI: one per skinned window. Owns the control tree (the root given to
// AttachDialog), the skin's window attributes and fonts; lays the tree out when the window is
// resized, paints it on WM_PAINT, tracks the hot and pushed button from the mouse, shows
// tooltips and sends notifications to the registered INotifyUI objects (not owned). The static
// part (instance, resource path, last skin error) is process-wide. Main thread only.
class CPaintManagerUI {
 public:
  CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;
  ~CPaintManagerUI();

  // The module whose files the windows use; GetInstancePath is its folder, ending in '/'.
  static void SetInstance(HINSTANCE hInst);
  static HINSTANCE GetInstance();
  static CDuiString GetInstancePath();
  // The folder skin files are read from; a missing trailing '/' is added.
  static void SetResourcePath(LPCTSTR pStrPath);
  static CDuiString GetResourcePath();
  // "<file>:<line>: <what is wrong>" of the last skin that failed to load; empty once a skin
  // loaded fine.
  static CDuiString GetLastSkinError();
  static void SetLastSkinError(const CDuiString& error);

  // Starts serving a window (forgets any earlier tree). hWnd may be null for a tree that is only
  // laid out, as in tests.
  void Init(HWND hWnd);
  HWND GetPaintWindow() const;

  // Takes ownership of the root and places it over the client area.
  bool AttachDialog(CControlUI* pRoot);
  CControlUI* GetRoot() const;
  // The first control of that name in document order, or null.
  CControlUI* FindControl(LPCTSTR pstrName) const;
  // The topmost visible control at a client point, or null.
  CControlUI* FindControl(POINT pt) const;
  // The topmost visible button at a client point, or null.
  CControlUI* FindButton(POINT pt) const;
  CControlUI* GetHotControl() const;
  CControlUI* GetPushedControl() const;

  // Window attributes of the skin.
  SIZE GetInitSize() const;
  void SetInitSize(int cx, int cy);
  int GetCaptionHeight() const;
  void SetCaptionHeight(int cy);
  int GetSizeBox() const;
  void SetSizeBox(int n);
  SIZE GetMinInfo() const;
  void SetMinInfo(int cx, int cy);
  // A window whose exact place on the screen is its job (a bar that hides at the screen's
  // edge): the window manager must not adjust where it is put.
  bool GetExactPlacement() const { return m_bExactPlacement; }
  void SetExactPlacement(bool exact) { m_bExactPlacement = exact; }
  DWORD GetBkColor() const;
  void SetBkColor(DWORD dwColor);

  // Fonts by id; an id the skin did not define gives the default font.
  void AddFont(int id, const TFontInfo& font);
  bool HasFont(int id) const;
  TFontInfo GetFontInfo(int id) const;

  // Images are files named relative to this folder (the skin file's folder).
  void SetImageFolder(const CDuiString& folder);
  CDuiString GetImageFolder() const;
  // Loads an image into the process-wide cache. Returns false, with the reason in *pError, when
  // it cannot be read; such an image draws as nothing.
  bool PreloadImage(const CDuiString& name, CDuiString* pError);
  // Draws an image stretched over rc; a missing image is reported once per window and skipped.
  void DrawImage(QPainter& painter, const CDuiString& name, const RECT& rc);
  // The image's own size in logical pixels ({0, 0} when it cannot be read).
  SIZE GetImageSize(const CDuiString& name);
  // What the skin loader reported without failing (missing images), oldest first.
  const std::vector<CDuiString>& GetSkinWarnings() const;
  void AddSkinWarning(const CDuiString& warning);

  bool AddNotifier(INotifyUI* pNotifier);
  bool RemoveNotifier(INotifyUI* pNotifier);
  bool AddMessageFilter(IMessageFilterUI* pFilter);
  bool RemoveMessageFilter(IMessageFilterUI* pFilter);
  // Delivers a notification to every notifier, stopping if the window is destroyed meanwhile.
  void SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam = 0, LPARAM lParam = 0);

  // The kit's handling of a window message. Returns true when it answered the message (lRes).
  bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

  // A control's size or visibility changed: lay the tree out again.
  void NeedUpdate();
  void Invalidate(const RECT& rc);
  // A control is leaving the tree: forget it as hot, pushed or tooltip control.
  void ReapControl(CControlUI* pControl);

 private:
  void Paint();
  void RelayoutRoot();
  void OnMouseMove(POINT pt);
  void OnMouseLeave();
  void OnButtonDown(POINT pt);
  bool OnButtonUp(POINT pt);  // false when the window was destroyed by the notification
  void UpdateToolTip(POINT pt);
  void ShowToolTip();
  void HideToolTip();
  CDuiString ImagePath(const CDuiString& name) const;

  HWND m_hWndPaint = nullptr;
  // The tooltip's delay runs on a Qt timer: WM_TIMER belongs to the window's own code, which
  // may treat every one as its own.
  std::unique_ptr<QTimer> m_toolTipTimer;
  CControlUI* m_pRoot = nullptr;
  CControlUI* m_pHot = nullptr;
  CControlUI* m_pPushed = nullptr;
  CControlUI* m_pToolTip = nullptr;
  bool m_bToolTipShown = false;
  bool m_bUpdateNeeded = false;
  POINT m_ptLastMouse = {0, 0};
  SIZE m_szInit = {0, 0};
  SIZE m_szMin = {0, 0};
  bool m_bExactPlacement = false;
  int m_nCaption = 0;
  int m_nSizeBox = 0;
  DWORD m_dwBkColor = 0;
  std::map<int, TFontInfo> m_fonts;
  CDuiString m_sImageFolder;
  std::vector<CDuiString> m_warnings;
  std::vector<CDuiString> m_reportedImages;
  std::vector<INotifyUI*> m_notifiers;
  std::vector<IMessageFilterUI*> m_filters;
};
