#include "controls/ButtonPicture.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <utility>
#include <vector>

struct ButtonPicture::Data {
  std::unique_ptr<QSvgRenderer> svg;
  QImage image;
  // A few renders per picture: a button is usually shown at one size, sometimes two
  // while the window is resized; the oldest render is dropped first.
  mutable std::vector<std::pair<QSize, QImage>> cache;
  static constexpr std::size_t CacheSize = 3;

  QImage renderSvg(const QSize& size) const {
    for (const auto& [cachedSize, cachedImage] : cache) {
      if (cachedSize == size) return cachedImage;
    }
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    {
      QPainter painter(&result);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      svg->render(&painter, QRectF(0, 0, size.width(), size.height()));
    }
    if (cache.size() >= CacheSize) cache.erase(cache.begin());
    cache.emplace_back(size, result);
    return result;
  }
};

ButtonPicture::ButtonPicture() = default;

ButtonPicture ButtonPicture::fromSvgFile(const QString& path) {
  auto renderer = std::make_unique<QSvgRenderer>();
  if (!renderer->load(path) || !renderer->isValid()) return {};
  ButtonPicture picture;
  picture.m_data = std::make_shared<Data>();
  picture.m_data->svg = std::move(renderer);
  return picture;
}

ButtonPicture ButtonPicture::fromSvgData(const QByteArray& svg) {
  auto renderer = std::make_unique<QSvgRenderer>();
  if (svg.isEmpty() || !renderer->load(svg) || !renderer->isValid()) return {};
  ButtonPicture picture;
  picture.m_data = std::make_shared<Data>();
  picture.m_data->svg = std::move(renderer);
  return picture;
}

ButtonPicture ButtonPicture::fromImage(const QImage& image) {
  if (image.isNull()) return {};
  ButtonPicture picture;
  picture.m_data = std::make_shared<Data>();
  picture.m_data->image = image;
  return picture;
}

bool ButtonPicture::isEmpty() const { return !m_data; }

bool ButtonPicture::isSvg() const { return m_data && m_data->svg; }

QSize ButtonPicture::naturalSize() const {
  if (!m_data) return {};
  if (m_data->svg) return m_data->svg->viewBoxF().size().toSize();
  return m_data->image.size();
}

QImage ButtonPicture::render(const QSize& size) const {
  if (!m_data || size.isEmpty()) return {};
  if (m_data->svg) return m_data->renderSvg(size);
  QImage scaled = m_data->image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void ButtonPicture::paint(QPainter& painter, const QRectF& target) const {
  if (!m_data || target.isEmpty()) return;
  if (!m_data->svg) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_data->image);
    painter.restore();
    return;
  }
  // Render at the number of device pixels the target really covers, so the artwork
  // stays sharp on large and high-density screens.
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QRectF onDevice = painter.transform().mapRect(target);
  const QSize pixels(std::max(1, qRound(onDevice.width() * ratio)), std::max(1, qRound(onDevice.height() * ratio)));
  const QImage image = m_data->renderSvg(pixels);
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image);
  painter.restore();
}

bool ButtonPicture::sameAs(const ButtonPicture& other) const { return m_data == other.m_data; }
