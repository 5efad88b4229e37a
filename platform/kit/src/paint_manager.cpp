#include "kit/paint_manager.h"

#include <QPainter>
#include <QString>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <win32_qt.h>

#include <algorithm>
#include <cstdio>

#include "image_cache.h"
#include "kit/containers.h"
#include "kit/label.h"

namespace {

constexpr int kToolTipDelayMs = 500;

HINSTANCE g_hInstance = nullptr;
CDuiString g_resourcePath;
CDuiString g_lastSkinError;

bool PtIn(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

template <class Pred>
CControlUI* FindAt(CControlUI* control, POINT pt, const Pred& pred) {
  if (!control || !control->IsVisible() || !PtIn(control->GetPos(), pt)) return nullptr;
  if (auto* container = dynamic_cast<CContainerUI*>(control)) {
    // Later children lie on top, so they are asked first.
    for (int i = container->GetCount() - 1; i >= 0; --i)
      if (CControlUI* hit = FindAt(container->GetItemAt(i), pt, pred)) return hit;
  }
  return pred(control) ? control : nullptr;
}

CControlUI* FindByName(CControlUI* control, LPCTSTR name) {
  if (!control) return nullptr;
  if (control->GetName() == name) return control;
  if (auto* container = dynamic_cast<CContainerUI*>(control)) {
    for (int i = 0; i < container->GetCount(); ++i)
      if (CControlUI* hit = FindByName(container->GetItemAt(i), name)) return hit;
  }
  return nullptr;
}

CButtonUI* AsButton(CControlUI* control) { return dynamic_cast<CButtonUI*>(control); }

QString ToQString(const CDuiString& s) { return QString::fromStdWString(s.ToStdWString()); }

}  // namespace

CPaintManagerUI::CPaintManagerUI() : m_toolTipTimer(std::make_unique<QTimer>()) {
  m_toolTipTimer->setSingleShot(true);
  m_toolTipTimer->setInterval(kToolTipDelayMs);
  QObject::connect(m_toolTipTimer.get(), &QTimer::timeout, [this] { ShowToolTip(); });
}

CPaintManagerUI::~CPaintManagerUI() {
  HideToolTip();
  CControlUI* root = m_pRoot;
  m_pRoot = nullptr;
  delete root;
}

// ---- process-wide settings ---------------------------------------------------------------------

void CPaintManagerUI::SetInstance(HINSTANCE hInst) { g_hInstance = hInst; }
HINSTANCE CPaintManagerUI::GetInstance() { return g_hInstance; }

CDuiString CPaintManagerUI::GetInstancePath() {
  // Build trees can be deep; MAX_PATH would cut such a path short.
  std::wstring buffer(4096, L'\0');
  const DWORD length =
      GetModuleFileNameW(GetInstance(), buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(std::min<size_t>(length, buffer.size()));
  const size_t slash = buffer.find_last_of(L"/\\");
  if (slash == std::wstring::npos) return CDuiString();
  return CDuiString(buffer.substr(0, slash + 1));
}

void CPaintManagerUI::SetResourcePath(LPCTSTR pStrPath) {
  g_resourcePath = pStrPath;
  const int n = g_resourcePath.GetLength();
  if (n > 0 && g_resourcePath.GetAt(n - 1) != L'/' && g_resourcePath.GetAt(n - 1) != L'\\')
    g_resourcePath += L'/';
}

CDuiString CPaintManagerUI::GetResourcePath() { return g_resourcePath; }
CDuiString CPaintManagerUI::GetLastSkinError() { return g_lastSkinError; }
void CPaintManagerUI::SetLastSkinError(const CDuiString& error) { g_lastSkinError = error; }

// ---- the tree ----------------------------------------------------------------------------------

void CPaintManagerUI::Init(HWND hWnd) {
  HideToolTip();
  CControlUI* root = m_pRoot;
  m_pRoot = nullptr;
  delete root;
  m_hWndPaint = hWnd;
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

bool CPaintManagerUI::AttachDialog(CControlUI* pRoot) {
  if (!pRoot) return false;
  CControlUI* old = m_pRoot;
  m_pRoot = nullptr;
  delete old;
  m_pRoot = pRoot;
  m_pRoot->SetManager(this, nullptr);
  if (m_hWndPaint)
    RelayoutRoot();
  else
    m_pRoot->SetPos(RECT{0, 0, m_szInit.cx, m_szInit.cy}, false);
  return true;
}

CControlUI* CPaintManagerUI::GetRoot() const { return m_pRoot; }

CControlUI* CPaintManagerUI::FindControl(LPCTSTR pstrName) const {
  if (!pstrName || !*pstrName) return nullptr;
  return FindByName(m_pRoot, pstrName);
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
  return FindAt(m_pRoot, pt, [](CControlUI*) { return true; });
}

CControlUI* CPaintManagerUI::FindButton(POINT pt) const {
  return FindAt(m_pRoot, pt, [](CControlUI* c) { return AsButton(c) != nullptr; });
}

CControlUI* CPaintManagerUI::GetHotControl() const { return m_pHot; }
CControlUI* CPaintManagerUI::GetPushedControl() const { return m_pPushed; }

void CPaintManagerUI::NeedUpdate() {
  m_bUpdateNeeded = true;
  if (m_hWndPaint) InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

void CPaintManagerUI::Invalidate(const RECT& rc) {
  if (m_hWndPaint && rc.right > rc.left && rc.bottom > rc.top)
    InvalidateRect(m_hWndPaint, &rc, FALSE);
}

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

TFontInfo CPaintManagerUI::GetFontInfo(int id) const {
  auto it = m_fonts.find(id);
  if (it != m_fonts.end()) return it->second;
  it = m_fonts.find(0);
  return it != m_fonts.end() ? it->second : TFontInfo{};
}

// ---- images ------------------------------------------------------------------------------------

void CPaintManagerUI::SetImageFolder(const CDuiString& folder) { m_sImageFolder = folder; }
CDuiString CPaintManagerUI::GetImageFolder() const { return m_sImageFolder; }

CDuiString CPaintManagerUI::ImagePath(const CDuiString& name) const {
  if (name.GetAt(0) == L'/') return name;
  return m_sImageFolder + name;
}

bool CPaintManagerUI::PreloadImage(const CDuiString& name, CDuiString* pError) {
  QString why;
  if (kit::CachedSkinImage(ToQString(ImagePath(name)), &why)) return true;
  // The loader reports it with the skin's line; drawing must not report it again.
  m_reportedImages.push_back(name);
  if (pError) *pError = CDuiString(L"image '") + name + L"' " + why.toStdWString();
  return false;
}

void CPaintManagerUI::DrawImage(QPainter& painter, const CDuiString& name, const RECT& rc) {
  QString why;
  const kit::SkinImage* image = kit::CachedSkinImage(ToQString(ImagePath(name)), &why);
  if (image) {
    image->Draw(painter, QRectF(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
    return;
  }
  if (std::find(m_reportedImages.begin(), m_reportedImages.end(), name) != m_reportedImages.end())
    return;
  m_reportedImages.push_back(name);
  AddSkinWarning(CDuiString(L"image '") + name + L"' " + why.toStdWString());
}

SIZE CPaintManagerUI::GetImageSize(const CDuiString& name) {
  const kit::SkinImage* image = kit::CachedSkinImage(ToQString(ImagePath(name)), nullptr);
  if (!image) return SIZE{0, 0};
  const QSize size = image->Size();
  return SIZE{size.width(), size.height()};
}

const std::vector<CDuiString>& CPaintManagerUI::GetSkinWarnings() const { return m_warnings; }

void CPaintManagerUI::AddSkinWarning(const CDuiString& warning) {
  m_warnings.push_back(warning);
  std::fprintf(stderr, "%s\n", ToQString(warning).toLocal8Bit().constData());
}

// ---- notifications and filters -----------------------------------------------------------------

bool CPaintManagerUI::AddNotifier(INotifyUI* pNotifier) {
  if (!pNotifier ||
      std::find(m_notifiers.begin(), m_notifiers.end(), pNotifier) != m_notifiers.end())
    return false;
  m_notifiers.push_back(pNotifier);
  return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pNotifier) {
  auto it = std::find(m_notifiers.begin(), m_notifiers.end(), pNotifier);
  if (it == m_notifiers.end()) return false;
  m_notifiers.erase(it);
  return true;
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter) {
  if (!pFilter || std::find(m_filters.begin(), m_filters.end(), pFilter) != m_filters.end())
    return false;
  m_filters.push_back(pFilter);
  return true;
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter) {
  auto it = std::find(m_filters.begin(), m_filters.end(), pFilter);
  if (it == m_filters.end()) return false;
  m_filters.erase(it);
  return true;
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam,
                                 LPARAM lParam) {
  TNotifyUI msg;
  msg.sType = pstrMessage;
  msg.pSender = pControl;
  msg.dwTimestamp = GetTickCount();
  msg.ptMouse = m_ptLastMouse;
  msg.wParam = wParam;
  msg.lParam = lParam;
  // A handler may destroy the window, and with it this object: only locals are used after a
  // call once that may have happened.
  const HWND hwnd = m_hWndPaint;
  const std::vector<INotifyUI*> notifiers = m_notifiers;
  for (INotifyUI* notifier : notifiers) {
    notifier->Notify(msg);
    if (hwnd && !IsWindow(hwnd)) return;
  }
}

// ---- messages ----------------------------------------------------------------------------------

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  if (!m_hWndPaint) return false;
  const HWND hwnd = m_hWndPaint;
  const bool alive = IsWindow(hwnd) != FALSE;
  const std::vector<IMessageFilterUI*> filters = m_filters;
  for (IMessageFilterUI* filter : filters) {
    bool handled = false;
    const LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, handled);
    if (alive && !IsWindow(hwnd)) {
      // The filter destroyed the window; this object may be gone with it.
      lRes = result;
      return true;
    }
    if (handled) {
      lRes = result;
      return true;
    }
  }
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (uMsg) {
    case WM_ERASEBKGND:
      // Painting covers the whole update area; erasing first would only flicker.
      lRes = 1;
      return true;
    case WM_PAINT:
      Paint();
      lRes = 0;
      return true;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) RelayoutRoot();
      return false;
    case WM_MOUSEMOVE:
      OnMouseMove(pt);
      lRes = 0;
      return true;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      lRes = 0;
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // the second press of a double click is still a press
      OnButtonDown(pt);
      lRes = 0;
      return true;
    case WM_LBUTTONUP:
      OnButtonUp(pt);
      lRes = 0;
      return true;
    case WM_DESTROY:
      HideToolTip();
      if (m_pPushed) ReleaseCapture();
      m_pHot = m_pPushed = nullptr;
      return false;
    default:
      return false;
  }
}

void CPaintManagerUI::Paint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWndPaint, &ps);
  if (QPainter* painter = win32::PainterFromDC(dc)) {
    if (m_bUpdateNeeded) RelayoutRoot();
    RECT area = ps.rcPaint;
    if (area.right <= area.left || area.bottom <= area.top) GetClientRect(m_hWndPaint, &area);
    if (m_dwBkColor >> 24)
      painter->fillRect(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top),
                        QColor::fromRgba(m_dwBkColor));
    if (m_pRoot && m_pRoot->IsVisible()) m_pRoot->DoPaint(*painter, area);
  }
  EndPaint(m_hWndPaint, &ps);
}

