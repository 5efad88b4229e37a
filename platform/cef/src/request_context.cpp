// The process's one request context, over the profile that CefInitialize made.
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineProfile>
#include <cstdio>

#include "cef_request_context.h"
#include "cef_request_context_handler.h"
#include "context.h"

namespace cefqt {
namespace {

constexpr int kPollMs = 50;
constexpr int kGiveUpMs = 10000;

// Whether the disk cache below `folder` still holds an entry: the engine's cache backend keeps
// each entry in files named by a 16-digit hash with a stream suffix ("0123456789abcdef_0").
bool HoldsCacheEntries(const QString& folder) {
  static const QRegularExpression entry(QStringLiteral("^[0-9a-f]{16}_(0|1|s)$"));
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    if (entry.match(it.fileName()).hasMatch()) return true;
  }
  return false;
}

// Qt WebEngine 6.4 says nothing when its cache is empty; the files going is the sign.
void TellWhenEmpty(const QString& folder, QDeadlineTimer deadline,
                   CefRefPtr<CefCompletionCallback> callback) {
  const bool empty = folder.isEmpty() || !HoldsCacheEntries(folder);
  if (empty || deadline.hasExpired() || !Context::Get().Running()) {
    if (!empty) {
      std::fprintf(stderr, "cef: ClearHttpCache: the cache still holds entries after %d ms\n",
                   kGiveUpMs);
    }
    if (callback) callback->OnComplete();
    return;
  }
  QTimer::singleShot(kPollMs,
                     [folder, deadline, callback] { TellWhenEmpty(folder, deadline, callback); });
}

class GlobalRequestContext : public CefRequestContext {
 public:
  bool IsGlobal() override { return true; }
  CefRefPtr<CefRequestContextHandler> GetHandler() override { return nullptr; }

  bool ClearHttpCache(CefRefPtr<CefCompletionCallback> callback) override {
    if (!OnMainThread()) {
      std::fprintf(stderr, "cef: ClearHttpCache must be called on the main thread; ignored\n");
      return false;
    }
    QWebEngineProfile* profile = Context::Get().Profile();
    if (!Context::Get().Running() || profile == nullptr) {
      std::fprintf(stderr, "cef: ClearHttpCache before CefInitialize or after CefShutdown\n");
      return false;
    }
    profile->clearHttpCache();
    // A profile that keeps its cache in memory has no files to watch; its emptying is done on
    // the engine's next turns, so the first check comes after one poll interval all the same.
    const QString folder =
        profile->httpCacheType() == QWebEngineProfile::DiskHttpCache ? profile->cachePath() : "";
    const QDeadlineTimer deadline(kGiveUpMs);
    QTimer::singleShot(kPollMs,
                       [folder, deadline, callback] { TellWhenEmpty(folder, deadline, callback); });
    return true;
  }

 private:
  IMPLEMENT_REFCOUNTING(GlobalRequestContext);
};

// A context over the global one's storage, with a handler of its own.
class SharedRequestContext : public CefRequestContext {
 public:
  SharedRequestContext(CefRefPtr<CefRequestContext> global,
                       CefRefPtr<CefRequestContextHandler> handler)
      : global_(global), handler_(handler) {}
  bool IsGlobal() override { return false; }
  CefRefPtr<CefRequestContextHandler> GetHandler() override { return handler_; }
  bool ClearHttpCache(CefRefPtr<CefCompletionCallback> callback) override {
    return global_->ClearHttpCache(callback);
  }

 private:
  const CefRefPtr<CefRequestContext> global_;
  const CefRefPtr<CefRequestContextHandler> handler_;
  IMPLEMENT_REFCOUNTING(SharedRequestContext);
};

}  // namespace
}  // namespace cefqt

CefRefPtr<CefRequestContext> CefRequestContext::GetGlobalContext() {
  // One object for the process's life; it holds no state of its own.
  static CefRefPtr<CefRequestContext> context = new cefqt::GlobalRequestContext();
  return context;
}

CefRefPtr<CefRequestContext> CefRequestContext::CreateContext(
    CefRefPtr<CefRequestContext> other, CefRefPtr<CefRequestContextHandler> handler) {
  if (!other) return nullptr;
  return new cefqt::SharedRequestContext(GetGlobalContext(), handler);
}
