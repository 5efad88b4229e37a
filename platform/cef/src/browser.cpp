#include "browser.h"

#include <QColor>
#include <QPalette>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <win32_qt.h>

#include "browser_page.h"
#include "browser_settings.h"
#include "browser_view.h"
#include "context.h"
#include "frame.h"
#include "heap_trim.h"

namespace cefqt {

namespace {

constexpr int kDefaultTopLevelWidth = 800;
constexpr int kDefaultTopLevelHeight = 600;

void Report(const QString& text) { std::fprintf(stderr, "cef: %s\n", qPrintable(text)); }

QString FromCef(const CefString& text) { return QString::fromStdU16String(text.ToString16()); }

bool IsChild(const CefWindowInfo& info) { return (info.style & WS_CHILD) != 0; }

WindowOpenDisposition ToCef(QWebEngineNewWindowRequest::DestinationType destination) {
  switch (destination) {
    case QWebEngineNewWindowRequest::InNewTab:
      return WOD_NEW_FOREGROUND_TAB;
    case QWebEngineNewWindowRequest::InNewBackgroundTab:
      return WOD_NEW_BACKGROUND_TAB;
    case QWebEngineNewWindowRequest::InNewDialog:
      return WOD_NEW_POPUP;
    case QWebEngineNewWindowRequest::InNewWindow:
      return WOD_NEW_WINDOW;
  }
  return WOD_UNKNOWN;
}

// Makes the browser whose creation CreateBrowser queued, on the main thread's next turn.
void CompleteCreation(const CefWindowInfo& info, CefRefPtr<CefClient> client, const CefString& url,
                      const CefBrowserSettings& settings,
                      CefRefPtr<CefRequestContext> request_context) {
  if (!Context::Get().Running()) return;  // shut down in between: the request lapses
  QString error;
  CefRefPtr<BrowserImpl> browser = BrowserImpl::Make(info, client, settings, false, error);
  if (!browser) {
    Report(QStringLiteral("CreateBrowser: %1; no browser was made").arg(error));
    return;
  }
  browser->SetRequestContext(request_context);
  browser->Announce();
  // One turn later, so that what the program does on hearing of the browser (giving the view
  // the window's size) comes first: the engine makes the page's render widget there, at the size
  // the view has then (LoadFirst). OnAfterCreated may already have closed it.
  PostToMain([browser, url] {
    if (browser->IsOpen()) browser->LoadFirst(url);
  });
}

}  // namespace

QUrl UrlFromCef(const CefString& url) {
  const QString text = FromCef(url).trimmed();
  if (text.isEmpty()) return QUrl();
  const QUrl parsed(text);
  if (parsed.isValid() && !parsed.scheme().isEmpty()) return parsed;
  return QUrl::fromUserInput(text);
}

BrowserImpl::BrowserImpl(CefRefPtr<CefClient> client, const CefBrowserSettings& settings,
                         bool popup)
    : id_(Context::Get().NextBrowserId()), popup_(popup), client_(client), settings_(settings) {
  main_frame_ = FrameImpl::MakeMain(this);
}

BrowserImpl::~BrowserImpl() {
  main_frame_->Detach();
  // An open browser is held by the registry and a failed creation closes its view, so no view
  // should be left here; if one is, it must not call back into this dying object.
  if (view_) {
    view_->Forget();
    if (OnMainThread()) {
      delete view_.data();
    } else {
      Report(QStringLiteral("a browser's window outlived its browser off the main thread"));
    }
  }
}

CefRefPtr<BrowserImpl> BrowserImpl::Make(const CefWindowInfo& window_info,
                                         CefRefPtr<CefClient> client,
                                         const CefBrowserSettings& settings, bool popup,
                                         QString& error) {
  CefRefPtr<BrowserImpl> browser = new BrowserImpl(client, settings, popup);
  if (!browser->MakeWindow(window_info, error)) {
    browser->CloseNow();
    return nullptr;
  }
  return browser;
}

bool BrowserImpl::MakeWindow(const CefWindowInfo& info, QString& error) {
  QWidget* parent = nullptr;
  if (IsChild(info)) {
    parent = win32::WidgetFromHwnd(info.parent_window);
    if (parent == nullptr) {
      error = QStringLiteral("the parent window is not a live window");
      return false;
    }
    parent_hwnd_ = info.parent_window;
  }
  view_ = new BrowserView(this, parent);
  page_ = new BrowserPage(Context::Get().Profile(), this, view_);
  ApplyBrowserSettings(settings_, *page_->settings());
  const uint32_t background = settings_.background_color != 0
                                  ? settings_.background_color
                                  : Context::Get().Settings().background_color;
  if (info.transparent_painting_enabled) {
    page_->setBackgroundColor(Qt::transparent);
  } else if (background != 0) {
    page_->setBackgroundColor(QColor::fromRgba(background));
    // Until the page's render widget has painted, the view shows the page's colour.
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(background));
    view_->setPalette(palette);
    view_->setAutoFillBackground(true);
  }

