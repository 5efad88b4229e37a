// The controls' state and their skin attributes; their drawing is in painting.cpp and the
// containers' layout in layout.cpp.
#include <cwchar>

#include "kit/containers.h"
#include "kit/label.h"
#include "kit/paint_manager.h"
#include "skin_values.h"

namespace {

// Exact, case-sensitive match, so skin names must be spelled in lower case as they appear below.
// Both pointers must be non-null, because wcscmp reads through them.
bool Is(LPCTSTR a, LPCTSTR b) { return std::wcscmp(a, b) == 0; }

// Hands the target straight to the parser and asks for no repaint. On failure the error text names
// the attribute, the value and the accepted forms.
bool SetColor(LPCTSTR name, LPCTSTR value, DWORD* target, CDuiString* error) {
  if (kit::ParseColor(value, target)) return true;
  *error = kit::BadValue(name, value, L"#RRGGBB or #AARRGGBB");
  return false;
}

// Parses into a local first, so a refused value leaves the target as it was: "12" stores 12, while
// "-3" fails the range check and only fills in the error.
bool SetSize(LPCTSTR name, LPCTSTR value, int* target, CDuiString* error) {
  int n = 0;
  if (kit::ParseInt(value, &n) && n >= 0) {
    *target = n;
    return true;
  }
  *error = kit::BadValue(name, value, L"a whole number of pixels, 0 or more");
  return false;
}

bool SetRect(LPCTSTR name, LPCTSTR value, RECT* target, CDuiString* error) {
  int v[4] = {};
  if (kit::ParseIntList(value, 4, v, false)) {
    *target = RECT{v[0], v[1], v[2], v[3]};
    return true;
  }
  *error = kit::BadValue(name, value, L"l,t,r,b");
  return false;
}

bool SetBool(LPCTSTR name, LPCTSTR value, bool* target, CDuiString* error) {
  if (kit::ParseBool(value, target)) return true;
  *error = kit::BadValue(name, value, L"true or false");
  return false;
}

}  // namespace

// ---- CControlUI --------------------------------------------------------------------------------

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
  // By now the derived parts are destroyed and the object is only a CControlUI, so the manager can
  // compare this pointer but can no longer cast it to a button or label. A control that was never
  // attached has no manager to tell.
  if (m_pManager) m_pManager->ReapControl(this);
}

CDuiString CControlUI::GetName() const { return m_sName; }
void CControlUI::SetName(LPCTSTR pstrName) { m_sName = pstrName; }
LPCTSTR CControlUI::GetClass() const { return L"ControlUI"; }

// The result is an untyped pointer to the class that matched the name, so the caller must cast it
// to that class. Derived classes test their own name first and pass others down; an unknown name
// ends here as null.
LPVOID CControlUI::GetInterface(LPCTSTR pstrName) {
  return Is(pstrName, L"Control") ? this : nullptr;
}

RECT CControlUI::GetPos() const { return m_rcItem; }

void CControlUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // A reversed rectangle collapses to zero size at its left or top edge: left 10 and right 4
  // become 10 and 10, so GetWidth never goes negative.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  // Invalidate uses the current m_rcItem, so it runs once for the area being left and again after
  // the assignment for the area being entered.
  if (bNeedInvalidate) Invalidate();
  m_rcItem = rc;
  if (bNeedInvalidate) Invalidate();
}

int CControlUI::GetWidth() const { return m_rcItem.right - m_rcItem.left; }
int CControlUI::GetHeight() const { return m_rcItem.bottom - m_rcItem.top; }
int CControlUI::GetFixedWidth() const { return m_cxFixed; }
int CControlUI::GetFixedHeight() const { return m_cyFixed; }

void CControlUI::SetFixedWidth(int cx) {
  // Clamping comes before the comparison, so passing -5 to a control whose width is already 0
  // returns without a new layout.
  if (cx < 0) cx = 0;
  if (cx == m_cxFixed) return;
  m_cxFixed = cx;
  NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
  if (cy < 0) cy = 0;
  if (cy == m_cyFixed) return;
  m_cyFixed = cy;
  NeedParentUpdate();
}

RECT CControlUI::GetPadding() const { return m_rcPadding; }

void CControlUI::SetPadding(RECT rc) {
  m_rcPadding = rc;
  NeedParentUpdate();
}

bool CControlUI::HasFloatPos() const { return m_bFloat; }
RECT CControlUI::GetFloatPos() const { return m_rcFloat; }

