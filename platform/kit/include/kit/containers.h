// Controls that hold and place other controls.
#pragma once

#include <vector>

#include "kit/control.h"

// CContainerUI: owns its children and places each at its own float position (relative to the
// inner top-left corner), or over the whole inner area when it has none. Children are painted
// in order, so later ones lie on top. Main thread only.
class CContainerUI : public CControlUI {
 public:
  CContainerUI();
  ~CContainerUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;

  // Takes ownership of pControl.
  bool Add(CControlUI* pControl);
  // Removes and deletes the child.
  bool Remove(CControlUI* pControl);
  int GetCount() const;
  CControlUI* GetItemAt(int iIndex) const;

  RECT GetInset() const;
  void SetInset(RECT rc);
  int GetChildPadding() const;
  void SetChildPadding(int nPadding);

  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue, CDuiString* pError) override;
  void DoPaint(QPainter& painter, const RECT& rcPaint) override;
  void SetManager(CPaintManagerUI* pManager, CControlUI* pParent) override;

  // Places the children inside the current rectangle.
  virtual void ArrangeChildren();

 protected:
  // The rectangle inside the inset.
  RECT InnerRect() const;

  std::vector<CControlUI*> m_items;
  RECT m_rcInset = {0, 0, 0, 0};
  int m_nChildPadding = 0;
};

// CVerticalLayoutUI: children top to bottom; a child with a fixed height keeps it, the others
// share what is left equally. Each child spans the width unless it has a fixed width.
class CVerticalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void ArrangeChildren() override;
};

// CHorizontalLayoutUI: children left to right; a child with a fixed width keeps it, the others
// share what is left equally. Each child spans the height unless it has a fixed height.
class CHorizontalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void ArrangeChildren() override;
};
