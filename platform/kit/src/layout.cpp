// Containers: ownership of children and the arithmetic that places them.
#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "kit/containers.h"
#include "kit/paint_manager.h"
#include "skin_values.h"

namespace {

bool Is(LPCTSTR a, LPCTSTR b) { return std::wcscmp(a, b) == 0; }

// One axis of a linear layout: "main" runs along the layout, "cross" across it.
struct Axis {
  bool vertical;
  // Pointers to members of RECT: inner.*a.mainStart reads top for kVertical and left for
  // kHorizontal, so one routine serves both directions.
  LONG RECT::*mainStart;
  LONG RECT::*mainEnd;
  LONG RECT::*crossStart;
  LONG RECT::*crossEnd;
};

constexpr Axis kVertical{true, &RECT::top, &RECT::bottom, &RECT::left, &RECT::right};
constexpr Axis kHorizontal{false, &RECT::left, &RECT::right, &RECT::top, &RECT::bottom};

// ArrangeLinear takes a result of 0 or less as "no fixed size" and gives the control a share of
// the free space.
int FixedMain(const CControlUI* c, const Axis& a) {
  return a.vertical ? c->GetFixedHeight() : c->GetFixedWidth();
}

int FixedCross(const CControlUI* c, const Axis& a) {
  return a.vertical ? c->GetFixedWidth() : c->GetFixedHeight();
}

// Far out of sight but clear of overflow when nested containers add their insets to it.
LONG Clamp(int64_t v) {
  // A LONG reaches 2147483647, so a clamped edge still leaves more than 1.1 billion for insets and
  // paddings added further down the tree.
  constexpr int64_t kLimit = 1000000000;
  return static_cast<LONG>(std::clamp<int64_t>(v, -kLimit, kLimit));
}

// Children with a fixed size along the axis keep it; the others share the rest equally, the last
// of them taking the pixels that do not divide evenly, so the children always end at the edge.
void ArrangeLinear(const std::vector<CControlUI*>& items, RECT inner, int childPadding,
                   const Axis& a) {
  std::vector<CControlUI*> visible;
  // Hidden children take no space and no childPadding, and their rectangles stay as they are.
  for (CControlUI* c : items)
    if (c->IsVisible()) visible.push_back(c);
  // Needed before the subtraction below: size() is unsigned, so 0 - 1 would wrap round.
  if (visible.empty()) return;

  // Sums of many sizes are kept in 64 bits; what is handed out fits the rectangle again.
  int64_t rest = int64_t{inner.*a.mainEnd} - inner.*a.mainStart;
  rest -= int64_t{childPadding} * static_cast<int64_t>(visible.size() - 1);
  int flexible = 0;
  // First pass: find what is left for the flexible children. With inner running from 0 to 101,
  // childPadding 5 and three unpadded children, the first fixed at 20, rest is 101 - 10 - 20 = 71,
  // share 35 and lastShare 36.
  for (CControlUI* c : visible) {
    const RECT pad = c->GetPadding();
    rest -= int64_t{pad.*a.mainStart} + pad.*a.mainEnd;
    if (FixedMain(c, a) > 0)
      rest -= FixedMain(c, a);
    else
      ++flexible;
  }
  // When fixed sizes and paddings need more than there is, flexible children get length 0 instead
  // of a negative one.
  rest = std::max<int64_t>(rest, 0);
  const int share = flexible > 0 ? static_cast<int>(rest / flexible) : 0;
  const int lastShare = flexible > 0 ? static_cast<int>(rest - int64_t{share} * (flexible - 1)) : 0;

  int64_t position = inner.*a.mainStart;
  int flexibleSeen = 0;
  // Second pass: in the example above the children run from 0 to 20, 25 to 60 and 65 to 101.
  for (CControlUI* c : visible) {
    const RECT pad = c->GetPadding();
    int length = FixedMain(c, a);
    // The counter moves only for flexible children, so it equals flexible at the last of them,
    // even if fixed ones follow.
    if (length <= 0) length = ++flexibleSeen == flexible ? lastShare : share;
    RECT rc{};
    position += pad.*a.mainStart;
    rc.*a.mainStart = Clamp(position);
    rc.*a.mainEnd = Clamp(position + length);
    position += int64_t{length} + pad.*a.mainEnd + childPadding;
    rc.*a.crossStart = inner.*a.crossStart + pad.*a.crossStart;
    const int cross = FixedCross(c, a);
    rc.*a.crossEnd = cross > 0 ? rc.*a.crossStart + cross : inner.*a.crossEnd - pad.*a.crossEnd;
    // For a nested container this call arranges its own children in turn, so the whole subtree is
    // placed.
    c->SetPos(rc, false);
  }
}

}  // namespace

// ---- CContainerUI ------------------------------------------------------------------------------

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() {
  for (CControlUI* c : m_items) delete c;
}

LPCTSTR CContainerUI::GetClass() const { return L"ContainerUI"; }

LPVOID CContainerUI::GetInterface(LPCTSTR pstrName) {
  return Is(pstrName, L"Container") ? this : CControlUI::GetInterface(pstrName);
}

