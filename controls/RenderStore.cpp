#include "controls/RenderStore.h"

#include "files/MemoryMap.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>

namespace pinxel {

namespace {
// A render file: this header, then the pixels row by row, 32-bit words in the machine's
// byte order (the order mark tells a file from another kind of machine): premultiplied ARGB,
// or for an opaque render the same words marked as RGB (whose alpha is always full).
struct Header {
  std::array<char, 8> magic;
  std::uint32_t byteOrder;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t opaque;
  std::uint32_t reserved[2];
};
static_assert(sizeof(Header) == 32);

constexpr std::array<char, 8> Magic{'P', 'X', 'R', 'E', 'N', 'D', '0', '1'};
constexpr std::uint32_t ByteOrderMark = 0x01020304;
// Larger renders are not worth a file (nothing the program shows is near this).
constexpr qint64 MaxPixels = qint64(8192) * 8192;

qint64 PixelBytes(QSize size) { return qint64(size.width()) * size.height() * 4; }

std::atomic<std::shared_ptr<const RenderStore>>& SharedStore() {
  static std::atomic<std::shared_ptr<const RenderStore>> store;
  return store;
}
}  // namespace

RenderStore::RenderStore(QString folder) : m_folder(std::move(folder)) {}

QByteArray RenderStore::ArtKey(const QByteArray& artwork) {
  return QCryptographicHash::hash(artwork, QCryptographicHash::Sha256).toHex().left(32);
}

QString RenderStore::ProgramFolder(const QString& cacheFolder, const QString& version) {
  if (cacheFolder.isEmpty()) return {};
  return QDir(cacheFolder).filePath(QStringLiteral("pinxel/renders-%1-qt%2").arg(version, QLatin1String(qVersion())));
}

QString RenderStore::FilePath(const QByteArray& artKey, QSize size) const {
  return QDir(m_folder).filePath(
      QStringLiteral("%1-%2x%3.render").arg(QLatin1String(artKey)).arg(size.width()).arg(size.height()));
}

QImage RenderStore::Load(const QByteArray& artKey, QSize size, Access access) const {
  if (m_folder.isEmpty() || artKey.isEmpty() || size.isEmpty() || qint64(size.width()) * size.height() > MaxPixels)
    return {};
  QFile file(FilePath(artKey, size));
  if (!file.open(QIODevice::ReadOnly)) return {};
  Header header;
  if (file.size() != qint64(sizeof header) + PixelBytes(size) ||
      file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header) || header.magic != Magic ||
      header.byteOrder != ByteOrderMark || header.width != std::uint32_t(size.width()) ||
      header.height != std::uint32_t(size.height()) || header.opaque > 1)
    return {};
  const QImage::Format format = header.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
  if (access == Access::Mapped) {
    // Mapped past the file object's life: the mapping goes with the last copy of the image,
    // read-only (a copy that is written to becomes a copy of its own).
    MemoryMap mapping = MemoryMap::OfFile(file.handle(), std::size_t(file.size()));
    if (!mapping) return {};
    const uchar* pixels = mapping.data() + sizeof header;
    void* handed = std::move(mapping).Hand();
    QImage render(pixels, size.width(), size.height(), qsizetype(size.width()) * 4, format, MemoryMap::Free, handed);
    if (render.isNull()) MemoryMap::Free(handed);
    return render;
  }
  QImage render(size, format);
  if (render.isNull() || render.bytesPerLine() != qsizetype(size.width()) * 4) return {};
  if (file.read(reinterpret_cast<char*>(render.bits()), PixelBytes(size)) != PixelBytes(size)) return {};
  return render;
}

void RenderStore::Save(const QByteArray& artKey, const QImage& render) const {
  if (m_folder.isEmpty() || artKey.isEmpty() || render.isNull() || qint64(render.width()) * render.height() > MaxPixels)
    return;
  TrimOnce();
  const bool opaque = render.format() == QImage::Format_RGB32;
  const QImage pixels = opaque || render.format() == QImage::Format_ARGB32_Premultiplied
                            ? render
                            : render.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (!QDir().mkpath(m_folder)) return;
  Header header{};
  header.magic = Magic;
  header.byteOrder = ByteOrderMark;
  header.width = std::uint32_t(pixels.width());
  header.height = std::uint32_t(pixels.height());
  header.opaque = opaque ? 1 : 0;
  // Written aside and renamed into place: a reader finds a whole file or none.
  QSaveFile file(FilePath(artKey, pixels.size()));
  if (!file.open(QIODevice::WriteOnly)) return;
  bool written = file.write(reinterpret_cast<const char*>(&header), sizeof header) == qint64(sizeof header);
  const qint64 rowBytes = qint64(pixels.width()) * 4;
  for (int y = 0; written && y < pixels.height(); ++y)
    written = file.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes) == rowBytes;
  if (written)
    file.commit();
  else
    file.cancelWriting();
}

void RenderStore::SaveLater(const QByteArray& artKey, const QImage& render) const {
  if (m_folder.isEmpty() || artKey.isEmpty() || render.isNull()) return;
  const std::lock_guard lock(m_pendingMutex);
  m_pending.emplace_back(artKey, render);
}

void RenderStore::SavePending() const {
  std::vector<std::pair<QByteArray, QImage>> pending;
  {
    const std::lock_guard lock(m_pendingMutex);
    pending.swap(m_pending);
  }
  for (const auto& [key, render] : pending) Save(key, render);
}

void RenderStore::TrimOnce() const {
  std::call_once(m_trimmed, [this] {
    const QFileInfo self(m_folder);
    const QDir parent = self.dir();
    for (const QString& other : parent.entryList({QStringLiteral("renders-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
      if (other != self.fileName()) QDir(parent.filePath(other)).removeRecursively();
    // Every file counts, also what a write cut short by the end of the program left behind.
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden);
    qint64 total = 0;
    for (const QFileInfo& file : files) total += file.size();
    if (total <= MaxBytes) return;
    for (const QFileInfo& file : files) QFile::remove(file.absoluteFilePath());
  });
}

void RenderStore::SetShared(std::shared_ptr<const RenderStore> store) { SharedStore().store(std::move(store)); }

std::shared_ptr<const RenderStore> RenderStore::Shared() { return SharedStore().load(); }

}  // namespace pinxel
