/*
 * Tests for reading and writing streams of compressed blocks. Most tests build a stream with
 * Framed and CompressedBlock, decode it with DecompressBlockStream from a MemorySource into a
 * ByteArraySink, and check three things: the result flag, the bytes written, and how far the
 * source was read. A bad block ends the run with false, and the output of the blocks before it
 * stays written. Progress and done observers are checked call by call, including when a sink or an
 * observer throws. The last test checks that CompressBlockStream produces exactly the per-block
 * framing and that its output reads back whole.
 */
#include "pictures/BlockStream.h"
#include "pictures/BlockStreamWriter.h"
#include "tests/pictures/PictureTestData.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace pinxel {

using namespace pinxel::test;

namespace {
// Worked from BlockCapacity: 4096 + 4096/8 + 256 = 4096 + 512 + 256 = 4864.
constexpr uint32_t kBlockSize = 4096;
constexpr uint32_t kCapacity = 4864;

// The result flag, every byte the sink received, and the source position when decoding stopped,
// which shows whether a refused payload was read at all.
struct Outcome {
  bool result;
  QByteArray written;
  qint64 consumed;
};

// The 0 passed here is the value the done observer gets as its third argument, as the observer
// test shows with 42.
Outcome Decompress(const QByteArray& stream, const BlockProgressObserver& progress = {},
                   const BlockDoneObserver& done = {}) {
  MemorySource source(stream);
  QByteArray written;
  ByteArraySink sink(written);
  const bool result = DecompressBlockStream(source, sink, kBlockSize, progress, 0, done);
  return {result, written, source.Position()};
}

// A payload of exactly `size` bytes that decompresses to at most `size` bytes: random data
// barely compresses, so some length just below it packs to exactly that size.
QByteArray PayloadOfSize(int size, QByteArray* plain) {
  // Tries seeds 1 to 49 and, for 4864, lengths from 4864*8/9-16 = 4307 up to 4864. It returns the
  // first random input whose compressed form is exactly `size` bytes, and hands back that input
  // through `plain`.
  for (unsigned seed = 1; seed < 50; ++seed)
    for (int length = size * 8 / 9 - 16; length <= size; ++length) {
      const QByteArray data = RandomBytes(length, seed);
      const QByteArray packed = CompressedBlock(data);
      if (packed.size() == size) {
        *plain = data;
        return packed;
      }
    }
  // The failure is not fatal, so the empty result goes back to the caller, whose own size
  // assertion then stops the test.
  ADD_FAILURE() << "no payload of " << size << " bytes found";
  return {};
}

using ProgressCall = std::tuple<QString, int32_t, int32_t>;
}  // namespace

// The sum is taken in 32 bits, so the largest size wraps around: 0xffffffff/8 = 0x1fffffff is
// added and the total overflows.
TEST(BlockStream, CapacityIsBlockSizePlusAnEighthPlus256InUnsigned32Bits) {
  EXPECT_EQ(BlockCapacity(4096), kCapacity);
  EXPECT_EQ(BlockCapacity(0), 256u);
  EXPECT_EQ(BlockCapacity(0xffffffffu), uint32_t(0xffffffffu + 0x1fffffffu + 256u));
}

TEST(BlockStream, EmptySourceIsACleanEnd) {
  const Outcome run = Decompress({});
  EXPECT_TRUE(run.result);
  EXPECT_TRUE(run.written.isEmpty());
}

TEST(BlockStream, IndependentBlocksConcatenate) {
  const QByteArray first = QByteArray(3000, 'a') + "hello";
  const QByteArray second = RandomBytes(4096, 7);
  const Outcome run = Decompress(Framed(CompressedBlock(first)) + Framed(CompressedBlock(second)));
  EXPECT_TRUE(run.result);
  EXPECT_EQ(run.written, first + second);
}

// Compressing nothing gives a block with only an end marker; it must decode to no bytes without
// ending the stream.
TEST(BlockStream, EndMarkerOnlyBlockWritesNothingAndTheStreamGoesOn) {
  const Outcome run = Decompress(Framed(CompressedBlock({})) + Framed(CompressedBlock("abc")));
  EXPECT_TRUE(run.result);
  EXPECT_EQ(run.written, "abc");
}

