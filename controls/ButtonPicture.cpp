#include "controls/ButtonPicture.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

struct ButtonPicture::Data {
  // Vector artwork is parsed on first use, on whichever thread first needs it: a window
  // makes far more pictures (every hot and pressed look) than it shows at once.
  std::function<QByteArray()> source;
  std::once_flag parsed;
  std::unique_ptr<QSvgRenderer> svgRenderer;
  Drawing drawing = Drawing::Cached;
  QImage image;
  // A few renders per picture: a button is usually shown at one size, sometimes two
  // while the window is resized; the oldest render is dropped first.
  mutable std::vector<std::pair<QSize, QImage>> cache;
  static constexpr std::size_t CacheSize = 3;

  bool isVector() const { return bool(source) || svgRenderer; }

  // The parsed artwork; null for a bitmap or artwork that is not valid SVG.
  QSvgRenderer* svg() {
    if (source) std::call_once(parsed, [this] { Parse(); });
    return svgRenderer.get();
  }

  void Parse() {
    const QByteArray data = std::exchange(source, nullptr)();
    auto renderer = std::make_unique<QSvgRenderer>();
    if (data.isEmpty() || !renderer->load(data) || !renderer->isValid()) return;
    // Parsed on a worker, the renderer still belongs with the windows that paint it.
    if (const QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread())
      renderer->moveToThread(app->thread());
    svgRenderer = std::move(renderer);
  }

  QImage renderSvg(const QSize& size) {
    for (const auto& [cachedSize, cachedImage] : cache) {
      if (cachedSize == size) return cachedImage;
    }
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    {
      QPainter painter(&result);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      svg()->render(&painter, QRectF(0, 0, size.width(), size.height()));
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
  picture.m_data->svgRenderer = std::move(renderer);
  return picture;
}

ButtonPicture ButtonPicture::fromSvgData(const QByteArray& svg, Drawing drawing) {
  auto renderer = std::make_unique<QSvgRenderer>();
  if (svg.isEmpty() || !renderer->load(svg) || !renderer->isValid()) return {};
  ButtonPicture picture;
  picture.m_data = std::make_shared<Data>();
  picture.m_data->svgRenderer = std::move(renderer);
  picture.m_data->drawing = drawing;
  return picture;
}

ButtonPicture ButtonPicture::fromSvgSource(std::function<QByteArray()> source, Drawing drawing) {
  if (!source) return {};
  ButtonPicture picture;
  picture.m_data = std::make_shared<Data>();
  picture.m_data->source = std::move(source);
  picture.m_data->drawing = drawing;
  return picture;
}

ButtonPicture ButtonPicture::fromImage(const QImage& image) {
  if (image.isNull()) return {};
  ButtonPicture picture;
  picture.m_data = std::make_shared<Data>();
  picture.m_data->image = image;
  return picture;
}

bool ButtonPicture::isEmpty() const { return !m_data || (m_data->isVector() && !m_data->svg()); }

bool ButtonPicture::isSvg() const { return m_data && m_data->isVector() && m_data->svg(); }

bool ButtonPicture::isCachedSvg() const {
  return m_data && m_data->isVector() && m_data->drawing == Drawing::Cached;
}

QSize ButtonPicture::naturalSize() const {
  if (!m_data) return {};
  if (m_data->isVector()) return m_data->svg() ? m_data->svg()->viewBoxF().size().toSize() : QSize();
  return m_data->image.size();
}

QImage ButtonPicture::render(const QSize& size) const {
  if (!m_data || size.isEmpty()) return {};
  if (m_data->isVector()) return m_data->svg() ? m_data->renderSvg(size) : QImage();
  QImage scaled = m_data->image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void ButtonPicture::paint(QPainter& painter, const QRectF& target) const {
  if (!m_data || target.isEmpty()) return;
  if (!m_data->isVector()) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_data->image);
    painter.restore();
    return;
  }
  QSvgRenderer* svg = m_data->svg();
  if (!svg) return;
  if (m_data->drawing == Drawing::Direct) {
    // Only the painter's clip (the part being repainted) is rasterised.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    svg->render(&painter, target);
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
