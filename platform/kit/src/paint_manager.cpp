// The paint manager's core: its life, the control tree and the skin's window attributes and fonts.
#include "kit/paint_manager.h"

#include <QTimer>

#include "paint_manager_internal.h"

using namespace kit::detail;

namespace {

constexpr int kToolTipDelayMs = 500;

// Depth first, with a parent tested before its children: when two controls bear the same name, the
// one that comes first in the tree is returned.
CControlUI* FindByName(CControlUI* control, LPCTSTR name) {
  if (!control) return nullptr;
  if (control->GetName() == name) return control;
  if (auto* container = dynamic_cast<CContainerUI*>(control)) {
    for (int i = 0; i < container->GetCount(); ++i)
      if (CControlUI* hit = FindByName(container->GetItemAt(i), name)) return hit;
  }
  return nullptr;
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() : m_toolTipTimer(std::make_unique<QTimer>()) {
  m_toolTipTimer->setSingleShot(true);
  m_toolTipTimer->setInterval(kToolTipDelayMs);
  // The lambda holds a bare this. That works because the timer is owned by this object and its
  // connection ends when the timer is destroyed.
  QObject::connect(m_toolTipTimer.get(), &QTimer::timeout, [this] { ShowToolTip(); });
}

CPaintManagerUI::~CPaintManagerUI() {
  HideToolTip();
  CControlUI* root = m_pRoot;
  // Cleared before the delete, so a lookup made while the controls are being destroyed finds no
  // tree instead of a half-deleted one.
  m_pRoot = nullptr;
  delete root;
}

// ---- the tree ----------------------------------------------------------------------------------

void CPaintManagerUI::Init(HWND hWnd) {
  HideToolTip();
  CControlUI* root = m_pRoot;
  m_pRoot = nullptr;
  delete root;
  m_hWndPaint = hWnd;
  // These point into the tree just deleted and must not outlive it.
  m_pHot = m_pPushed = m_pToolTip = nullptr;
  m_bUpdateNeeded = false;
  m_szInit = m_szMin = SIZE{0, 0};
  m_nCaption = m_nSizeBox = 0;
  m_dwBkColor = 0;
  m_fonts.clear();
  m_warnings.clear();
  m_reportedImages.clear();
}

HWND CPaintManagerUI::GetPaintWindow() const { return m_hWndPaint; }

// Takes ownership of pRoot and deletes the tree attached before, so pRoot must not be the current
// root or part of its tree. On null the old tree stays and false is returned.
bool CPaintManagerUI::AttachDialog(CControlUI* pRoot) {
  if (!pRoot) return false;
  CControlUI* old = m_pRoot;
  m_pRoot = nullptr;
  delete old;
  m_pRoot = pRoot;
  m_pRoot->SetManager(this, nullptr);
  // Without a window there is no client area to measure, so the skin's initial size stands in for
  // it.
  if (m_hWndPaint)
    RelayoutRoot();
  else
    m_pRoot->SetPos(RECT{0, 0, m_szInit.cx, m_szInit.cy}, false);
  return true;
}

CControlUI* CPaintManagerUI::GetRoot() const { return m_pRoot; }

CControlUI* CPaintManagerUI::FindControl(LPCTSTR pstrName) const {
  // Controls without a name have an empty one; refusing an empty search keeps it from matching the
  // first of them.
  if (!pstrName || !*pstrName) return nullptr;
  return FindByName(m_pRoot, pstrName);
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
  return FindAt(m_pRoot, pt, [](CControlUI*) { return true; });
}

CControlUI* CPaintManagerUI::FindButton(POINT pt) const {
  // A control that fails the test does not hide what lies under it: with a label over a button,
  // FindAt passes over the label and returns the button.
  return FindAt(m_pRoot, pt, [](CControlUI* c) { return AsButton(c) != nullptr; });
}

CControlUI* CPaintManagerUI::GetHotControl() const { return m_pHot; }
CControlUI* CPaintManagerUI::GetPushedControl() const { return m_pPushed; }

// No layout happens here. The flag stands until RelayoutRoot clears it, so several changes can
// share one layout.
void CPaintManagerUI::NeedUpdate() {
  m_bUpdateNeeded = true;
  if (m_hWndPaint) InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

void CPaintManagerUI::Invalidate(const RECT& rc) {
  if (m_hWndPaint && rc.right > rc.left && rc.bottom > rc.top)
    InvalidateRect(m_hWndPaint, &rc, FALSE);
}

// Drops the manager's hot, pushed and tooltip references to a control, which would dangle once it
// is deleted. A pushed control also gives up the mouse capture.
void CPaintManagerUI::ReapControl(CControlUI* pControl) {
  if (m_pHot == pControl) m_pHot = nullptr;
  if (m_pPushed == pControl) {
    m_pPushed = nullptr;
    if (m_hWndPaint) ReleaseCapture();
  }
  if (m_pToolTip == pControl) HideToolTip();
}

void CPaintManagerUI::RelayoutRoot() {
  m_bUpdateNeeded = false;
  if (!m_pRoot || !m_hWndPaint) return;
  RECT client{};
  GetClientRect(m_hWndPaint, &client);
  m_pRoot->SetPos(client, false);
  InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

// ---- window attributes and fonts ---------------------------------------------------------------

SIZE CPaintManagerUI::GetInitSize() const { return m_szInit; }
void CPaintManagerUI::SetInitSize(int cx, int cy) { m_szInit = SIZE{cx, cy}; }
int CPaintManagerUI::GetCaptionHeight() const { return m_nCaption; }
void CPaintManagerUI::SetCaptionHeight(int cy) { m_nCaption = cy; }
int CPaintManagerUI::GetSizeBox() const { return m_nSizeBox; }
void CPaintManagerUI::SetSizeBox(int n) { m_nSizeBox = n; }
SIZE CPaintManagerUI::GetMinInfo() const { return m_szMin; }
void CPaintManagerUI::SetMinInfo(int cx, int cy) { m_szMin = SIZE{cx, cy}; }
DWORD CPaintManagerUI::GetBkColor() const { return m_dwBkColor; }
void CPaintManagerUI::SetBkColor(DWORD dwColor) { m_dwBkColor = dwColor; }

void CPaintManagerUI::AddFont(int id, const TFontInfo& font) { m_fonts[id] = font; }
bool CPaintManagerUI::HasFont(int id) const { return m_fonts.count(id) != 0; }

// An unknown id falls back to font 0, and without that to a default TFontInfo, so callers need no
// check of their own.
TFontInfo CPaintManagerUI::GetFontInfo(int id) const {
  auto it = m_fonts.find(id);
  if (it != m_fonts.end()) return it->second;
  it = m_fonts.find(0);
  return it != m_fonts.end() ? it->second : TFontInfo{};
}
