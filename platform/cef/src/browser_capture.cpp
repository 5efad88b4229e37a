// What a browser's view shows, as a picture (a screenshot of the game), and the trace of its
// audio state.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstdio>

#include "browser.h"

namespace cefqt {

bool BrowserImpl::SaveViewAsPng(const CefString& path, int* width, int* height) {
  if (!Usable("SaveViewAsPng") || !view_) return false;
  // grab() renders the view and the engine's widget inside it at the device pixel ratio, so a
  // scaled screen gives the picture its full resolution.
  const QImage image = view_->grab().toImage();
  if (image.isNull()) {
    std::fprintf(stderr, "cef: SaveViewAsPng: the view gave no picture\n");
    return false;
  }
  const QString target = QString::fromStdU16String(path.ToString16());
  if (QFileInfo::exists(target)) {
    std::fprintf(stderr, "cef: SaveViewAsPng: %s exists; it is left alone\n", qPrintable(target));
    return false;
  }
  // Written under a name of its own beside the target, then renamed: the picture appears whole
  // or not at all. Qt's rename never replaces a file that exists, so the rename is also the
  // last word on the name being free.
  QTemporaryFile file(QFileInfo(target).absolutePath() + QStringLiteral("/.screenshot-XXXXXX"));
  if (!file.open()) {
    std::fprintf(stderr, "cef: SaveViewAsPng: cannot write beside %s: %s\n", qPrintable(target),
                 qPrintable(file.errorString()));
    return false;
  }
  if (!image.save(&file, "PNG") || !file.flush()) {
    std::fprintf(stderr, "cef: SaveViewAsPng: cannot write %s: %s\n", qPrintable(target),
                 qPrintable(file.errorString()));
    return false;  // the temporary file removes itself
  }
  file.close();
  if (!file.rename(target)) {
    std::fprintf(stderr, "cef: SaveViewAsPng: cannot name it %s: %s\n", qPrintable(target),
                 qPrintable(file.errorString()));
    return false;
  }
  file.setAutoRemove(false);  // it carries the picture's name now
  if (width != nullptr) *width = image.width();
  if (height != nullptr) *height = image.height();
  return true;
}

void BrowserImpl::TraceAudioMuted(bool muted) const {
  static const bool tracing = qgetenv("CEF_LAYER_TRACE").contains("audio");
  if (!tracing) return;
  std::fprintf(stderr, "cef: browser %d audio %s\n", id_, muted ? "muted" : "unmuted");
  std::fflush(stderr);
}

}  // namespace cefqt
