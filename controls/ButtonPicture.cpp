#include "controls/ButtonPicture.h"

#include "controls/RenderStore.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>

#include <algorithm>
#include <atomic>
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

// A render without a single see-through pixel is marked opaque (RGB32): it is then copied
// onto the screen rather than blended.
void MarkIfOpaque(QImage& render) {
  for (int y = 0; y < render.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(render.constScanLine(y));
    for (int x = 0; x < render.width(); ++x)
      if (qAlpha(line[x]) != 255) return;
  }
  render.reinterpretAsFormat(QImage::Format_RGB32);
}
}  // namespace

struct ButtonPicture::Data {
  // Vector artwork is parsed on first use, on whichever thread first needs it: a window
  // makes far more pictures (every hot and pressed look) than it shows at once.
  std::function<QByteArray()> source;
  bool lazy = false;  // made from `source`: fixed at construction, read by every thread
  std::once_flag sourced;
  QByteArray svgBytes;  // from `source`, until parsed
  QByteArray artKey;    // the artwork's key in the render store; empty for a bitmap
  std::once_flag parsed;
  std::unique_ptr<QSvgRenderer> svgRenderer;
  // A render of this artwork came from the store: the artwork is valid without parsing it.
  std::atomic<bool> storedRender{false};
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

  bool IsMix() const { return bool(mixBlack); }
  bool IsVector() const { return lazy || svgRenderer || IsMix(); }
  bool IsValid() { return IsMix() ? mixBlack->IsValid() && mixWhite->IsValid() : storedRender || Svg() != nullptr; }
  QSize NaturalSize() {
    if (IsMix()) return mixBlack->NaturalSize();
    return Svg() ? Svg()->viewBoxF().size().toSize() : QSize();
  }

  const QByteArray& Key() {
    if (lazy) {
      std::call_once(sourced, [this] {
        svgBytes = std::exchange(source, nullptr)();
        if (!svgBytes.isEmpty()) artKey = RenderStore::ArtKey(svgBytes);
      });
    }
    return artKey;
  }

  // The parsed artwork; null for a bitmap or artwork that is not valid SVG.
  QSvgRenderer* Svg() {
    if (lazy) std::call_once(parsed, [this] { Parse(); });
    return svgRenderer.get();
  }

  void Parse() {
    Key();
    const QByteArray data = std::exchange(svgBytes, {});
    auto renderer = std::make_unique<QSvgRenderer>();
    if (data.isEmpty() || !renderer->load(data) || !renderer->isValid()) return;
    // Parsed on a worker, the renderer still belongs with the windows that paint it.
    if (const QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread())
      renderer->moveToThread(app->thread());
    svgRenderer = std::move(renderer);
  }

  // The render kept at `size`, or a null image; renderMutex held.
  QImage FindKept(const QSize& size) const {
    for (const auto& [cachedSize, cachedImage] : cache) {
      if (cachedSize == size) return cachedImage;
    }
    return {};
  }

  // A render kept for Paint(), or a null image.
  QImage KeptRender(const QSize& size) {
    const std::lock_guard lock(renderMutex);
    return FindKept(size);
  }

  // The artwork at `size`: kept, from the store, or rendered (and then stored); a null
  // image for artwork that is not valid.
  QImage RenderCached(const QSize& size) {
    const std::lock_guard lock(renderMutex);
    QImage result = FindKept(size);
    if (!result.isNull()) return result;
    if (IsMix()) {
      const QImage black = mixBlack->RenderCached(size);
      const QImage white = mixWhite->RenderCached(size);
      if (black.isNull() || white.isNull()) return {};
      result = Mixed(black, white, mixPaint);
    } else {
      const std::shared_ptr<const RenderStore> store = RenderStore::Shared();
      // A directly drawn picture keeps its render only for a moment: it is read from the
      // file's own pages rather than copied.
      if (store)
        result = store->Load(Key(), size,
                             drawing == Drawing::Direct ? RenderStore::Access::Mapped : RenderStore::Access::Copied);
      if (!result.isNull()) {
        storedRender = true;
      } else {
        if (!Svg()) return {};
        result = QImage(size, QImage::Format_ARGB32_Premultiplied);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        Svg()->render(&painter, QRectF(0, 0, size.width(), size.height()));
        painter.end();
        MarkIfOpaque(result);
        if (store) store->SaveLater(Key(), result);
      }
    }
    if (cache.size() >= CacheSize) cache.erase(cache.begin());
    cache.emplace_back(size, result);
    return result;
  }
};

ButtonPicture::ButtonPicture() = default;

ButtonPicture ButtonPicture::FromSvgFile(const QString& path) {
  auto renderer = std::make_unique<QSvgRenderer>();
  if (!renderer->load(path) || !renderer->isValid()) return {};
  ButtonPicture picture;
  picture.m_data = std::make_shared<Data>();
  picture.m_data->svgRenderer = std::move(renderer);
  return picture;
}