void CControlUI::SetFloatPos(int x, int y, int cx, int cy) {
  m_bFloat = true;
  // This rectangle holds x, y, width and height, not four edges: 10,20,100,30 is stored with right
  // 100, not 110. Negative sizes become 0, while x and y are kept as given.
  m_rcFloat = RECT{x, y, cx < 0 ? 0 : cx, cy < 0 ? 0 : cy};
  NeedParentUpdate();
}

CDuiString CControlUI::GetText() const { return m_sText; }

void CControlUI::SetText(LPCTSTR pstrText) {
  if (m_sText == pstrText) return;
  m_sText = pstrText;
  Invalidate();
}

CDuiString CControlUI::GetToolTip() const { return m_sToolTip; }
void CControlUI::SetToolTip(LPCTSTR pstrText) { m_sToolTip = pstrText; }

DWORD CControlUI::GetBkColor() const { return m_dwBkColor; }

void CControlUI::SetBkColor(DWORD dwColor) {
  m_dwBkColor = dwColor;
  Invalidate();
}

CDuiString CControlUI::GetBkImage() const { return m_sBkImage; }

void CControlUI::SetBkImage(LPCTSTR pstrImage) {
  m_sBkImage = pstrImage;
  Invalidate();
}

DWORD CControlUI::GetBorderColor() const { return m_dwBorderColor; }

void CControlUI::SetBorderColor(DWORD dwColor) {
  m_dwBorderColor = dwColor;
  Invalidate();
}

int CControlUI::GetBorderSize() const { return m_nBorderSize; }

void CControlUI::SetBorderSize(int nSize) {
  m_nBorderSize = nSize < 0 ? 0 : nSize;
  Invalidate();
}

int CControlUI::GetBorderRound() const { return m_nBorderRound; }

void CControlUI::SetBorderRound(int nRadius) {
  m_nBorderRound = nRadius < 0 ? 0 : nRadius;
  Invalidate();
}

bool CControlUI::IsVisible() const { return m_bVisible; }

void CControlUI::SetVisible(bool bVisible) {
  if (m_bVisible == bVisible) return;
  m_bVisible = bVisible;
  // Must come before the parent update, which may move this control: the area it occupied until
  // now has to be repainted as well.
  Invalidate();
  NeedParentUpdate();
}

bool CControlUI::IsEnabled() const { return m_bEnabled; }

void CControlUI::SetEnabled(bool bEnable) {
  if (m_bEnabled == bEnable) return;
  m_bEnabled = bEnable;
  Invalidate();
}

// Does nothing before a manager is set, which lets the setters run while a skin is still being
// read.
void CControlUI::Invalidate() {
  if (m_pManager) m_pManager->Invalidate(m_rcItem);
}

CPaintManagerUI* CControlUI::GetManager() const { return m_pManager; }
CControlUI* CControlUI::GetParent() const { return m_pParent; }

void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent) {
  m_pManager = pManager;
  m_pParent = pParent;
}

void CControlUI::NeedParentUpdate() {
  // Before the tree belongs to a window there is nothing to lay out yet; AttachDialog does it.
  if (!m_pManager) return;
  // The cast gives null both for a control without a parent and for a parent that is not a
  // container, and both then go to the manager. With a container parent the layout runs at once,
  // inside the setter that was called.
  if (auto* parent = dynamic_cast<CContainerUI*>(m_pParent)) {
    parent->ArrangeChildren();
    // Repaints the whole parent, since the new layout may have moved this control's siblings too.
    parent->Invalidate();
  } else {
    m_pManager->NeedUpdate();
  }
}

