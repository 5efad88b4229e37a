// The images of skins, read once per process and shared by every window.
#pragma once

#include <QImage>
#include <QString>
#include <QSvgRenderer>

#include <memory>

class QPainter;
class QRectF;

namespace kit {

// SkinImage: a PNG (or other raster) image, or an SVG drawn as vectors at whatever size it is
// given, so it stays crisp at any scale. Owned by the cache.
class SkinImage {
 public:
  static std::unique_ptr<SkinImage> Load(const QString& path, QString* error);
  void Draw(QPainter& painter, const QRectF& target) const;
  QSize Size() const;

 private:
  QImage m_raster;
  std::unique_ptr<QSvgRenderer> m_svg;
};

// The image at an absolute path, or null (with the reason in *error) when it cannot be read.
// A failure is remembered too, so a missing file is looked for once. Main thread only.
const SkinImage* CachedSkinImage(const QString& path, QString* error);

}  // namespace kit