ButtonPicture ButtonPicture::FromSvgData(const QByteArray& svg, Drawing drawing) {
  auto renderer = std::make_unique<QSvgRenderer>();
  if (svg.isEmpty() || !renderer->load(svg) || !renderer->isValid()) return {};
  ButtonPicture picture;
  picture.m_data = std::make_shared<Data>();
  picture.m_data->svgRenderer = std::move(renderer);
  picture.m_data->artKey = RenderStore::ArtKey(svg);
  picture.m_data->drawing = drawing;
  return picture;
}

ButtonPicture ButtonPicture::FromSvgSource(std::function<QByteArray()> source, Drawing drawing) {
  if (!source) return {};
  ButtonPicture picture;
  picture.m_data = std::make_shared<Data>();
  picture.m_data->source = std::move(source);
  picture.m_data->lazy = true;
  picture.m_data->drawing = drawing;
  return picture;
}

ButtonPicture ButtonPicture::FromPaintMix(const ButtonPicture& black, const ButtonPicture& white, QRgb paint) {
  if (!black.m_data || !white.m_data || !black.m_data->IsVector() || !white.m_data->IsVector()) return {};
  ButtonPicture picture;
  picture.m_data = std::make_shared<Data>();
  picture.m_data->mixBlack = black.m_data;
  picture.m_data->mixWhite = white.m_data;
  picture.m_data->mixPaint = paint;
  return picture;
}

ButtonPicture ButtonPicture::FromImage(const QImage& image) {
  if (image.isNull()) return {};
  ButtonPicture picture;
  picture.m_data = std::make_shared<Data>();
  picture.m_data->image = image;
  return picture;
}

bool ButtonPicture::IsEmpty() const { return !m_data || (m_data->IsVector() && !m_data->IsValid()); }

bool ButtonPicture::IsSvg() const { return m_data && m_data->IsVector() && m_data->IsValid(); }

bool ButtonPicture::IsVectorArt() const { return m_data && m_data->IsVector(); }

bool ButtonPicture::IsCachedSvg() const { return m_data && m_data->IsVector() && m_data->drawing == Drawing::Cached; }

QSize ButtonPicture::NaturalSize() const {
  if (!m_data) return {};
  if (m_data->IsVector()) return m_data->NaturalSize();
  return m_data->image.size();
}

QImage ButtonPicture::Render(const QSize& size) const {
  if (!m_data || size.isEmpty()) return {};
  if (m_data->IsVector()) return m_data->RenderCached(size);
  QImage scaled = m_data->image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void ButtonPicture::Paint(QPainter& painter, const QRectF& target) const {
  if (!m_data || target.isEmpty()) return;
  if (!m_data->IsVector()) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_data->image);
    painter.restore();
    return;
  }
  // The number of device pixels the target really covers: renders at that size keep the
  // artwork sharp on large and high-density screens.
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QRectF onDevice = painter.transform().mapRect(target);
  const QSize pixels(std::max(1, qRound(onDevice.width() * ratio)), std::max(1, qRound(onDevice.height() * ratio)));
  // Drawn straight through the painter unless a render was made ahead for this size.
  const QImage image = m_data->drawing == Drawing::Direct ? m_data->KeptRender(pixels) : m_data->RenderCached(pixels);
  if (image.isNull() && m_data->drawing == Drawing::Direct) {
    if (!m_data->Svg()) return;
    // Only the painter's clip (the part being repainted) is rasterised.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_data->Svg()->render(&painter, target);
    painter.restore();
    return;
  }
  if (image.isNull()) return;
  // A render of exactly the target's pixels is copied as it is, in bands: the painter
  // hands a blend of more than about a hundred rows to its worker threads, and for a
  // button's render the hand-off costs more than the blend (at start-up many times more).
  if (ratio == 1.0 && painter.transform().type() <= QTransform::TxTranslate && target.size() == QSizeF(image.size())) {
    constexpr int BandRows = 64;
    const bool opaque = !image.hasAlphaChannel();  // copied row by row on this thread anyway
    const int band = opaque ? image.height() : BandRows;
    for (int y = 0; y < image.height(); y += band)
      painter.drawImage(target.topLeft() + QPointF(0, y), image,
                        QRect(0, y, image.width(), std::min(band, image.height() - y)));
    return;
  }
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image);
  painter.restore();
}

void ButtonPicture::ReleaseRenders() const {
  if (!m_data) return;
  const std::lock_guard lock(m_data->renderMutex);
  m_data->cache.clear();
  m_data->cache.shrink_to_fit();
}

bool ButtonPicture::SameAs(const ButtonPicture& other) const { return m_data == other.m_data; }

}  // namespace pinxel
