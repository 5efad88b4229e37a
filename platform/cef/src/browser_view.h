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

 protected:
  // Key events go to the engine's own child widget (the focus proxy); the view watches them
  // there, so that the client sees a key before the page does.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void childEvent(QChildEvent* event) override;

 private:
  BrowserImpl* browser_;
};

}  // namespace cefqt
