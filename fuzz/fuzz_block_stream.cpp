// Any bytes as a compressed block stream: no crash, no read or write outside the buffers,
// and the promises of DecompressBlockStream hold.
#include "pictures/BlockStream.h"

#include <cstdint>
#include <cstdlib>

namespace pinxel {

namespace {
// A destination without direct access, so the copying path is exercised too.
class CopySink final : public ByteSink {
public:
  explicit CopySink(QByteArray& bytes) : m_bytes(bytes) {}
  qint64 Write(const char* data, qint64 size) override {
    m_bytes.append(data, size);
    return size;
  }

private:
  QByteArray& m_bytes;
};

void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the block size and the destination kind; the rest is the stream.
  static const uint32_t kBlockSizes[] = {4096, 0, 1, 64, 1000, 4096, 4096, 65536};
  const uint32_t blockSize = kBlockSizes[data[0] & 7];
  const bool copying = data[0] & 8;
  const auto* stream = reinterpret_cast<const char*>(data + 1);
  const qint64 length = qint64(size - 1);

  MemorySource source(stream, length);
  QByteArray output;
  ByteArraySink direct(output);
  CopySink copy(output);
  int progressCalls = 0, headerReads = 0, blocks = 0;
  qint64 lastOutput = 0;
  const bool result = DecompressBlockStream(
      source, copying ? static_cast<ByteSink&>(copy) : direct, blockSize,
      [&](const QString& text, int32_t value, int32_t one) {
        Check(one == 1);
        if (progressCalls++ == 0) {
          Check(text == QStringLiteral("Probíhá dekomprese...") && value == int32_t(length));
        } else {
          Check(text.isEmpty() && value >= 0 && value <= 4);
          ++headerReads;
        }
      },
      7,
      [&](int32_t payloadTotal, int32_t outputTotal, int32_t userValue) {
        Check(userValue == 7 && payloadTotal <= length && outputTotal == output.size());
        lastOutput = outputTotal;
        ++blocks;
      });
  // The last call ("", 0) was counted as a header read.
  --headerReads;
  const uint32_t capacity = BlockCapacity(blockSize);
  Check(output.size() == lastOutput);
  Check(output.size() <= qint64(blocks) * capacity);
  // Every block, and the failure or the end, follows exactly one header read.
  Check(headerReads == blocks + 1);
  if (result) Check(source.Position() == length);
  return 0;
}

}  // namespace pinxel