// Last step of the attribute chain. A button tries its own names, then the label's, then these, so
// "width" on a button passes through two classes before it matches. Only this level reports an
// unknown name, so a derived class must forward what it does not recognise.
bool CControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue, CDuiString* pError) {
  // Gives the helpers somewhere to write when the caller passed no error string, so they need no
  // null check of their own.
  CDuiString ignored;
  CDuiString* error = pError ? pError : &ignored;
  if (Is(pstrName, L"name")) {
    SetName(pstrValue);
  } else if (Is(pstrName, L"width")) {
    int cx = 0;
    if (!SetSize(pstrName, pstrValue, &cx, error)) return false;
    SetFixedWidth(cx);
  } else if (Is(pstrName, L"height")) {
    int cy = 0;
    if (!SetSize(pstrName, pstrValue, &cy, error)) return false;
    SetFixedHeight(cy);
  } else if (Is(pstrName, L"pos")) {
    int v[4] = {};
    // Only width and height are checked for negatives here: "10,10,-1,24" is refused, and the
    // control keeps its earlier position because SetFloatPos is not reached.
    if (!kit::ParseIntList(pstrValue, 4, v, true) || v[2] < 0 || v[3] < 0) {
      *error = kit::BadValue(pstrName, pstrValue, L"x,y,w,h with w and h 0 or more");
      return false;
    }
    SetFloatPos(v[0], v[1], v[2], v[3]);
  } else if (Is(pstrName, L"padding")) {
    RECT rc{};
    if (!SetRect(pstrName, pstrValue, &rc, error)) return false;
    SetPadding(rc);
  } else if (Is(pstrName, L"bkcolor")) {
    // Writes the member directly, without the repaint that SetBkColor asks for, so the colour
    // appears the next time the control is painted.
    return SetColor(pstrName, pstrValue, &m_dwBkColor, error);
  } else if (Is(pstrName, L"bkimage")) {
    SetBkImage(pstrValue);
  } else if (Is(pstrName, L"bordercolor")) {
    return SetColor(pstrName, pstrValue, &m_dwBorderColor, error);
  } else if (Is(pstrName, L"bordersize")) {
    // Stricter than SetBorderSize: a negative number in a skin is an error here, while the setter
    // turns it into 0.
    return SetSize(pstrName, pstrValue, &m_nBorderSize, error);
  } else if (Is(pstrName, L"borderround")) {
    return SetSize(pstrName, pstrValue, &m_nBorderRound, error);
  } else if (Is(pstrName, L"visible")) {
    bool visible = true;
    // The value goes through SetVisible rather than into the member, so an attached control is
    // also repainted and its parent laid out again.
    if (!SetBool(pstrName, pstrValue, &visible, error)) return false;
    SetVisible(visible);
  } else if (Is(pstrName, L"tooltip")) {
    SetToolTip(pstrValue);
  } else {
    *error = kit::UnknownAttribute(pstrName);
    return false;
  }
  return true;
}

// ---- CLabelUI ----------------------------------------------------------------------------------

CLabelUI::CLabelUI() = default;

LPCTSTR CLabelUI::GetClass() const { return L"LabelUI"; }

LPVOID CLabelUI::GetInterface(LPCTSTR pstrName) {
  return Is(pstrName, L"Label") ? this : CControlUI::GetInterface(pstrName);
}

int CLabelUI::GetFont() const { return m_iFont; }

void CLabelUI::SetFont(int id) {
  m_iFont = id;
  Invalidate();
}

DWORD CLabelUI::GetTextColor() const { return m_dwTextColor; }

void CLabelUI::SetTextColor(DWORD dwColor) {
  m_dwTextColor = dwColor;
  Invalidate();
}

TextAlign CLabelUI::GetTextAlign() const { return m_align; }

void CLabelUI::SetTextAlign(TextAlign align) {
  m_align = align;
  Invalidate();
}

TextVAlign CLabelUI::GetTextVAlign() const { return m_valign; }

void CLabelUI::SetTextVAlign(TextVAlign align) {
  m_valign = align;
  Invalidate();
}

RECT CLabelUI::GetTextPadding() const { return m_rcTextPadding; }

void CLabelUI::SetTextPadding(RECT rc) {
  // Changes only where the text is drawn inside the control, so a repaint is enough and the parent
  // is not laid out again.
  m_rcTextPadding = rc;
  Invalidate();
}

bool CLabelUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue, CDuiString* pError) {
  CDuiString ignored;
  CDuiString* error = pError ? pError : &ignored;
  if (Is(pstrName, L"text")) {
    SetText(pstrValue);
  } else if (Is(pstrName, L"font")) {
    // A negative font id is refused here, while SetFont stores whatever it is given. Neither
    // checks that the font exists.
    return SetSize(pstrName, pstrValue, &m_iFont, error);
  } else if (Is(pstrName, L"textcolor")) {
    return SetColor(pstrName, pstrValue, &m_dwTextColor, error);
  } else if (Is(pstrName, L"textpadding")) {
    return SetRect(pstrName, pstrValue, &m_rcTextPadding, error);
  } else if (Is(pstrName, L"align")) {
    // The copy makes == compare characters; between two plain LPCTSTR values it would compare
    // addresses. The match is case-sensitive, and an unknown word leaves the alignment unchanged.
    const CDuiString v(pstrValue);
    if (v == L"left") {
      m_align = TextAlign::kLeft;
    } else if (v == L"center") {
      m_align = TextAlign::kCenter;
    } else if (v == L"right") {
      m_align = TextAlign::kRight;
    } else {
      *error = kit::BadValue(pstrName, pstrValue, L"left, center or right");
      return false;
    }
  } else if (Is(pstrName, L"valign")) {
    const CDuiString v(pstrValue);
    if (v == L"top") {
      m_valign = TextVAlign::kTop;
    } else if (v == L"center") {
      m_valign = TextVAlign::kCenter;
    } else if (v == L"bottom") {
      m_valign = TextVAlign::kBottom;
    } else {
      *error = kit::BadValue(pstrName, pstrValue, L"top, center or bottom");
      return false;
    }
  } else {
    return CControlUI::SetAttribute(pstrName, pstrValue, error);
  }
  return true;
}