  const QString title = FromCef(info.window_name);
  const bool visible = (info.style & WS_VISIBLE) != 0;
  if (parent != nullptr) {
    view_->setGeometry(info.x, info.y, info.width, info.height);
    hwnd_ = win32::AttachChildWidget(view_, info.parent_window, L"CefBrowserWindow", info.x, info.y,
                                     info.width, info.height);
    if (hwnd_ == nullptr) {
      error = QStringLiteral("the window layer gave the browser's view no window handle");
      return false;
    }
    if (!title.isEmpty()) SetWindowTextW(hwnd_, info.window_name.ToWString().c_str());
    // In a window drawn smaller as a whole the page is drawn smaller with it: it keeps the
    // size it was laid out for, and is sharp at the size it is shown.
    // Of the two ratios the smaller, so that the page has at least the size asked for.
    if (win32::GetWindowScale(hwnd_) != 1.0 && info.width > 0 && info.height > 0) {
      page_->setZoomFactor(std::min(static_cast<double>(view_->width()) / info.width,
                                    static_cast<double>(view_->height()) / info.height));
    }
    // The view has its page from the start (a view shown without one makes a default page of
    // its own, whose white drawing widget would flash there and then be replaced, keyboard focus
    // and all), and stays hidden until the first load (LoadFirst): a shown view with a page
    // starts the engine's render widget and compositor at once, at the size the view has then,
    // before the program has given it the size it wants. Until then the parent's colour shows.
    view_->setPage(page_);
    ShowWindow(hwnd_, SW_HIDE);  // the window layer may show an attached view
    view_->setVisible(false);
    show_at_first_load_ = visible;
    return true;
  }
  view_->setPage(page_);  // a window of its own has its final size before it is shown

  // A window of its own; the window layer has no handle for it.
  view_->setWindowTitle(title);
  const bool defaultSize = info.width == CW_USEDEFAULT || info.width <= 0 ||
                           info.height == CW_USEDEFAULT || info.height <= 0;
  view_->resize(defaultSize ? kDefaultTopLevelWidth : info.width,
                defaultSize ? kDefaultTopLevelHeight : info.height);
  if (info.x != CW_USEDEFAULT && info.y != CW_USEDEFAULT) view_->move(info.x, info.y);
  hwnd_ = win32::HwndFromWidget(view_);
  if (visible) view_->show();
  return true;
}

void BrowserImpl::Announce() {
  open_ = true;
  announced_ = true;
  Context::Get().AddBrowser(this);
  if (CefRefPtr<CefLifeSpanHandler> handler = LifeSpanHandler()) {
    Context::CallbackScope scope;
    handler->OnAfterCreated(this);
  }
}

void BrowserImpl::LoadFirst(const CefString& url) {
  // Only now, after the client has heard of the browser and given its view the size it wants,
  // does the engine make the page's render widget, at the view's size. Made at the view's first
  // size (a shown view with a page starts it at once) and resized while its compositor was
  // starting, a page on Qt WebEngine 6.8 with frames composited in software was seen to stay
  // drawn at the first size in the view's top left corner, although laid out at the new one
  // (the compositor's frames kept the first size): in a quarter of the game windows made so.
  if (view_ && show_at_first_load_) {
    show_at_first_load_ = false;
    ShowWindow(hwnd_, SW_SHOWNA);
    // A focus the program gave the view while it was hidden is kept for it now.
    if (focus_at_first_load_) view_->setFocus(Qt::OtherFocusReason);
  }
  const QUrl target = UrlFromCef(url);
  if (target.isEmpty()) return;  // an empty page, as about:blank
  page_->load(target);
}

