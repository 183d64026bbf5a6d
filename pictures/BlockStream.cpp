#include "pictures/BlockStream.h"

#include <QtEndian>
#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <ucl/ucl.h>

namespace pinxel {

namespace {
constexpr int kHeaderSize = 4;

void InitialiseUcl() {
  static const bool initialised = ucl_init() == UCL_E_OK;
  if (!initialised) throw std::runtime_error("The UCL decompression library could not be initialised.");
}

// Observers take 32-bit values; larger counts are clamped rather than wrapped into negatives.
int32_t Clamp32(qint64 value) { return int32_t(std::clamp<qint64>(value, 0, std::numeric_limits<int32_t>::max())); }

// Input and output of a block get separate halves of one allocation, so a hostile block can
// never overwrite the payload it is still reading.
bool DecompressBlocks(ByteSource& source, ByteSink& destination, uint32_t capacity, char* input, char* output,
                      const BlockProgressObserver& onProgress, int32_t userValue,
                      const BlockDoneObserver& onBlockDone) {
  qint64 payloadTotal = 0;
  qint64 outputTotal = 0;
  for (;;) {
    char header[kHeaderSize];
    const qint64 headerRead = source.Read(header, kHeaderSize);
    if (onProgress) onProgress(QString(), int32_t(headerRead), 1);
    if (headerRead == 0) return true;
    if (headerRead < kHeaderSize) return false;

    const uint32_t compressedSize = qFromLittleEndian<quint32>(header);
    if (compressedSize > capacity) return false;
    char* payload = input + (capacity - compressedSize);
    if (source.Read(payload, compressedSize) != qint64(compressedSize)) return false;
    // An empty payload lacks the end marker; UCL would reject it too.
    if (compressedSize == 0) return false;

    // Straight into the destination when it offers room: a copy less per block.
    char* direct = destination.Reserve(capacity);
    char* target = direct ? direct : output;
    ucl_uint produced = capacity;
    const int result = ucl_nrv2e_decompress_safe_8(reinterpret_cast<const unsigned char*>(payload), compressedSize,
                                                   reinterpret_cast<unsigned char*>(target), &produced, nullptr);
    const bool good = result == UCL_E_OK && produced <= capacity;
    if (direct) {
      if (destination.Commit(good ? produced : 0) != qint64(good ? produced : 0)) return false;
    } else if (good && produced > 0 && destination.Write(output, produced) != qint64(produced)) {
      return false;
    }
    if (!good) return false;

    payloadTotal += compressedSize;
    outputTotal += produced;
    if (onBlockDone) onBlockDone(Clamp32(payloadTotal), Clamp32(outputTotal), userValue);
  }
}
}  // namespace

uint32_t BlockCapacity(uint32_t blockSize) { return blockSize + blockSize / 8 + 256; }

bool DecompressBlockStream(ByteSource& source, ByteSink& destination, uint32_t blockSize,
                           const BlockProgressObserver& onProgress, int32_t userValue,
                           const BlockDoneObserver& onBlockDone) {
  InitialiseUcl();
  const uint32_t capacity = BlockCapacity(blockSize);
  // One allocation for the whole stream; +1 keeps the pointers valid when the capacity wraps to 0.
  const auto buffer = std::make_unique_for_overwrite<char[]>(size_t(capacity) * 2 + 1);
  char* const input = buffer.get();
  char* const output = buffer.get() + capacity;

  bool result = false;
  try {
    if (onProgress) onProgress(QStringLiteral("Probíhá dekomprese..."), Clamp32(source.TotalSize()), 1);
    result = DecompressBlocks(source, destination, capacity, input, output, onProgress, userValue, onBlockDone);
  } catch (...) {
    if (onProgress) onProgress(QString(), 0, 1);
    throw;
  }
  if (onProgress) onProgress(QString(), 0, 1);
  return result;
}

}  // namespace pinxel
