#include "pictures/LargeBuffers.h"

#include "files/MemoryMap.h"

#include <sys/mman.h>

#include <cstdint>
#include <utility>

namespace pinxel {

namespace {
constexpr std::size_t HugePage = std::size_t(2) << 20;
// Below this, huge pages would waste more memory than the faults they save cost.
constexpr std::size_t WorthHugePages = std::size_t(4) << 20;

}  // namespace

void AdviseHugePages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
  if (size < WorthHugePages) return;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + HugePage - 1) & ~(HugePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(HugePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

QImage NewLargeImage(int width, int height, QImage::Format format) {
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  if (width < 1 || height < 1 || depth < 8) return QImage(width, height, format);
  const qsizetype bytesPerLine = ((qsizetype(width) * depth + 31) / 32) * 4;
  const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(height);
  if (bytes < WorthHugePages) return QImage(width, height, format);
  // Mapped with a huge page of slack, so the pixels can start on a huge-page boundary.
  const std::size_t length = bytes + HugePage;
  MemoryMap mapping = MemoryMap::Anonymous(length);
  if (!mapping) return QImage(width, height, format);
  auto* pixels =
      reinterpret_cast<uchar*>((reinterpret_cast<std::uintptr_t>(mapping.data()) + HugePage - 1) & ~(HugePage - 1));
  AdviseHugePages(pixels, bytes);
  void* handed = std::move(mapping).Hand();
  QImage image(pixels, width, height, bytesPerLine, format, MemoryMap::Free, handed);
  if (image.isNull()) MemoryMap::Free(handed);
  return image;
}

}  // namespace pinxel
