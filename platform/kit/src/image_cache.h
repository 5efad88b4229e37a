// The images of skins, read once per process and shared by every window.
#pragma once

#include <QImage>
#include <QString>
#include <QSvgRenderer>

#include <memory>
#include <vector>

class QPainter;
class QRectF;

namespace kit {

// SkinImage: a PNG (or other raster) image, or an SVG drawn as vectors at whatever size it is
// given, so it stays crisp at any scale. Owned by the cache.
//
// A window repaints its skin often at the same sizes (every hover, every layout, every time it
// is shown), and an SVG with many shapes (a launcher's painted background) takes a hundred
// milliseconds to render where copying its pixels takes one. So an SVG is rendered into an image
// that is kept and copied: at once when it is small (buttons, icons); when it is large, once it
// has been drawn mostly in full a second time at that size (a launcher's background, repainted
// whole each time the launcher shows). A large image drawn in full once and then only in part (a
// game window's background around the game) is not worth its memory: the parts are drawn as
// vectors, which costs only what is drawn.
class SkinImage {
 public:
  static std::unique_ptr<SkinImage> Load(const QString& path, QString* error);
  void Draw(QPainter& painter, const QRectF& target) const;
  QSize Size() const;

 private:
  void DrawSvg(QPainter& painter, const QRectF& target) const;

  QImage m_raster;
  std::unique_ptr<QSvgRenderer> m_svg;
  mutable std::vector<QImage> m_kept;      // renderings of the SVG, most recently used first
  mutable std::vector<QSize> m_drawnOnce;  // large sizes drawn in full once, not kept yet
};

// The image at an absolute path, or null (with the reason in *error) when it cannot be read.
// A failure is remembered too, so a missing file is looked for once. Main thread only.
const SkinImage* CachedSkinImage(const QString& path, QString* error);

}  // namespace kit