CefRefPtr<CefDisplayHandler> BrowserImpl::DisplayHandler() {
  return open_ && client_ ? client_->GetDisplayHandler() : nullptr;
}
CefRefPtr<CefLifeSpanHandler> BrowserImpl::LifeSpanHandler() {
  return open_ && client_ ? client_->GetLifeSpanHandler() : nullptr;
}
CefRefPtr<CefLoadHandler> BrowserImpl::LoadHandler() {
  return open_ && client_ ? client_->GetLoadHandler() : nullptr;
}
CefRefPtr<CefRequestHandler> BrowserImpl::RequestHandler() {
  return open_ && client_ ? client_->GetRequestHandler() : nullptr;
}
CefRefPtr<CefKeyboardHandler> BrowserImpl::KeyboardHandler() {
  return open_ && client_ ? client_->GetKeyboardHandler() : nullptr;
}

bool BrowserImpl::KeyPressed(const CefKeyEvent& event) {
  CefRefPtr<BrowserImpl> self(this);
  CefRefPtr<CefKeyboardHandler> handler = KeyboardHandler();
  if (!handler) return false;
  Context::CallbackScope scope;
  bool shortcut = false;
  return handler->OnPreKeyEvent(this, event, nullptr, &shortcut);
}

void BrowserImpl::CloseNow() {
  CefRefPtr<BrowserImpl> self(this);
  if (view_) {
    delete view_.data();  // its destructor calls ViewDestroyed
  } else {
    ViewDestroyed();
  }
}

void BrowserImpl::CloseAsked() {
  if (!open_) return;
  CefRefPtr<BrowserImpl> self(this);
  if (CefRefPtr<CefLifeSpanHandler> handler = LifeSpanHandler()) {
    Context::CallbackScope scope;
    if (handler->DoClose(this)) return;  // the client destroys the window itself
  }
  if (open_) CloseNow();
}

void BrowserImpl::ViewDestroyed() {
  CefRefPtr<BrowserImpl> self(this);
  // The view is being destroyed (this is called from its destructor): forget it, or the last
  // release of `self` below would delete it a second time.
  view_ = nullptr;
  if (page_) page_->Detach();
  const bool owed = open_ && announced_;
  open_ = false;
  Context::Get().RemoveBrowser(this);
  if (owed && client_) {
    // Asked for directly: the getters refuse a closed browser.
    if (CefRefPtr<CefLifeSpanHandler> handler = client_->GetLifeSpanHandler()) {
      Context::CallbackScope scope;
      handler->OnBeforeClose(this);
    }
  }
  client_ = nullptr;
  TrimHeapSoon();
}

bool BrowserImpl::PopupRequested(QWebEngineNewWindowRequest& request) {
  if (!open_) return false;
  CefRefPtr<BrowserImpl> self(this);
  QString target = request.requestedUrl().toString(QUrl::FullyEncoded);
  // Chromium hands a window.open() without a URL over as a placeholder: "about:blank#blocked"
  // in Qt WebEngine 6.4, a bare "about:blank" from 6.8 on. An explicit about:blank names the
  // same empty page, so it goes as no target too.
  if (target == QLatin1String("about:blank#blocked") || target == QLatin1String("about:blank")) {
    target.clear();
  }

  CefPopupFeatures features;
  const QRect geometry = request.requestedGeometry();
  if (geometry.width() > 0 && geometry.height() > 0) {
    // Qt gives the asked-for rectangle as a whole, so position and size count together.
    features.x = geometry.x();
    features.y = geometry.y();
    features.width = geometry.width();
    features.height = geometry.height();
    features.xSet = features.ySet = features.widthSet = features.heightSet = true;
  }
  features.dialog = request.destination() == QWebEngineNewWindowRequest::InNewDialog;

  CefWindowInfo info;
  info.SetAsPopup(hwnd_, CefString());
  if (features.widthSet) {
    info.x = features.x;
    info.y = features.y;
    info.width = features.width;
    info.height = features.height;
  }
  CefRefPtr<CefClient> client = client_;
  CefBrowserSettings settings = settings_;
  bool noJavaScriptAccess = false;
  if (CefRefPtr<CefLifeSpanHandler> handler = LifeSpanHandler()) {
    Context::CallbackScope scope;
    if (handler->OnBeforePopup(this, main_frame_.get(), CefString(target.toStdU16String()),
                               CefString(), ToCef(request.destination()), request.isUserInitiated(),
                               features, info, client, settings, &noJavaScriptAccess)) {
      return true;  // cancelled: Qt drops a request that nobody opened
    }
  }
  if (!open_ || !Context::Get().Running()) return false;
  QString error;
  CefRefPtr<BrowserImpl> popup = Make(info, client, settings, true, error);
  if (!popup) {
    Report(QStringLiteral("pop-up to %1: %2; it was not opened").arg(target, error));
    return false;
  }
  popup->SetRequestContext(request_context_);
  request.openIn(popup->page_);
  popup->Announce();
  return false;
}

