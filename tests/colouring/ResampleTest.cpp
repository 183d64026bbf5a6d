/*
 * Checks ResampleBilinear: exact size and RGB32 format, null results for empty input, exact copies
 * at the same size, agreement within rounding with floating-point bilinear, pure black and white
 * kept where all neighbours share them, transparent pixels read as white, and the Into form. Each
 * kernel variant in the core must also match the scalar kernels byte for byte. Fixed hashes pin
 * the whole output.
 */
#include "colouring/Resample.h"
#include "core/ResampleKernels.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace pinxel {

namespace {

// Opaque random pixels, drawn in row order from the given engine, so a seed fixes the picture.
QImage RandomImage(int width, int height, std::mt19937& random) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(random() % 256, random() % 256, random() % 256));
  return image;
}

// Textbook bilinear in floating point: centres aligned, edges clamped.
double ReferenceChannel(const QImage& source, double sx, double sy, int shift) {
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, source.width() - 1);
    y = std::clamp(y, 0, source.height() - 1);
    return double(source.pixel(x, y) >> shift & 0xff);
  };
  sx = std::clamp(sx, 0.0, source.width() - 1.0);
  sy = std::clamp(sy, 0.0, source.height() - 1.0);
  const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
  const double fx = sx - x0, fy = sy - y0;
  const double top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
  const double bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
  return top * (1 - fy) + bottom * fy;
}

TEST(Resample, GivesExactlyTheAskedSizeInRgb32) {
  // Only the results' size and format are checked, so the source's contents do not matter.
  const QImage source(1000, 750, QImage::Format_RGB32);
  for (const QSize size : {QSize(850, 630), QSize(1, 1), QSize(3000, 7), QSize(1000, 750)}) {
    const QImage result = ResampleBilinear(source, size.width(), size.height());
    EXPECT_EQ(result.size(), size);
    EXPECT_EQ(result.format(), QImage::Format_RGB32);
  }
}

TEST(Resample, EmptySourceOrSizeGivesNullImage) {
  // A null source, a zero width and a negative height each give a null image.
  EXPECT_TRUE(ResampleBilinear(QImage(), 10, 10).isNull());
  EXPECT_TRUE(ResampleBilinear(QImage(4, 4, QImage::Format_RGB32), 0, 10).isNull());
  EXPECT_TRUE(ResampleBilinear(QImage(4, 4, QImage::Format_RGB32), 10, -1).isNull());
}

TEST(Resample, SameSizeIsAnExactCopy) {
  std::mt19937 random(1);
  const QImage source = RandomImage(37, 23, random);
  // With equal sizes the centre mapping gives sx = x and sy = y exactly, so no blending happens.
  EXPECT_EQ(ResampleBilinear(source, 37, 23), source);
}

TEST(Resample, RoundsTextbookBilinear) {
  std::mt19937 random(2);
  for (const QSize from : {QSize(31, 17), QSize(2, 2), QSize(1, 5), QSize(64, 1)}) {
    const QImage source = RandomImage(from.width(), from.height(), random);
    for (const QSize to : {QSize(75, 41), QSize(13, 9), QSize(1, 1), QSize(100, 3)}) {
      const QImage result = ResampleBilinear(source, to.width(), to.height());
      double worst = 0;
      for (int y = 0; y < to.height(); ++y)
        for (int x = 0; x < to.width(); ++x) {
          // Taking 31 columns to 75, output column 0 maps to 0.5 * 31 / 75 - 0.5 ≈ -0.29, which
          // clamps to source column 0. Sources one pixel wide or high test neighbours clamped back
          // onto the only row or column.
          const double sx = (x + 0.5) * from.width() / to.width() - 0.5;
          const double sy = (y + 0.5) * from.height() / to.height() - 0.5;
          for (int shift : {0, 8, 16}) {
            const double expected = ReferenceChannel(source, sx, sy, shift);
            worst = std::max(worst, std::abs((result.pixel(x, y) >> shift & 0xff) - expected));
          }
          // Every output pixel must be opaque.
          ASSERT_EQ(qAlpha(result.pixel(x, y)), 255);
        }
      // Rounding to whole levels alone costs up to 0.5.
      EXPECT_LT(worst, 0.55) << from.width() << "x" << from.height() << " -> " << to.width() << "x" << to.height();
    }
  }
}

