// The page's JavaScript dialogs: handed to the client's CefJSDialogHandler, else shown by the
// layer in a dialog of its own that holds no window of the program (see cef_jsdialog_handler.h).
#include <windows.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QWebEngineView>
#include <optional>

#include "browser.h"
#include "browser_page.h"
#include "context.h"

namespace cefqt {

// The answer to one dialog, however it comes: the client's callback, the layer's dialog, or
// the browser going.
struct DialogAnswer {
  bool done = false;
  bool success = false;
  QString input;

  void Give(bool ok, const QString& text) {
    if (done) return;
    done = true;
    success = ok;
    input = text;
    // Wakes the wait, which may be sleeping in the event loop.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::None));
  }
};

namespace {

CefString ToCef(const QString& text) { return CefString(text.toStdU16String()); }

class DialogCallback : public CefJSDialogCallback {
 public:
  explicit DialogCallback(std::shared_ptr<DialogAnswer> answer) : answer_(std::move(answer)) {}
  void Continue(bool success, const CefString& user_input) override {
    if (!OnMainThread()) {
      PostToMain([answer = answer_, success, text = user_input.ToString16()] {
        answer->Give(success, QString::fromStdU16String(text));
      });
      return;
    }
    answer_->Give(success, QString::fromStdU16String(user_input.ToString16()));
  }