// One to three bytes are too few for a 4-byte size header. The run fails, but the block before it
// is already written.
TEST(BlockStream, CutHeaderFailsAfterTheBlocksBeforeIt) {
  const QByteArray good = Framed(CompressedBlock("first block"));
  for (int cut = 1; cut <= 3; ++cut) {
    const Outcome run = Decompress(good + QByteArray(cut, '\x01'));
    EXPECT_FALSE(run.result) << cut;
    EXPECT_EQ(run.written, "first block") << cut;
  }
}

// A payload of exactly the capacity decodes. A header declaring one byte more is refused right
// after its 4 header bytes, as the consumed count shows.
TEST(BlockStream, SizeOfCapacityIsAcceptedOneMoreIsRefusedUnread) {
  QByteArray plain;
  const QByteArray payload = PayloadOfSize(int(kCapacity), &plain);
  ASSERT_EQ(payload.size(), int(kCapacity));
  const Outcome accepted = Decompress(Framed(payload));
  EXPECT_TRUE(accepted.result);
  EXPECT_EQ(accepted.written, plain);

  const QByteArray before = Framed(CompressedBlock("kept"));
  const Outcome refused = Decompress(before + Framed(kCapacity + 1, payload + "x"));
  EXPECT_FALSE(refused.result);
  EXPECT_EQ(refused.written, "kept");
  EXPECT_EQ(refused.consumed, before.size() + 4) << "the payload must not be read";
}

// Each of these ends the stream with false and writes nothing of the failing block.
TEST(BlockStream, BadBlocksFailAndKeepWhatCameBefore) {
  // Every case below is placed between a good block and a "never" block. The "never" output must
  // not appear, because decoding stops at the first bad block.
  const QByteArray good = CompressedBlock("abcdefgh");
  // Matches may only look back into their own block: this one copies the byte before it.
  const QByteArray looksBack("\x60\x00", 2);
  // The two cut cases differ: the first declares the full size but holds one byte less, the second
  // declares the shorter size, so its end marker is missing.
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"zero size", Framed(QByteArray())},
      {"payload cut short", Framed(uint32_t(good.size()), good.left(good.size() - 1))},
      {"payload one byte short of its marker", Framed(good.left(good.size() - 1))},
      {"bytes after the end marker", Framed(good + "x")},
      {"output beyond the capacity", Framed(CompressedBlock(QByteArray(int(kCapacity) + 1, 'z')))},
      {"match before the block's start", Framed(looksBack)},
      {"garbage", Framed(QByteArray(40, '\xff'))},
  };
  const QByteArray before = Framed(CompressedBlock("previous"));
  for (const auto& [name, block] : cases) {
    const Outcome run = Decompress(before + block + Framed(CompressedBlock("never")));
    EXPECT_FALSE(run.result) << name;
    EXPECT_EQ(run.written, "previous") << name;
  }
}

// The sink reports one byte fewer than it was given; a short write counts as failure.
TEST(BlockStream, ShortWriteFails) {
  struct TightSink : ByteSink {
    qint64 Write(const char*, qint64 size) override { return size - 1; }
  } sink;
  const QByteArray stream = Framed(CompressedBlock("abc"));
  MemorySource source(stream);
  EXPECT_FALSE(DecompressBlockStream(source, sink, kBlockSize, {}, 0, {}));
}

TEST(BlockStream, ObserversSeeEveryHeaderReadAndTheEnd) {
  const QByteArray a = CompressedBlock(QByteArray(4096, 'a'));
  const QByteArray b = CompressedBlock("bb");
  const QByteArray stream = Framed(a) + Framed(b);
  std::vector<ProgressCall> progress;
  std::vector<std::tuple<int32_t, int32_t, int32_t>> done;
  MemorySource source(stream);
  QByteArray written;
  ByteArraySink sink(written);
  // The third argument of each done call is the 42 passed here, unchanged.
  EXPECT_TRUE(DecompressBlockStream(
      source, sink, kBlockSize, [&](const QString& t, int32_t v, int32_t o) { progress.emplace_back(t, v, o); }, 42,
      [&](int32_t p, int32_t w, int32_t u) { done.emplace_back(p, w, u); }));
  // First comes the title with the total stream size. Then each header read reports how many bytes
  // it got: 4, 4, then 0 where the source ends. A final call with 0 closes the run.
  const std::vector<ProgressCall> expected = {
      {"Probíhá dekomprese...", int32_t(stream.size()), 1}, {"", 4, 1}, {"", 4, 1}, {"", 0, 1}, {"", 0, 1}};
  EXPECT_EQ(progress, expected);
  // The first value adds up payload sizes without the 4-byte headers; the second adds up the
  // output, 4096 then 4096 + 2.
  const std::vector<std::tuple<int32_t, int32_t, int32_t>> expectedDone = {{int32_t(a.size()), 4096, 42},
                                                                           {int32_t(a.size() + b.size()), 4098, 42}};
  EXPECT_EQ(done, expectedDone);
}