void CPaintManagerUI::OnMouseMove(POINT pt) {
  m_ptLastMouse = pt;
  CControlUI* hot = nullptr;
  if (m_pPushed) {
    // While a button is held, only that button can be hot: it shows pushed while the pointer
    // is over it, and releasing elsewhere clicks nothing.
    if (FindButton(pt) == m_pPushed) hot = m_pPushed;
  } else {
    hot = FindButton(pt);
    if (hot && !hot->IsEnabled()) hot = nullptr;
  }
  if (hot != m_pHot) {
    if (CButtonUI* old = AsButton(m_pHot)) old->SetHot(false);
    m_pHot = hot;
    if (CButtonUI* now = AsButton(m_pHot)) now->SetHot(true);
  }
  UpdateToolTip(pt);
}

void CPaintManagerUI::OnMouseLeave() {
  HideToolTip();
  if (m_pPushed) return;  // the capture brings the release back here
  if (CButtonUI* old = AsButton(m_pHot)) old->SetHot(false);
  m_pHot = nullptr;
}

void CPaintManagerUI::OnButtonDown(POINT pt) {
  m_ptLastMouse = pt;
  HideToolTip();
  CButtonUI* button = AsButton(FindButton(pt));
  if (!button || !button->IsEnabled()) return;
  if (m_pHot && m_pHot != button) {
    if (CButtonUI* old = AsButton(m_pHot)) old->SetHot(false);
  }
  m_pHot = button;
  m_pPushed = button;
  button->SetHot(true);
  button->SetPushed(true);
  SetCapture(m_hWndPaint);
}

