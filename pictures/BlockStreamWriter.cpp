#include "pictures/BlockStreamWriter.h"

#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <thread>
#include <ucl/ucl.h>
#include <utility>
#include <vector>

namespace pinxel {

namespace {
// UCL's compressor sets up its match finder (about 800 KB in six allocations) on every call.
// For a 4 KB block that setup, fresh pages faulted in and cleared, costs about eighty times
// the compression itself. While a WorkAreaReuse lives on a thread, the allocations UCL frees
// there are kept and handed back to its next request of the same size. Every pointer is an
// ordinary malloc() pointer, so memory allocated or freed outside such a scope is plain
// malloc/free and nothing depends on the hooks staying installed.
class WorkAreaReuse {
public:
  WorkAreaReuse() : m_previous(std::exchange(t_active, this)) {}
  ~WorkAreaReuse() {
    t_active = m_previous;
    for (const Area& area : m_areas) std::free(area.memory);
  }
  WorkAreaReuse(const WorkAreaReuse&) = delete;
  WorkAreaReuse& operator=(const WorkAreaReuse&) = delete;

  static WorkAreaReuse* Active() { return t_active; }

  void* Allocate(ucl_uint size) {
    for (Area& area : m_areas)
      if (!area.inUse && area.size == size) {
        area.inUse = true;
        return area.memory;
      }
    void* memory = std::malloc(std::max<ucl_uint>(size, 1));
    if (memory) m_areas.push_back({memory, size, true});
    return memory;
  }
  // False for memory this scope did not hand out.
  bool Release(void* memory) {
    for (Area& area : m_areas)
      if (area.memory == memory) {
        area.inUse = false;
        return true;
      }
    return false;
  }

private:
  struct Area {
    void* memory;
    ucl_uint size;
    bool inUse;
  };
  static thread_local WorkAreaReuse* t_active;
  WorkAreaReuse* m_previous;
  std::vector<Area> m_areas;
};

thread_local WorkAreaReuse* WorkAreaReuse::t_active = nullptr;

ucl_voidp AllocateHook(ucl_uint size) {
  if (WorkAreaReuse* reuse = WorkAreaReuse::Active()) return reuse->Allocate(size);
  return std::malloc(size);
}

void FreeHook(ucl_voidp memory) {
  if (!memory) return;
  if (WorkAreaReuse* reuse = WorkAreaReuse::Active(); reuse && reuse->Release(memory)) return;
  std::free(memory);
}

constexpr qsizetype kMostThreads = 4;
constexpr qsizetype kFewestBlocksPerThread = 64;  // below that a thread costs more than it saves

bool InitialiseCompressor() {
  static const bool initialised = [] {
    if (ucl_init() != UCL_E_OK) return false;
    ucl_set_malloc_hooks(AllocateHook, FreeHook);
    return true;
  }();
  return initialised;
}

// The framed blocks of data[begin, end), `end - begin` a multiple of blockSize or the tail.
QByteArray CompressBlocks(const QByteArray& data, qsizetype begin, qsizetype end, uint32_t blockSize, int level) {
  // UCL's bound for incompressible input, the same as the reader's capacity.
  const uint32_t bound = blockSize + blockSize / 8 + 256;
  const auto packed = std::make_unique<unsigned char[]>(bound);
  WorkAreaReuse reuse;
  QByteArray stream;
  for (qsizetype offset = begin; offset < end; offset += blockSize) {
    const auto length = ucl_uint(std::min<qsizetype>(blockSize, end - offset));
    ucl_uint packedSize = bound;
    const int result = ucl_nrv2e_99_compress(reinterpret_cast<const unsigned char*>(data.constData() + offset), length,
                                             packed.get(), &packedSize, nullptr, level, nullptr, nullptr);
    if (result != UCL_E_OK || packedSize > bound) throw std::runtime_error("UCL compression failed.");
    char size[4];
    qToLittleEndian<quint32>(packedSize, size);
    stream.append(size, 4);
    stream.append(reinterpret_cast<const char*>(packed.get()), packedSize);
  }
  return stream;
}
}  // namespace

QByteArray CompressBlockStream(const QByteArray& data, uint32_t blockSize, int level) {
  if (!InitialiseCompressor() || blockSize == 0) throw std::runtime_error("UCL compression could not start.");
  const qsizetype blocks = (data.size() + blockSize - 1) / blockSize;
  // Blocks are independent: a large bitmap is split into runs of blocks compressed side by
  // side, joined in their order. The stream is the same as compressed one by one.
  const qsizetype threads =
      std::clamp<qsizetype>(std::min<qsizetype>(std::thread::hardware_concurrency(), kMostThreads), 1,
                            std::max<qsizetype>(1, blocks / kFewestBlocksPerThread));
  if (threads == 1) return CompressBlocks(data, 0, data.size(), blockSize, level);
  const qsizetype blocksPerThread = (blocks + threads - 1) / threads;
  std::vector<QByteArray> parts(threads);
  std::vector<std::exception_ptr> errors(threads);
  {
    std::vector<std::jthread> workers;
    for (qsizetype i = 0; i < threads; ++i) {
      const qsizetype begin = std::min(data.size(), i * blocksPerThread * blockSize);
      const qsizetype end = std::min(data.size(), (i + 1) * blocksPerThread * blockSize);
      workers.emplace_back([&, i, begin, end] {
        try {
          parts[i] = CompressBlocks(data, begin, end, blockSize, level);
        } catch (...) {
          errors[i] = std::current_exception();
        }
      });
    }
  }
  QByteArray stream;
  for (qsizetype i = 0; i < threads; ++i) {
    if (errors[i]) std::rethrow_exception(errors[i]);
    stream += parts[i];
  }
  return stream;
}

QByteArray MakePictureFile(const PictureHeader& header, const QByteArray& bmp) {
  return header.ToBytes() + CompressBlockStream(bmp, 4096, kPictureFileLevel);
}

}  // namespace pinxel