// Takes ownership when it returns true. While there is no manager nothing is arranged; SetPos does
// that once the tree is attached.
bool CContainerUI::Add(CControlUI* pControl) {
  if (!pControl) return false;
  m_items.push_back(pControl);
  pControl->SetManager(m_pManager, this);
  if (m_pManager) {
    ArrangeChildren();
    Invalidate();
  }
  return true;
}

bool CContainerUI::Remove(CControlUI* pControl) {
  auto it = std::find(m_items.begin(), m_items.end(), pControl);
  if (it == m_items.end()) return false;
  // Taken off the list before the delete, so m_items holds no dangling pointer while the control
  // is destroyed. After a true result the caller's pointer is dead.
  m_items.erase(it);
  delete pControl;
  if (m_pManager) {
    ArrangeChildren();
    Invalidate();
  }
  return true;
}

int CContainerUI::GetCount() const { return static_cast<int>(m_items.size()); }

CControlUI* CContainerUI::GetItemAt(int iIndex) const {
  if (iIndex < 0 || iIndex >= GetCount()) return nullptr;
  return m_items[static_cast<size_t>(iIndex)];
}

RECT CContainerUI::GetInset() const { return m_rcInset; }

void CContainerUI::SetInset(RECT rc) {
  m_rcInset = rc;
  ArrangeChildren();
  Invalidate();
}

int CContainerUI::GetChildPadding() const { return m_nChildPadding; }

void CContainerUI::SetChildPadding(int nPadding) {
  m_nChildPadding = std::max(nPadding, 0);
  ArrangeChildren();
  Invalidate();
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // ArrangeChildren works from m_rcItem through InnerRect, so the base class has to take the new
  // rectangle first.
  CControlUI::SetPos(rc, bNeedInvalidate);
  ArrangeChildren();
}

void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent) {
  CControlUI::SetManager(pManager, pParent);
  for (CControlUI* c : m_items) c->SetManager(pManager, this);
}

RECT CContainerUI::InnerRect() const {
  RECT rc = m_rcItem;
  rc.left += m_rcInset.left;
  rc.top += m_rcInset.top;
  rc.right -= m_rcInset.right;
  rc.bottom -= m_rcInset.bottom;
  // Insets wider than the control leave an empty rectangle, not an inverted one: width 10 with
  // insets 8 and 8 gives left 8 and right 2, and right is raised to 8.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

void CContainerUI::ArrangeChildren() {
  const RECT inner = InnerRect();
  for (CControlUI* c : m_items) {
    if (!c->IsVisible()) continue;
    RECT rc{};
    if (c->HasFloatPos()) {
      // The right and bottom fields hold a width and a height here. With inner starting at 5,5, a
      // float position of 10,20,100,30 gives the rectangle 15,25,115,55; padding and fixed sizes
      // are not consulted.
      const RECT f = c->GetFloatPos();
      rc = RECT{inner.left + f.left, inner.top + f.top, inner.left + f.left + f.right,
                inner.top + f.top + f.bottom};
    } else {
      // Children without a float position share the same area and may overlap; the later one in
      // m_items is painted on top.
      const RECT pad = c->GetPadding();
      rc = RECT{inner.left + pad.left, inner.top + pad.top, inner.right - pad.right,
                inner.bottom - pad.bottom};
      if (c->GetFixedWidth() > 0) rc.right = rc.left + c->GetFixedWidth();
      if (c->GetFixedHeight() > 0) rc.bottom = rc.top + c->GetFixedHeight();
    }
    c->SetPos(rc, false);
  }
}

bool CContainerUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue, CDuiString* pError) {
  CDuiString ignored;
  CDuiString* error = pError ? pError : &ignored;
  if (Is(pstrName, L"inset")) {
    int v[4] = {};
    if (!kit::ParseIntList(pstrValue, 4, v, false)) {
      *error = kit::BadValue(pstrName, pstrValue, L"l,t,r,b");
      return false;
    }
    SetInset(RECT{v[0], v[1], v[2], v[3]});
    return true;
  }
  if (Is(pstrName, L"childpadding")) {
    int n = 0;
    if (!kit::ParseInt(pstrValue, &n) || n < 0) {
      *error = kit::BadValue(pstrName, pstrValue, L"a whole number of pixels, 0 or more");
      return false;
    }
    SetChildPadding(n);
    return true;
  }
  return CControlUI::SetAttribute(pstrName, pstrValue, error);
}

// ---- CVerticalLayoutUI, CHorizontalLayoutUI ----------------------------------------------------

LPCTSTR CVerticalLayoutUI::GetClass() const { return L"VerticalLayoutUI"; }

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR pstrName) {
  return Is(pstrName, L"VerticalLayout") ? this : CContainerUI::GetInterface(pstrName);
}

// ArrangeLinear does not read float positions, which is why SkinParser::Build refuses 'pos' on a
// child of either layout.
void CVerticalLayoutUI::ArrangeChildren() {
  ArrangeLinear(m_items, InnerRect(), m_nChildPadding, kVertical);
}

LPCTSTR CHorizontalLayoutUI::GetClass() const { return L"HorizontalLayoutUI"; }

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR pstrName) {
  return Is(pstrName, L"HorizontalLayout") ? this : CContainerUI::GetInterface(pstrName);
}

void CHorizontalLayoutUI::ArrangeChildren() {
  ArrangeLinear(m_items, InnerRect(), m_nChildPadding, kHorizontal);
}