bool CPaintManagerUI::OnButtonUp(POINT pt) {
  m_ptLastMouse = pt;
  CButtonUI* button = AsButton(m_pPushed);
  if (!button) return true;
  m_pPushed = nullptr;
  ReleaseCapture();
  button->SetPushed(false);
  const bool click = FindButton(pt) == button && button->IsEnabled() && button->IsVisible();
  OnMouseMove(pt);
  if (click) {
    // A clicked button has done what its tip announced, and what it did (full screen, a
    // hidden window) may cover it: no tip again until the mouse goes to another control.
    CControlUI* clicked = m_pToolTip;
    HideToolTip();
    m_pToolTip = clicked;
  }
  if (!click) return true;
  const HWND hwnd = m_hWndPaint;
  SendNotify(button, DUI_MSGTYPE_CLICK);
  return IsWindow(hwnd) != FALSE;
}

void CPaintManagerUI::UpdateToolTip(POINT pt) {
  CControlUI* tip = FindAt(m_pRoot, pt, [](CControlUI* c) { return !c->GetToolTip().IsEmpty(); });
  if (tip == m_pToolTip) return;
  HideToolTip();
  m_pToolTip = tip;
  if (tip && m_hWndPaint) m_toolTipTimer->start();
}

void CPaintManagerUI::ShowToolTip() {
  if (!m_pToolTip || !m_hWndPaint) return;
  QWidget* widget = win32::WidgetFromHwnd(m_hWndPaint);
  if (!widget) return;
  POINT screen = m_ptLastMouse;
  ClientToScreen(m_hWndPaint, &screen);
  const RECT rc = m_pToolTip->GetPos();
  QToolTip::showText(QPoint(screen.x, screen.y), ToQString(m_pToolTip->GetToolTip()), widget,
                     QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
  m_bToolTipShown = true;
}

void CPaintManagerUI::HideToolTip() {
  m_toolTipTimer->stop();
  if (m_bToolTipShown) QToolTip::hideText();
  m_bToolTipShown = false;
  m_pToolTip = nullptr;
}
