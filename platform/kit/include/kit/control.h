// The base of every element of a skin.
#pragma once

#include <windows.h>

#include "kit/dui_string.h"

class QPainter;
class CPaintManagerUI;
class CContainerUI;

// CControlUI: a rectangle of a skinned window with a name, a background, a border and a text.
// Positions are client coordinates of the window (Qt logical pixels). A control belongs to the
// container that holds it (the root belongs to the paint manager); GetManager and GetParent are
// non-owning. Main thread only.
class CControlUI {
 public:
  CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;
  virtual ~CControlUI();

  CDuiString GetName() const;
  void SetName(LPCTSTR pstrName);
  // The kit's class name, e.g. L"ButtonUI".
  virtual LPCTSTR GetClass() const;
  // `this` as the type named by the skin element (L"Control", L"Label", ...), or null.
  virtual LPVOID GetInterface(LPCTSTR pstrName);

  RECT GetPos() const;
  // Places the control; containers lay their children out inside the new rectangle.
  virtual void SetPos(RECT rc, bool bNeedInvalidate = true);
  int GetWidth() const;
  int GetHeight() const;
  // The size the control keeps along a layout; 0 means it shares what is left.
  int GetFixedWidth() const;
  int GetFixedHeight() const;
  void SetFixedWidth(int cx);
  void SetFixedHeight(int cy);
  // Space kept free around the control inside a layout.
  RECT GetPadding() const;
  void SetPadding(RECT rc);
  // Place inside a `Container`: x, y relative to its inner top-left corner, with a width and
  // height. Controls without one fill the container.
  bool HasFloatPos() const;
  RECT GetFloatPos() const;  // left, top, width, height
  void SetFloatPos(int x, int y, int cx, int cy);

  CDuiString GetText() const;
  void SetText(LPCTSTR pstrText);
  CDuiString GetToolTip() const;
  void SetToolTip(LPCTSTR pstrText);

  DWORD GetBkColor() const;  // 0xAARRGGBB; 0 draws nothing
  void SetBkColor(DWORD dwColor);
  CDuiString GetBkImage() const;
  void SetBkImage(LPCTSTR pstrImage);
  DWORD GetBorderColor() const;
  void SetBorderColor(DWORD dwColor);
  int GetBorderSize() const;
  void SetBorderSize(int nSize);
  int GetBorderRound() const;
  void SetBorderRound(int nRadius);

  bool IsVisible() const;
  virtual void SetVisible(bool bVisible = true);
  bool IsEnabled() const;
  virtual void SetEnabled(bool bEnable = true);

  void Invalidate();
  CPaintManagerUI* GetManager() const;
  CControlUI* GetParent() const;

  // Applies one skin attribute. Returns false, with what is wrong in *pError, for an attribute
  // this kind of control does not have or a value it cannot take. Derived controls handle their
  // own names and pass the rest to their base.
  virtual bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue, CDuiString* pError);

  // Draws the control (and, for containers, its children) where it intersects rcPaint.
  virtual void DoPaint(QPainter& painter, const RECT& rcPaint);

  // Attaches the control (and its children) to a window's paint manager.
  virtual void SetManager(CPaintManagerUI* pManager, CControlUI* pParent);

 protected:
  // The parent's layout must be done again (a size, padding or visibility changed).
  void NeedParentUpdate();
  // Background colour, background image and border in rc, shared by every kind of control.
  void PaintBackground(QPainter& painter, DWORD dwBkColor) const;
  void PaintBorder(QPainter& painter) const;
  void PaintImage(QPainter& painter, const CDuiString& image, const RECT& rc) const;

  CPaintManagerUI* m_pManager = nullptr;
  CControlUI* m_pParent = nullptr;
  CDuiString m_sName;
  CDuiString m_sText;
  CDuiString m_sToolTip;
  CDuiString m_sBkImage;
  RECT m_rcItem = {0, 0, 0, 0};
  RECT m_rcPadding = {0, 0, 0, 0};
  RECT m_rcFloat = {0, 0, 0, 0};
  bool m_bFloat = false;
  int m_cxFixed = 0;
  int m_cyFixed = 0;
  DWORD m_dwBkColor = 0;
  DWORD m_dwBorderColor = 0;
  int m_nBorderSize = 0;
  int m_nBorderRound = 0;
  bool m_bVisible = true;
  bool m_bEnabled = true;
};