TEST(Resample, KeepsPureBlackAndPureWhite) {
  // A thick black cross on white: wherever all four source neighbours are black the
  // result is exactly (0,0,0), wherever all are white exactly white.
  QImage source(160, 120, QImage::Format_RGB32);
  source.fill(Qt::white);
  {
    QPainter painter(&source);
    // The cross covers columns 70 to 75 and rows 50 to 54.
    painter.fillRect(70, 0, 6, 120, Qt::black);
    painter.fillRect(0, 50, 160, 5, Qt::black);
  }
  for (const QSize to : {QSize(1920, 1080), QSize(75, 55), QSize(333, 121)}) {
    const QImage result = ResampleBilinear(source, to.width(), to.height());
    for (int y = 0; y < to.height(); ++y)
      for (int x = 0; x < to.width(); ++x) {
        // Same source coordinate as the reference, clamped, so int() acts as floor; x1 and y1 stop
        // at the last column and row.
        const double sx = std::clamp((x + 0.5) * 160 / to.width() - 0.5, 0.0, 159.0);
        const double sy = std::clamp((y + 0.5) * 120 / to.height() - 0.5, 0.0, 119.0);
        const int x0 = int(sx), y0 = int(sy), x1 = std::min(x0 + 1, 159), y1 = std::min(y0 + 1, 119);
        const QRgb corners[] = {source.pixel(x0, y0), source.pixel(x1, y0), source.pixel(x0, y1), source.pixel(x1, y1)};
        for (const QRgb pure : {qRgb(0, 0, 0), qRgb(255, 255, 255)}) {
          // Where all four neighbours share one pure colour, the fixed-point weights must give it
          // back unchanged. A near-black result would be paper to FloodFillBorder, which stops
          // only at (0,0,0).
          if (std::all_of(std::begin(corners), std::end(corners), [&](QRgb c) { return c == pure; })) {
            ASSERT_EQ(result.pixel(x, y), pure) << x << "," << y;
          }
        }
      }
  }
}

TEST(Resample, EveryKernelVariantGivesTheSameBytes) {
  const auto kernels = core::resample::AvailableKernels();
  std::mt19937 random(3);
  const QImage source = RandomImage(203, 11, random);
  const std::vector<int16_t> blank(4 * 523 + 16);
  // Columns anywhere in the row, and columns close together as when enlarging (each at
  // most two pixels right of the one before), which some kernels read in groups.
  for (const bool close : {false, true})
    for (int width : {1, 2, 3, 5, 8, 77, 523}) {
      core::resample::ColumnTable columns;
      int left = 0;
      for (int x = 0; x < width; ++x) {
        // Capping left at 201 keeps its right neighbour at 202, inside the 203-pixel row. In close
        // mode each column moves 0 to 2 pixels right of the one before.
        left = close ? std::min(201, left + int(random() % 3)) : int(random() % 202);
        // Offsets count bytes, four per RGB32 pixel. Each column then takes four (left, right)
        // weight pairs, one per byte, each pair summing to kHorizontalOne.
        columns.offset.push_back(left * 4);
        const int right = int(random() % (core::resample::kHorizontalOne + 1));
        for (int c = 0; c < 4; ++c) {
          columns.weights.push_back(int16_t(core::resample::kHorizontalOne - right));
          columns.weights.push_back(int16_t(right));
        }
      }
      // With 77 or more close columns at least one group must form, so the grouped path is
      // exercised too.
      core::resample::GroupCloseColumns(columns, source.width());
      if (close && width >= 77) {
        ASSERT_GT(columns.closeGroups, 0) << width;
      }
      std::vector<int16_t> reference(4 * width), row(4 * width);
      std::vector<int16_t> lower(4 * width);
      // Rows 0 and 7 through the scalar horizontal pass give the two rows the vertical pass
      // blends.
      core::resample::ScalarKernels().horizontal(source.constBits(), columns, width, reference.data());
      core::resample::ScalarKernels().horizontal(source.constScanLine(7), columns, width, lower.data());
      // Vertical weights run from zero to the largest int16.
      for (int weight : {0, 1, 12345, 16384, 32767}) {
        std::vector<uint8_t> expected(4 * width), out(4 * width), shifted(4 * width + 64);
        core::resample::ScalarKernels().vertical(reference.data(), lower.data(), weight, 4 * width, expected.data());
        for (const auto* k : kernels) {
          k->horizontal(source.constBits(), columns, width, row.data());
          ASSERT_EQ(row, reference) << k->name << " width " << width;
          k->vertical(reference.data(), lower.data(), weight, 4 * width, out.data());
          ASSERT_EQ(out, expected) << k->name << " width " << width << " weight " << weight;
          // Written past the caches, from any start in a cache line.
          for (int start : {0, 1, 63}) {
            // shifted holds 64 spare bytes, so every start up to 63 stays inside it while the
            // write begins unaligned.
            k->verticalToMemory(reference.data(), lower.data(), weight, 4 * width, shifted.data() + start);
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), shifted.begin() + start))
                << k->name << " to memory, width " << width << " weight " << weight << " start " << start;
          }
        }
      }
    }
}

