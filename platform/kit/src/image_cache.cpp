#include "image_cache.h"

#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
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

namespace {

// Enough for an image shown at two sizes at once and a third on the way (a window resized).
constexpr size_t kKeptPerImage = 3;
// Renderings up to this many device pixels are always kept (1 MB at the most each). Larger ones
// are kept once the image has been drawn mostly in full twice at the same size.
constexpr qint64 kSmallRendering = 512 * 512;

// How many device pixels of `target` (device coordinates) this paint can change: the part
// inside the paint's region and the painter's clip.
qint64 VisibleArea(QPainter& painter, const QRect& target) {
  QRegion visible(target);
  if (const QPaintEngine* engine = painter.paintEngine()) {
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) visible &= system;
  }
  if (painter.hasClipping()) visible &= painter.deviceTransform().map(painter.clipRegion());
  qint64 area = 0;
  for (const QRect& rect : visible) area += qint64(rect.width()) * rect.height();
  return area;
}

}  // namespace

void SkinImage::DrawSvg(QPainter& painter, const QRectF& target) const {
  const auto drawVectors = [&] {
    painter.setRenderHint(QPainter::Antialiasing);
    m_svg->render(&painter, target);
  };
  // A copy of a rendering looks the same as vectors drawn in place only when the target maps
  // onto whole device pixels without rotation; anything else is drawn as vectors.
  const QTransform& device = painter.deviceTransform();
  const QRectF mapped = device.mapRect(target);
  const QSize pixels = mapped.size().toSize();
  if (device.type() > QTransform::TxScale || pixels.isEmpty() ||
      mapped != QRectF(mapped.toRect())) {
    drawVectors();
    return;
  }
  const qreal ratio = painter.device()->devicePixelRatioF();
  for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
    if (it->size() == pixels && it->devicePixelRatio() == ratio) {
      std::rotate(m_kept.begin(), it, it + 1);
      painter.drawImage(target, m_kept.front());
      return;
    }
  }
  const qint64 area = qint64(pixels.width()) * pixels.height();
  if (area > kSmallRendering) {
    // Most of a large image lies outside what this paint changes (a window's background around
    // a child window, a hovered button over it): vectors cost only the part that is drawn.
    if (2 * VisibleArea(painter, mapped.toRect()) < area) {
      drawVectors();
      return;
    }
    // Drawn in full for the first time at this size: it may never be again (a game window's
    // background, covered by the game from its next paint on).
    const auto seen = std::find(m_drawnOnce.begin(), m_drawnOnce.end(), pixels);
    if (seen == m_drawnOnce.end()) {
      if (m_drawnOnce.size() == kKeptPerImage) m_drawnOnce.pop_back();
      m_drawnOnce.insert(m_drawnOnce.begin(), pixels);
      drawVectors();
      return;
    }
    m_drawnOnce.erase(seen);
  }
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter onImage(&image);
    onImage.setRenderHint(QPainter::Antialiasing);
    m_svg->render(&onImage, QRectF(QPointF(0, 0), QSizeF(pixels)));
  }
  image.setDevicePixelRatio(ratio);
  painter.drawImage(target, image);
  if (m_kept.size() == kKeptPerImage) m_kept.pop_back();
  m_kept.insert(m_kept.begin(), std::move(image));
}

void SkinImage::Draw(QPainter& painter, const QRectF& target) const {
  painter.save();
  if (m_svg) {
    DrawSvg(painter, target);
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
