#include "image_cache.h"

#include <QFileInfo>
#include <QPainter>

#include <map>

namespace kit {

std::unique_ptr<SkinImage> SkinImage::Load(const QString& path, QString* error) {
  if (!QFileInfo(path).isFile()) {
    *error = QStringLiteral("not found");
    return nullptr;
  }
  auto image = std::make_unique<SkinImage>();
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    image->m_svg = std::make_unique<QSvgRenderer>(path);
    if (!image->m_svg->isValid()) {
      *error = QStringLiteral("is not a readable SVG file");
      return nullptr;
    }
  } else if (!image->m_raster.load(path)) {
    *error = QStringLiteral("is not a readable image file");
    return nullptr;
  }
  return image;
}

void SkinImage::Draw(QPainter& painter, const QRectF& target) const {
  painter.save();
  if (m_svg) {
    painter.setRenderHint(QPainter::Antialiasing);
    m_svg->render(&painter, target);
  } else {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_raster);
  }
  painter.restore();
}

QSize SkinImage::Size() const {
  if (m_svg) return m_svg->defaultSize();
  // A raster image made for a high-density screen says so by its device pixel ratio.
  return (QSizeF(m_raster.size()) / m_raster.devicePixelRatio()).toSize();
}

const SkinImage* CachedSkinImage(const QString& path, QString* error) {
  struct Entry {
    std::unique_ptr<SkinImage> image;
    QString error;
  };
  static std::map<QString, Entry> cache;
  auto it = cache.find(path);
  if (it == cache.end()) {
    Entry entry;
    entry.image = SkinImage::Load(path, &entry.error);
    it = cache.emplace(path, std::move(entry)).first;
  }
  if (!it->second.image && error) *error = it->second.error;
  return it->second.image.get();
}

}  // namespace kit