bool BrowserImpl::Usable(const char* operation) const {
  if (!OnMainThread()) {
    std::fprintf(stderr, "cef: %s must be called on the main thread; ignored\n", operation);
    return false;
  }
  return open_ && page_ != nullptr;
}

bool BrowserImpl::IsSame(CefRefPtr<CefBrowser> that) {
  return that.get() == static_cast<CefBrowser*>(this);
}

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() { return main_frame_.get(); }

CefRefPtr<CefFrame> BrowserImpl::GetFocusedFrame() { return main_frame_.get(); }

bool BrowserImpl::IsLoading() { return Usable("IsLoading") && page_->isLoading(); }

void BrowserImpl::Reload() {
  if (Usable("Reload")) page_->triggerAction(QWebEnginePage::Reload);
}

void BrowserImpl::ReloadIgnoreCache() {
  if (Usable("ReloadIgnoreCache")) page_->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}

void BrowserImpl::CloseBrowser(bool /*force_close*/) {
  CefRefPtr<BrowserImpl> self(this);
  // Always later, like the framework: the caller may be inside one of this browser's callbacks.
  if (!PostToMain([self] { self->CloseAsked(); })) {
    std::fprintf(stderr, "cef: CloseBrowser without an application object; ignored\n");
  }
}

void BrowserImpl::SetFocus(bool focus) {
  if (!Usable("SetFocus")) return;
  if (show_at_first_load_) focus_at_first_load_ = focus;
  if (focus) {
    view_->setFocus(Qt::OtherFocusReason);
  } else {
    view_->clearFocus();
  }
}

void BrowserImpl::SetAudioMuted(bool mute) {
  if (!Usable("SetAudioMuted")) return;
  page_->setAudioMuted(mute);
  TraceAudioMuted(page_->isAudioMuted());
}

bool BrowserImpl::IsAudioMuted() { return Usable("IsAudioMuted") && page_->isAudioMuted(); }

void BrowserImpl::SetZoomLevel(double zoomLevel) {
  if (!Usable("SetZoomLevel")) return;
  // Qt accepts factors from 0.25 to 5.0 and ignores others.
  page_->setZoomFactor(std::pow(1.2, zoomLevel));
}

double BrowserImpl::GetZoomLevel() {
  if (!Usable("GetZoomLevel")) return 0.0;
  return std::log(page_->zoomFactor()) / std::log(1.2);
}

}  // namespace cefqt

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                                   const CefString& url, const CefBrowserSettings& settings,
                                   CefRefPtr<CefRequestContext> request_context) {
  using cefqt::Context;
  if (!Context::Get().Running()) {
    std::fprintf(stderr, "cef: CreateBrowser before CefInitialize or after CefShutdown\n");
    return false;
  }
  if (windowInfo.windowless_rendering_enabled) {
    std::fprintf(stderr, "cef: CreateBrowser: off-screen (windowless) rendering is not offered\n");
    return false;
  }
  if (windowInfo.style & WS_CHILD) {
    if (windowInfo.parent_window == nullptr) {
      std::fprintf(stderr, "cef: CreateBrowser: a child browser (WS_CHILD) needs parent_window\n");
      return false;
    }
    if (cefqt::OnMainThread() && win32::WidgetFromHwnd(windowInfo.parent_window) == nullptr) {
      std::fprintf(stderr, "cef: CreateBrowser: parent_window is not a live window\n");
      return false;
    }
  }
  // The browser is made on the next turn of the main thread, so the caller always returns
  // before the client hears OnAfterCreated, as with the framework's own browser thread.
  return cefqt::PostToMain([windowInfo, client, url, settings, request_context] {
    cefqt::CompleteCreation(windowInfo, client, url, settings, request_context);
  });
}