TEST(BlockStream, ProgressEndsWithZeroOnFailureAndOnErrors) {
  std::vector<ProgressCall> calls;
  const auto record = [&](const QString& t, int32_t v, int32_t o) { calls.emplace_back(t, v, o); };
  // The two bytes after the block are a partial header, so progress reports 4, then 2, then the
  // closing 0.
  const QByteArray cut = Framed(CompressedBlock("x")) + QByteArray("\x02\x00", 2);
  EXPECT_FALSE(Decompress(cut, record).result);
  const std::vector<ProgressCall> expected = {
      {"Probíhá dekomprese...", int32_t(cut.size()), 1}, {"", 4, 1}, {"", 2, 1}, {"", 0, 1}};
  EXPECT_EQ(calls, expected);

  // An error from the destination passes through, after the last progress call.
  struct FailingSink : ByteSink {
    qint64 Write(const char*, qint64) override { throw std::runtime_error("disk full"); }
  } sink;
  calls.clear();
  const QByteArray single = Framed(CompressedBlock("x"));
  MemorySource source(single);
  // The exception leaves DecompressBlockStream unchanged, and the closing progress call has still
  // been made.
  EXPECT_THROW(DecompressBlockStream(source, sink, kBlockSize, record, 0, {}), std::runtime_error);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), ProgressCall("", 0, 1));

  // An observer's own error also gets the last call.
  calls.clear();
  int doneCalls = 0;
  const QByteArray two = Framed(CompressedBlock("x")) + Framed(CompressedBlock("y"));
  MemorySource again(two);
  QByteArray written;
  ByteArraySink collect(written);
  // The first done call throws after block "x" is written, so "y" is never reached.
  EXPECT_THROW(DecompressBlockStream(again, collect, kBlockSize, record, 0,
                                     [&](int32_t, int32_t, int32_t) {
                                       if (++doneCalls == 1) throw std::runtime_error("stop");
                                     }),
               std::runtime_error);
  EXPECT_EQ(written, "x");
  EXPECT_EQ(calls.back(), ProgressCall("", 0, 1));
}

// The writer compresses a long stream in runs of blocks side by side and reuses UCL's work
// area: the stream must still be exactly the blocks compressed one by one, in order, with a
// short block at the end, and read back whole.
TEST(BlockStreamWriter, LongStreamIsTheBlocksCompressedOneByOneInOrder) {
  QByteArray plain;
  // Every seventh chunk is 2000 random bytes; the others are runs of 0xff or zero bytes of varying
  // length, so blocks compress very differently.
  for (int i = 0; plain.size() < 300 * int(kBlockSize) + 1000; ++i)
    plain += i % 7 == 3 ? RandomBytes(2000, unsigned(i)) : QByteArray(1500 + i % 900, char(i % 3 ? 0xff : 0));
  // The input is cut to 300 * 4096 + 1000 = 1,229,800 bytes, which leaves a last block of 1000
  // bytes.
  plain.truncate(300 * int(kBlockSize) + 1000);
  QByteArray expected;
  for (qsizetype offset = 0; offset < plain.size(); offset += kBlockSize)
    expected += Framed(CompressedBlock(plain.mid(offset, kBlockSize)));
  const QByteArray stream = CompressBlockStream(plain);
  // Comparing with == inside EXPECT_TRUE keeps a failure from printing megabyte-long arrays.
  EXPECT_TRUE(stream == expected);
  const Outcome run = Decompress(stream);
  EXPECT_TRUE(run.result);
  EXPECT_TRUE(run.written == plain);
}

}  // namespace pinxel
