#include "browser_view.h"

#include "browser.h"
#include "browser_page.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QQuickWidget>
#include <QWebEnginePage>

namespace cefqt {

BrowserView::BrowserView(BrowserImpl* browser, QWidget* parent)
    : QWebEngineView(parent), browser_(browser) {
  if (parent == nullptr) setAttribute(Qt::WA_DeleteOnClose);
}

BrowserView::~BrowserView() {
  // Still a whole view here, with the page alive: the browser can detach and tell its client.
  if (browser_ != nullptr) browser_->ViewDestroyed();
  // A page that waits in a dialog is inside a call from the engine: it must outlive this view.
  // Looked for among the children, not asked of page(), which would make a page for a view
  // that has none yet. A copy of the list: an orphaned page leaves it.
  const QObjectList children = this->children();
  for (QObject* child : children) {
    if (auto* waiting = dynamic_cast<BrowserPage*>(child); waiting && waiting->InDialog()) {
      waiting->Orphan();
    }
  }
}

namespace {

// The Windows virtual-key code of a Qt key, for the keys a client may want to catch.
int VirtualKeyOf(int key, Qt::KeyboardModifiers modifiers) {
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 0x70 + (key - Qt::Key_F1);
  const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
  if (keypad && key == Qt::Key_0) return 0x60;                                   // VK_NUMPAD0
  if (key == Qt::Key_Plus || key == Qt::Key_Equal) return keypad ? 0x6B : 0xBB;  // VK_ADD, OEM_PLUS
  if (key == Qt::Key_Minus || key == Qt::Key_Underscore) return keypad ? 0x6D : 0xBD;
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  switch (key) {
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_Tab:
      return 0x09;
    case Qt::Key_Backspace:
      return 0x08;
    default:
      return 0;
  }
}

}  // namespace

void BrowserView::childEvent(QChildEvent* event) {
  QWebEngineView::childEvent(event);
  if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
  // The engine's drawing widget clears to white until the engine hands it the page's background
  // colour, which comes later than its first paint: until then the page's place would flash
  // white. It is given the colour when it is first polished (fully made, not yet painted).
  // The widget is made for the view's page, so asking page() for it makes no page of its own.
  if (event->polished()) {
    if (auto* drawing = qobject_cast<QQuickWidget*>(event->child())) {
      drawing->setClearColor(page()->backgroundColor());
    }
  }
}

bool BrowserView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && browser_ != nullptr) {
    if (auto* page = dynamic_cast<BrowserPage*>(this->page())) page->ProbeRenderer();
    auto* key = static_cast<QKeyEvent*>(event);
    CefKeyEvent cef;
    cef.type = KEYEVENT_RAWKEYDOWN;
    cef.windows_key_code = VirtualKeyOf(key->key(), key->modifiers());
    cef.native_key_code = static_cast<int>(key->nativeScanCode());
    if (key->modifiers() & Qt::ShiftModifier) cef.modifiers |= EVENTFLAG_SHIFT_DOWN;
    if (key->modifiers() & Qt::ControlModifier) cef.modifiers |= EVENTFLAG_CONTROL_DOWN;
    if (key->modifiers() & Qt::AltModifier) cef.modifiers |= EVENTFLAG_ALT_DOWN;
    if (cef.windows_key_code != 0 && browser_->KeyPressed(cef)) return true;
  }
  return QWebEngineView::eventFilter(watched, event);
}

}  // namespace cefqt
