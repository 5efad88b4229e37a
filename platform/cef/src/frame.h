// FrameImpl: the CefFrame of a browser's main frame, or of the sub-frame that a navigation
// targets. Qt WebEngine 6.4 has no frame objects, so a sub-frame is reached through script in
// the main document, by finding the <iframe>/<frame> whose src or current address is the URL
// recorded at the navigation (same-origin documents are searched at any depth).
//
// Main thread. The main frame is owned by its browser and holds a plain pointer back, cleared
// when the browser goes; a sub-frame holds a reference to its browser.
#pragma once

#include <QString>

#include "cef_frame.h"

namespace cefqt {

class BrowserImpl;

class FrameImpl : public CefFrame {
 public:
  static CefRefPtr<FrameImpl> MakeMain(BrowserImpl* browser);
  static CefRefPtr<FrameImpl> MakeSub(CefRefPtr<BrowserImpl> browser, const QString& url);

  // The browser is being destroyed.
  void Detach() { browser_ = nullptr; }

  void LoadURL(const CefString& url) override;
  void LoadString(const CefString& string_val, const CefString& url) override;
  void Reload() override;
  bool IsMain() override { return main_; }
  bool IsValid() override;
  bool IsFocused() override { return main_; }
  CefString GetURL() override;
  CefString GetName() override { return CefString(); }
  int64_t GetIdentifier() override { return id_; }
  CefRefPtr<CefBrowser> GetBrowser() override;

 private:
  FrameImpl(BrowserImpl* browser, bool main, const QString& url);

  // Runs `action` (script with `frame` bound to each matching frame element) in the main
  // document; reports on standard error when no frame matched.
  void ActOnSubFrame(const QString& what, const QString& action, const QString& argument);

  BrowserImpl* browser_;
  CefRefPtr<BrowserImpl> keep_;  // sub-frames only
  const bool main_;
  const int64_t id_;
  QString url_;  // sub-frames: the address they were found by

  IMPLEMENT_REFCOUNTING(FrameImpl);
};

}  // namespace cefqt
