// BrowserView: the widget of one browser (the window behind CefBrowserHost::GetWindowHandle).
// It tells its browser when it is destroyed, whoever destroys it: the parent window's
// destruction, CloseBrowser, CefShutdown, or the user closing a top-level pop-up.
// Main thread; owned by its parent widget, or by itself when top-level (deleted on close).
#pragma once

#include <QWebEngineView>

namespace cefqt {

class BrowserImpl;

class BrowserView : public QWebEngineView {
 public:
  BrowserView(BrowserImpl* browser, QWidget* parent);
  ~BrowserView() override;

  // The browser is going away first (a creation that failed); the view then reports to nobody.
  void Forget() { browser_ = nullptr; }

 private:
  BrowserImpl* browser_;
};

}  // namespace cefqt
