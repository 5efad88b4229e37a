// BrowserPage: the Qt WebEngine page of one browser, and the adapter from its signals to the
// client's handlers (navigation, pop-ups, loads, title, address, console, full screen, render
// process). Main thread; owned by its BrowserView, and detached from its browser when the view
// goes so that late signals reach nobody.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <memory>
#include <optional>

#include "cef_jsdialog_handler.h"
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

namespace cefqt {

class BrowserImpl;
struct DialogAnswer;

class BrowserPage : public QWebEnginePage {
 public:
  BrowserPage(QWebEngineProfile* profile, BrowserImpl* browser, QObject* parent);

  void Detach() { browser_ = nullptr; }

  // True while a JavaScript dialog of the page waits for its answer.
  bool InDialog() const { return answer_ != nullptr; }
  // The view is going while a dialog waits: the dialog ends as cancelled, and the page, no
  // longer the view's, deletes itself once the engine's call into it has returned.
  void Orphan();
  // Ends a waiting dialog as cancelled (the engine's shutdown).
  void EndDialog();

  // CefFrame::LoadString of the main frame: `html` shown with `base` as the page's address.
  // The engine's navigation to the data it makes for this is the layer's own and is not handed
  // to OnBeforeBrowse.
  void ShowHtml(const QString& html, const QUrl& base);

 protected:
  // Always null: pop-ups are decided in newWindowRequested, which Qt emits only when this
  // returns null, and which (unlike this) carries the target URL.
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int lineNumber, const QString& sourceID) override;
  void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                        QString* result) override;

 private:
  void OnNavigationRequested(class QWebEngineNavigationRequest& request);
  void OnLoadingChanged(const class QWebEngineLoadingInfo& info);
  // Loads ShowHtml's text as it is kept below.
  void LoadOwnContent();
  // True when `info` ends a load of ShowHtml's text that the engine dropped; it is shown again.
  bool RetryOwnContent(const class QWebEngineLoadingInfo& info);

  // Keeps a refused flood of script pop-ups as cheap as the framework makes it (see the .cpp).
  void NoteRefusedScriptPopup();

  // The beforeunload question put to the client; nothing when the client leaves it to the
  // layer's own dialog.
  std::optional<bool> AskBeforeUnload(const QString& message);
  // One dialog to its answer (page_dialogs.cpp); true when accepted.
  bool RunDialog(cef_jsdialog_type_t type, const QUrl& origin, const QString& message,
                 const QString& defaultValue, QString* input);

  BrowserImpl* browser_;
  std::shared_ptr<DialogAnswer> answer_;  // the waiting dialog's, if any
  QPointer<QDialog> dialog_;
  bool orphaned_ = false;
  QElapsedTimer refused_clock_;
  int refused_in_window_ = 0;
  bool quiet_ = false;
  static constexpr int kRefusedBurst = 20;
  static constexpr qint64 kRefusedWindowMs = 1000;
  static constexpr int kQuietMs = 10000;
  int own_content_pending_ = 0;  // 1 while ShowHtml's navigation has not come by yet
  // ShowHtml's text until it has loaded or the page went elsewhere, and how often it was shown
  // again.
  QString own_html_;
  QUrl own_base_;
  int own_retries_ = 0;
  static constexpr int kOwnContentRetries = 3;
  static constexpr int kOwnContentRetryMs = 100;
};

}  // namespace cefqt
