#include "controls/ButtonPicture.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace pinxel {

namespace {
// black + (white - black) * paint / 255, channel by channel, on premultiplied pixels (the
// alpha is the same in both).
QImage Mixed(const QImage& black, const QImage& white, QRgb paint) {
  QImage result(black.size(), QImage::Format_ARGB32_Premultiplied);
  const int weight[3] = {qRed(paint), qGreen(paint), qBlue(paint)};
  for (int y = 0; y < result.height(); ++y) {
    const auto* b = reinterpret_cast<const QRgb*>(black.constScanLine(y));
    const auto* w = reinterpret_cast<const QRgb*>(white.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x) {
      const auto mix = [&](int low, int high, int k) { return low + ((high - low) * k + 127) / 255; };
      out[x] = qRgba(mix(qRed(b[x]), qRed(w[x]), weight[0]), mix(qGreen(b[x]), qGreen(w[x]), weight[1]),
                     mix(qBlue(b[x]), qBlue(w[x]), weight[2]), qAlpha(b[x]));
    }
  }
  return result;
}
}  // namespace

struct ButtonPicture::Data {
  // Vector artwork is parsed on first use, on whichever thread first needs it: a window
  // makes far more pictures (every hot and pressed look) than it shows at once.
  std::function<QByteArray()> source;
  bool lazy = false;  // made from `source`: fixed at construction, read by every thread
  std::once_flag parsed;
  std::unique_ptr<QSvgRenderer> svgRenderer;
  Drawing drawing = Drawing::Cached;
  QImage image;
  // A paint mix: the two renders it is made from, and its paint colour.
  std::shared_ptr<Data> mixBlack, mixWhite;
  QRgb mixPaint = 0;
  // Renders and the cache are shared by every copy, on any thread.
  std::mutex renderMutex;
  // A few renders per picture: a button is usually shown at one size, sometimes two
  // while the window is resized; the oldest render is dropped first.
  std::vector<std::pair<QSize, QImage>> cache;
  static constexpr std::size_t CacheSize = 3;

  bool isMix() const { return bool(mixBlack); }
  bool isVector() const { return lazy || svgRenderer || isMix(); }
  bool isValid() { return isMix() ? mixBlack->isValid() && mixWhite->isValid() : svg() != nullptr; }
  QSize naturalSize() {
    if (isMix()) return mixBlack->naturalSize();
    return svg() ? svg()->viewBoxF().size().toSize() : QSize();
  }

  // The parsed artwork; null for a bitmap or artwork that is not valid SVG.
  QSvgRenderer* svg() {
    if (lazy) std::call_once(parsed, [this] { Parse(); });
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

  QImage renderCached(const QSize& size) {
    const std::lock_guard lock(renderMutex);
    for (const auto& [cachedSize, cachedImage] : cache) {
      if (cachedSize == size) return cachedImage;
    }
    QImage result;
    if (isMix()) {
      result = Mixed(mixBlack->renderCached(size), mixWhite->renderCached(size), mixPaint);
    } else {
      result = QImage(size, QImage::Format_ARGB32_Premultiplied);
      result.fill(Qt::transparent);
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
  picture.m_data->lazy = true;
  picture.m_data->drawing = drawing;
  return picture;
}

ButtonPicture ButtonPicture::fromPaintMix(const ButtonPicture& black, const ButtonPicture& white, QRgb paint) {
  if (!black.m_data || !white.m_data || !black.m_data->isVector() || !white.m_data->isVector()) return {};
  ButtonPicture picture;
  picture.m_data = std::make_shared<Data>();
  picture.m_data->mixBlack = black.m_data;
  picture.m_data->mixWhite = white.m_data;
  picture.m_data->mixPaint = paint;
  return picture;
}

ButtonPicture ButtonPicture::fromImage(const QImage& image) {
  if (image.isNull()) return {};
  ButtonPicture picture;
  picture.m_data = std::make_shared<Data>();
  picture.m_data->image = image;
  return picture;
}

bool ButtonPicture::isEmpty() const { return !m_data || (m_data->isVector() && !m_data->isValid()); }

bool ButtonPicture::isSvg() const { return m_data && m_data->isVector() && m_data->isValid(); }

bool ButtonPicture::isCachedSvg() const { return m_data && m_data->isVector() && m_data->drawing == Drawing::Cached; }

QSize ButtonPicture::naturalSize() const {
  if (!m_data) return {};
  if (m_data->isVector()) return m_data->naturalSize();
  return m_data->image.size();
}

QImage ButtonPicture::render(const QSize& size) const {
  if (!m_data || size.isEmpty()) return {};
  if (m_data->isVector()) return m_data->isValid() ? m_data->renderCached(size) : QImage();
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
  if (!m_data->isValid()) return;
  if (m_data->drawing == Drawing::Direct) {
    // Only the painter's clip (the part being repainted) is rasterised.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_data->svg()->render(&painter, target);
    painter.restore();
    return;
  }
  // Render at the number of device pixels the target really covers, so the artwork
  // stays sharp on large and high-density screens.
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QRectF onDevice = painter.transform().mapRect(target);
  const QSize pixels(std::max(1, qRound(onDevice.width() * ratio)), std::max(1, qRound(onDevice.height() * ratio)));
  const QImage image = m_data->renderCached(pixels);
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image);
  painter.restore();
}

void ButtonPicture::releaseRenders() const {
  if (!m_data) return;
  const std::lock_guard lock(m_data->renderMutex);
  m_data->cache.clear();
  m_data->cache.shrink_to_fit();
}

bool ButtonPicture::sameAs(const ButtonPicture& other) const { return m_data == other.m_data; }

}  // namespace pinxel
