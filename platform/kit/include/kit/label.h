// Text and clickable controls.
#pragma once

#include "kit/control.h"

// Horizontal and vertical placement of a label's text.
enum class TextAlign { kLeft, kCenter, kRight };
enum class TextVAlign { kTop, kCenter, kBottom };

// CLabelUI: a control that draws its text with one of the skin's fonts. Main thread only.
class CLabelUI : public CControlUI {
 public:
  CLabelUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;

  int GetFont() const;  // a Font id of the skin
  void SetFont(int id);
  DWORD GetTextColor() const;
  void SetTextColor(DWORD dwColor);
  TextAlign GetTextAlign() const;
  void SetTextAlign(TextAlign align);
  TextVAlign GetTextVAlign() const;
  void SetTextVAlign(TextVAlign align);
  RECT GetTextPadding() const;
  void SetTextPadding(RECT rc);

  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue, CDuiString* pError) override;
  void DoPaint(QPainter& painter, const RECT& rcPaint) override;

 protected:
  void PaintText(QPainter& painter, DWORD dwColor) const;

  int m_iFont = 0;
  DWORD m_dwTextColor = 0xFF000000;
  TextAlign m_align = TextAlign::kLeft;
  TextVAlign m_valign = TextVAlign::kCenter;
  RECT m_rcTextPadding = {0, 0, 0, 0};
};

// CButtonUI: a label that the user clicks. A press and a release of the left button on the same
// enabled, visible button make a "click" notification. Its look follows its state: disabled,
// pushed (pressed with the pointer over it), hot (pointer over it) or normal; each state has an
// image and colours, falling back to the next milder state's. Main thread only.
class CButtonUI : public CLabelUI {
 public:
  CButtonUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR pstrName) override;

  bool IsHot() const;
  bool IsPushed() const;

  void SetEnabled(bool bEnable = true) override;
  void SetVisible(bool bVisible = true) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue, CDuiString* pError) override;
  void DoPaint(QPainter& painter, const RECT& rcPaint) override;

 private:
  friend class CPaintManagerUI;  // drives the hot and pushed states from the mouse
  void SetHot(bool bHot);
  void SetPushed(bool bPushed);

  bool m_bHot = false;
  bool m_bPushed = false;
  CDuiString m_sNormalImage, m_sHotImage, m_sPushedImage, m_sDisabledImage;
  DWORD m_dwHotBkColor = 0, m_dwPushedBkColor = 0, m_dwDisabledBkColor = 0;
  DWORD m_dwHotTextColor = 0, m_dwPushedTextColor = 0, m_dwDisabledTextColor = 0;
  CDuiString m_sIcon;
  SIZE m_szIcon = {0, 0};
};
