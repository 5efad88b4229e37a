#include "heap_trim.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace cefqt {

void TrimHeapSoon() {
#if defined(__GLIBC__)
  // A moment after the view went: the engine frees a closed page's objects over its next
  // tasks, and its render process host once that process has gone.
  constexpr int kTrimDelayMs = 2000;
  // Owned by the application, so that it goes with it; after that there is nothing to trim for.
  static QPointer<QTimer> timer = [] {
    auto* t = new QTimer(QCoreApplication::instance());
    t->setSingleShot(true);
    t->setInterval(kTrimDelayMs);
    QObject::connect(t, &QTimer::timeout, [] { malloc_trim(0); });
    return QPointer<QTimer>(t);
  }();
  if (timer) timer->start();
#endif
}

}  // namespace cefqt
