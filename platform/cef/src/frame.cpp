#include "frame.h"

#include <QUrl>
#include <QVariant>
#include <cstdio>

#include "browser.h"
#include "browser_page.h"
#include "context.h"

namespace cefqt {

namespace {

QString FromCef(const CefString& text) { return QString::fromStdU16String(text.ToString16()); }

// A JavaScript string literal for any text: quotes, backslashes, controls and the two line
// separators that end a line in older engines are escaped.
QString ScriptString(const QString& text) {
  QString out = QStringLiteral("\"");
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'"' || u == u'\\') {
      out += QLatin1Char('\\');
      out += c;
    } else if (u < 0x20 || u == 0x2028 || u == 0x2029 || u == 0x7f) {
      out += QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QLatin1Char('0'));
    } else {
      out += c;
    }
  }
  return out + QLatin1Char('"');
}

// Visits every frame element of the document and of the same-origin documents inside it, and
// applies `act(frame, argument)` to those whose src or current address is `url`. Evaluates to
// the number of frames acted on.
const char* const kSubFrameScript = R"JS(
(function (url, argument, act) {
  var count = 0;
  function visit(doc) {
    var frames = doc.querySelectorAll('iframe, frame');
    for (var i = 0; i < frames.length; ++i) {
      var frame = frames[i], address = null;
      try { address = frame.contentWindow.location.href; } catch (e) {}
      if (frame.src === url || address === url) {
        act(frame, argument);
        ++count;
        continue;
      }
      try { if (frame.contentDocument) visit(frame.contentDocument); } catch (e) {}
    }
  }
  visit(document);
  return count;
})(%1, %2, %3)
)JS";

}  // namespace

FrameImpl::FrameImpl(BrowserImpl* browser, bool main, const QString& url)
    : browser_(browser), main_(main), id_(Context::Get().NextFrameId()), url_(url) {}

CefRefPtr<FrameImpl> FrameImpl::MakeMain(BrowserImpl* browser) {
  return new FrameImpl(browser, true, QString());
}

CefRefPtr<FrameImpl> FrameImpl::MakeSub(CefRefPtr<BrowserImpl> browser, const QString& url) {
  CefRefPtr<FrameImpl> frame = new FrameImpl(browser.get(), false, url);
  frame->keep_ = browser;
  return frame;
}

bool FrameImpl::IsValid() { return browser_ != nullptr && browser_->IsOpen(); }

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() { return browser_; }

CefString FrameImpl::GetURL() {
  if (!main_) return CefString(url_.toStdU16String());
  if (!OnMainThread() || !IsValid() || browser_->Page() == nullptr) return CefString();
  return CefString(browser_->Page()->url().toString(QUrl::FullyEncoded).toStdU16String());
}

void FrameImpl::LoadURL(const CefString& url) {
  CefRefPtr<FrameImpl> self(this);
  const QUrl target = UrlFromCef(url);
  // Later, not now: a client may call this from inside the page's own navigation signal.
  PostToMain([self, target] {
    if (!self->IsValid()) return;
    if (self->main_) {
      self->browser_->Page()->load(target);
      return;
    }
    const QString address = target.toString(QUrl::FullyEncoded);
    self->ActOnSubFrame(QStringLiteral("LoadURL"),
                        QStringLiteral("function (frame, url) { frame.src = url; }"), address);
    self->url_ = address;
  });
}

void FrameImpl::LoadString(const CefString& string_val, const CefString& url) {
  CefRefPtr<FrameImpl> self(this);
  const QString html = FromCef(string_val);
  const QUrl address = UrlFromCef(url);
  PostToMain([self, html, address] {
    if (!self->IsValid()) return;
    if (self->main_) {
      self->browser_->Page()->ShowHtml(html, address);
      return;
    }
    // A sub-frame's text can only be its srcdoc, whose address is about:srcdoc.
    self->ActOnSubFrame(QStringLiteral("LoadString"),
                        QStringLiteral("function (frame, html) { frame.srcdoc = html; }"), html);
  });
}

void FrameImpl::Reload() {
  CefRefPtr<FrameImpl> self(this);
  PostToMain([self] {
    if (!self->IsValid()) return;
    if (self->main_) {
      self->browser_->Page()->triggerAction(QWebEnginePage::Reload);
      return;
    }
    self->ActOnSubFrame(
        QStringLiteral("Reload"),
        QStringLiteral("function (frame) { frame.contentWindow.location.reload(); }"), QString());
  });
}

void FrameImpl::ActOnSubFrame(const QString& what, const QString& action, const QString& argument) {
  const QString script =
      QString::fromLatin1(kSubFrameScript).arg(ScriptString(url_), ScriptString(argument), action);
  const std::string operation = what.toStdString();
  const std::string address = url_.toStdString();
  browser_->Page()->runJavaScript(script, [operation, address](const QVariant& result) {
    if (result.toInt() == 0) {
      std::fprintf(stderr,
                   "cef: %s: no frame at %s is reachable from the main document (it is gone, "
                   "or a cross-origin frame was asked to run script)\n",
                   operation.c_str(), address.c_str());
    }
  });
}

}  // namespace cefqt