 private:
  std::shared_ptr<DialogAnswer> answer_;
  IMPLEMENT_REFCOUNTING(DialogCallback);
};

// Until the answer comes, the thread's window messages go on as under a dialog of the
// framework's on Windows, whose loop dispatches them: posted ones (a hotkey, a close) included.
// A quit ends the wait (cancelled) and stays posted for the program's own loop. WM_NULL is left
// in the queue: it is the nudge that makes an outer loop look again at what it waits for (a
// window that went meanwhile, say).
void WaitFor(DialogAnswer& answer) {
  while (!answer.done) {
    MSG msg;
    while (!answer.done && PeekMessageW(&msg, nullptr, WM_NULL + 1, 0xFFFFFFFFu, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        answer.Give(false, QString());
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (!answer.done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

// Who asks, as the dialog's title says it: the frame's own origin.
QString Asker(const QUrl& origin) {
  const QString text = origin.toString(QUrl::FullyEncoded);
  return text.isEmpty() ? QStringLiteral("(a document of no origin)") : text;
}

}  // namespace

void BrowserPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg) {
  RunDialog(JSDIALOGTYPE_ALERT, securityOrigin, msg, QString(), nullptr);
}

bool BrowserPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) {
  // Qt WebEngine's own question before a page with a beforeunload handler is left.
  static const char* const kLeaveText =
      "Are you sure you want to leave this page? Changes that you made may not be saved.";
  if (msg == QLatin1String(kLeaveText) ||
      msg == QCoreApplication::translate("QWebEnginePage", kLeaveText)) {
    if (std::optional<bool> leave = AskBeforeUnload(msg)) return *leave;
  }
  return RunDialog(JSDIALOGTYPE_CONFIRM, securityOrigin, msg, QString(), nullptr);
}

std::optional<bool> BrowserPage::AskBeforeUnload(const QString& message) {
  if (!browser_ || !browser_->IsOpen() || answer_ != nullptr) return std::nullopt;
  CefRefPtr<BrowserImpl> browser(browser_);
  CefRefPtr<CefJSDialogHandler> handler =
      browser->GetClient() ? browser->GetClient()->GetJSDialogHandler() : nullptr;
  if (!handler) return std::nullopt;
  auto answer = std::make_shared<DialogAnswer>();
  bool clientAnswers = false;
  {
    Context::CallbackScope scope;
    clientAnswers = handler->OnBeforeUnloadDialog(browser.get(), ToCef(message), false,
                                                  new DialogCallback(answer));
  }
  if (!clientAnswers) return std::nullopt;
  if (!answer->done) {
    answer_ = answer;
    {
      Context::CallbackScope waiting;
      WaitFor(*answer);
    }
    answer_.reset();
    if (orphaned_) {
      deleteLater();
      return false;
    }
  }
  return answer->success;
}

bool BrowserPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                                   const QString& defaultValue, QString* result) {
  return RunDialog(JSDIALOGTYPE_PROMPT, securityOrigin, msg, defaultValue, result);
}

bool BrowserPage::RunDialog(cef_jsdialog_type_t type, const QUrl& origin, const QString& message,
                            const QString& defaultValue, QString* input) {
  // One at a time (the page waits anyway), and none once the engine is shutting down.
  if (!browser_ || !browser_->IsOpen() || answer_ != nullptr || Context::Get().Ending()) {
    return false;
  }
  CefRefPtr<BrowserImpl> browser(browser_);
  CefRefPtr<CefJSDialogHandler> handler = browser->IsOpen() && browser->GetClient()
                                              ? browser->GetClient()->GetJSDialogHandler()
                                              : nullptr;
  auto answer = std::make_shared<DialogAnswer>();
  answer_ = answer;
  bool clientShows = false;
  bool suppress = false;
  if (handler) {
    Context::CallbackScope scope;
    clientShows = handler->OnJSDialog(browser.get(), ToCef(Asker(origin)), type, ToCef(message),
                                      ToCef(defaultValue), new DialogCallback(answer), suppress);
  }
  if (!clientShows && suppress) answer->Give(false, QString());
  if (!clientShows && !answer->done) {
    // Not modal: the program's windows keep their buttons, keys and the window manager's close
    // while the page waits. Above the browser's window, and gone with it.
    QWebEngineView* view = QWebEngineView::forPage(this);
    QWidget* owner = view != nullptr ? view->window() : nullptr;
    QDialog* dialog = nullptr;
    if (type == JSDIALOGTYPE_PROMPT) {
      auto* prompt = new QInputDialog(owner);
      prompt->setLabelText(message);
      prompt->setTextValue(defaultValue);
      QObject::connect(prompt, &QInputDialog::finished, prompt, [answer, prompt](int result) {
        answer->Give(result == QDialog::Accepted, prompt->textValue());
      });
      dialog = prompt;
    } else {
      auto* box = new QMessageBox(QMessageBox::NoIcon, QString(), message,
                                  type == JSDIALOGTYPE_CONFIRM
                                      ? QMessageBox::Ok | QMessageBox::Cancel
                                      : QMessageBox::StandardButtons(QMessageBox::Ok),
                                  owner);
      QObject::connect(box, &QMessageBox::finished, box, [answer, box](int) {
        answer->Give(box->standardButton(box->clickedButton()) == QMessageBox::Ok, QString());
      });
      dialog = box;
    }
    dialog->setWindowTitle(Asker(origin));
    dialog->setWindowModality(Qt::NonModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog_ = dialog;
    dialog->show();
  }
  if (!answer->done) {
    // The page is inside a call from the engine until the answer comes: to CefShutdown, a
    // callback in progress.
    Context::CallbackScope waiting;
    WaitFor(*answer);
  }
  if (dialog_) dialog_->close();
  answer_.reset();
  if (orphaned_) {
    // The view went while the page waited; it was kept for this call to return into.
    deleteLater();
    return false;
  }
  if (browser_ && handler) {
    Context::CallbackScope scope;
    handler->OnDialogClosed(browser.get());
  }
  if (input != nullptr && answer->success) *input = answer->input;
  return answer->success;
}

void BrowserPage::EndDialog() {
  if (dialog_) dialog_->close();
  if (answer_) answer_->Give(false, QString());
}

void BrowserPage::Orphan() {
  orphaned_ = true;
  setParent(nullptr);
  if (dialog_) dialog_->close();
  if (answer_) answer_->Give(false, QString());
}

}  // namespace cefqt