TEST(Resample, TransparentPixelsLieOnWhitePaper) {
  QImage source(4, 4, QImage::Format_ARGB32);
  source.fill(Qt::transparent);
  source.setPixel(0, 0, qRgba(0, 0, 0, 255));
  // Same size, so only the colour handling shows: the opaque black pixel stays black and the
  // transparent ones come out white.
  const QImage result = ResampleBilinear(source, 4, 4);
  EXPECT_EQ(result.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(result.pixel(3, 3), qRgb(255, 255, 255));
}

TEST(Resample, IntoAnExistingTarget) {
  std::mt19937 random(4);
  const QImage source = RandomImage(40, 30, random);
  QImage target(85, 63, QImage::Format_RGB32);
  // ResampleBilinearInto takes its size from the existing target and must match ResampleBilinear
  // at that size.
  ResampleBilinearInto(source, target);
  EXPECT_EQ(target, ResampleBilinear(source, 85, 63));
}

// Fixed outputs of the resampler: any change of its arithmetic (or of a kernel variant it
// picks on this processor) shows here, byte for byte.
uint64_t Fnv1a(const QImage& image) {
  // FNV-1a over width * 4 bytes of each scan line, so bytes past the row's pixels never enter the
  // hash.
  uint64_t hash = 14695981039346656037ull;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* line = image.constScanLine(y);
    for (int i = 0; i < image.width() * 4; ++i) hash = (hash ^ line[i]) * 1099511628211ull;
  }
  return hash;
}

TEST(Resample, OutputsStayByteForByteTheSame) {
  struct Case {
    int sourceWidth, sourceHeight, width, height;
    uint64_t hash;
  };
  const Case cases[] = {
      {160, 120, 192, 108, 0x28ec22a268fbc89bull}, {160, 120, 384, 216, 0xa79135bf5f9d4291ull},
      {160, 120, 75, 55, 0x45807eea13cd66bcull},   {1600, 1200, 1920, 1080, 0x396acb911c8f8ed2ull},
      {1, 7, 5, 9, 0xa799e725e89a9092ull},         {203, 151, 203, 151, 0x6d0bc48a2120506eull},
      {203, 151, 1, 1, 0x9ac8af267a3ee187ull},     {7, 300, 300, 7, 0xab62644a2df14a85ull},
      {33, 17, 1031, 5, 0x01f1eed04c125d13ull},
  };
  for (const Case& c : cases) {
    // Each case reseeds with 11, so its source depends only on its size. Alpha is forced to 255
    // and the low 24 bits are random. On a mismatch the message prints the hash actually produced,
    // in hex.
    std::mt19937 random(11);
    QImage source(c.sourceWidth, c.sourceHeight, QImage::Format_RGB32);
    for (int y = 0; y < c.sourceHeight; ++y)
      for (int x = 0; x < c.sourceWidth; ++x) {
        const uint32_t bits = uint32_t(random());
        source.setPixel(x, y, 0xff000000u | (bits & 0xffffffu));
      }
    const QImage result = ResampleBilinear(source, c.width, c.height);
    EXPECT_EQ(Fnv1a(result), c.hash) << c.sourceWidth << "x" << c.sourceHeight << " -> " << c.width << "x" << c.height
                                     << " = 0x" << std::hex << Fnv1a(result);
  }
}

}  // namespace

}  // namespace pinxel
