#include "browser_view.h"

#include "browser.h"

namespace cefqt {

BrowserView::BrowserView(BrowserImpl* browser, QWidget* parent)
    : QWebEngineView(parent), browser_(browser) {
  if (parent == nullptr) setAttribute(Qt::WA_DeleteOnClose);
}

BrowserView::~BrowserView() {
  // Still a whole view here, with the page alive: the browser can detach and tell its client.
  if (browser_ != nullptr) browser_->ViewDestroyed();
}

}  // namespace cefqt