// ---- CButtonUI ---------------------------------------------------------------------------------

CButtonUI::CButtonUI() { m_align = TextAlign::kCenter; }

LPCTSTR CButtonUI::GetClass() const { return L"ButtonUI"; }

LPVOID CButtonUI::GetInterface(LPCTSTR pstrName) {
  return Is(pstrName, L"Button") ? this : CLabelUI::GetInterface(pstrName);
}

bool CButtonUI::IsHot() const { return m_bHot; }
bool CButtonUI::IsPushed() const { return m_bPushed; }

void CButtonUI::SetHot(bool bHot) {
  // The paint manager sets the hot state on every press, even on a button that is already hot;
  // this test keeps that from causing another repaint.
  if (m_bHot == bHot) return;
  m_bHot = bHot;
  Invalidate();
}

void CButtonUI::SetPushed(bool bPushed) {
  if (m_bPushed == bPushed) return;
  m_bPushed = bPushed;
  Invalidate();
}

// Clears both flags before the base class repaints, so the button does not come back hot or pushed
// when it is enabled again. The manager's own pushed pointer is left alone; its OnButtonUp checks
// IsEnabled, so disabling a held button cancels the click.
void CButtonUI::SetEnabled(bool bEnable) {
  if (!bEnable) {
    m_bHot = false;
    m_bPushed = false;
  }
  CLabelUI::SetEnabled(bEnable);
}

// Same order as SetEnabled: a button hidden under the pointer reappears in its normal state, and
// one hidden while held sends no click.
void CButtonUI::SetVisible(bool bVisible) {
  if (!bVisible) {
    m_bHot = false;
    m_bPushed = false;
  }
  CLabelUI::SetVisible(bVisible);
}

bool CButtonUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue, CDuiString* pError) {
  CDuiString ignored;
  CDuiString* error = pError ? pError : &ignored;
  if (Is(pstrName, L"normalimage")) {
    m_sNormalImage = pstrValue;
  } else if (Is(pstrName, L"hotimage")) {
    m_sHotImage = pstrValue;
  } else if (Is(pstrName, L"pushedimage")) {
    m_sPushedImage = pstrValue;
  } else if (Is(pstrName, L"disabledimage")) {
    m_sDisabledImage = pstrValue;
  } else if (Is(pstrName, L"hotbkcolor")) {
    return SetColor(pstrName, pstrValue, &m_dwHotBkColor, error);
  } else if (Is(pstrName, L"pushedbkcolor")) {
    return SetColor(pstrName, pstrValue, &m_dwPushedBkColor, error);
  } else if (Is(pstrName, L"disabledbkcolor")) {
    return SetColor(pstrName, pstrValue, &m_dwDisabledBkColor, error);
  } else if (Is(pstrName, L"hottextcolor")) {
    return SetColor(pstrName, pstrValue, &m_dwHotTextColor, error);
  } else if (Is(pstrName, L"pushedtextcolor")) {
    return SetColor(pstrName, pstrValue, &m_dwPushedTextColor, error);
  } else if (Is(pstrName, L"disabledtextcolor")) {
    return SetColor(pstrName, pstrValue, &m_dwDisabledTextColor, error);
  } else if (Is(pstrName, L"icon")) {
    m_sIcon = pstrValue;
  } else if (Is(pstrName, L"iconsize")) {
    int v[2] = {};
    if (!kit::ParseIntList(pstrValue, 2, v, false)) {
      *error = kit::BadValue(pstrName, pstrValue, L"w,h");
      return false;
    }
    // Reached only when the list was read, so a bad value keeps the earlier icon size; "16,24"
    // gives width 16 and height 24.
    m_szIcon = SIZE{v[0], v[1]};
  } else if (Is(pstrName, L"enabled")) {
    bool enabled = true;
    if (!SetBool(pstrName, pstrValue, &enabled, error)) return false;
    // Uses the setter so that hot and pushed are cleared too. The name is known only at this
    // level: a plain label passes "enabled" down to CControlUI, which reports it as unknown.
    SetEnabled(enabled);
  } else {
    return CLabelUI::SetAttribute(pstrName, pstrValue, error);
  }
  return true;
}
