// Files whose headers claim far more than their picture: each gets a clear error or loads,
// and the memory a load takes stays near the size of its picture whatever the claims.
#include "pictures/PictureFiles.h"
#include "tests/pictures/CraftedPictures.h"
#include "tests/pictures/PictureTestData.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <exception>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace pinxel {

using namespace pinxel::test;

namespace {
// Blocks of zeros behind the hostile headers: about 500 KB of file that would inflate to
// some 100 MB if a claim were believed.
constexpr int kZeroBlocks = 25000;
// Room for what a load needs besides its picture: buffers of fixed size, huge-page rounding.
constexpr long kConstantKiB = 16 * 1024;

std::string Load(const QString& path) {
  QImage bitmap;
  PictureHeader header;
  QByteArray loadStream;
  try {
    LoadPicture(bitmap, path, true, header, loadStream);
  } catch (const std::runtime_error& error) {
    // The family's words, then the check that refused the file.
    std::string text = error.what();
    try {
      std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
      text += std::string(" (") + cause.what() + ")";
    }
    return text;
  }
  return "loaded " + std::to_string(bitmap.width()) + "x" + std::to_string(bitmap.height());
}

void WriteCrafted(const QString& path, const CraftedPicture& crafted) {
  WriteBytes(path, crafted.bytes);
  QFile file(path);
  // The tail is a hole in the file: read as zeros, stored as nothing.
  ASSERT_TRUE(file.resize(crafted.bytes.size() + crafted.zeroTail));
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasuresMemory = false;
#else
constexpr bool kMeasuresMemory = true;
#endif

TEST(HostileFiles, EveryClaimIsCheckedBeforeItSizesMemory) {
  const QString folder = MakeTempFolder("hostile");
  // Loads the bitmap reader's code once here, so every child starts with it.
  WriteBytes(folder + "/warm.pinx", PictureFileBytes(TestImage(64, 64)));
  ASSERT_EQ(Load(folder + "/warm.pinx"), "loaded 64x64");
  const ChildResult baseline = RunInChild([&] { return Load(folder + "/warm.pinx"); });
  ASSERT_TRUE(baseline.finished);
  ASSERT_EQ(baseline.output, "loaded 64x64");

  for (const CraftedPicture& crafted : CraftedPictures(kZeroBlocks)) {
    const QString picture = folder + "/crafted.pinx";
    QFile::remove(picture);
    QFile::remove(folder + "/crafted.pinxv");
    WriteCrafted(crafted.colouringState ? folder + "/crafted.pinxv" : picture, crafted);
    if (crafted.colouringState) WriteBytes(picture, PictureFileBytes(TestImage(8, 8)));

    const ChildResult result = RunInChild([&] { return Load(picture); });
    ASSERT_TRUE(result.finished) << crafted.name;
    if (crafted.expectedError) {
      EXPECT_NE(result.output.find(crafted.expectedError), std::string::npos) << crafted.name << ": " << result.output;
      EXPECT_EQ(result.output.find("loaded"), std::string::npos) << crafted.name;
    } else {
      EXPECT_EQ(result.output, "loaded 64x64") << crafted.name;
    }
    // AddressSanitizer keeps freed memory in quarantine, so peaks there say nothing about the
    // reader; the other builds measure them.
    if (kMeasuresMemory) {
      const long bound = baseline.peakKiB + 3 * long(crafted.allowance / 1024) + kConstantKiB;
      EXPECT_LE(result.peakKiB, bound) << crafted.name << ": peak " << result.peakKiB << " KiB, baseline "
                                       << baseline.peakKiB << " KiB";
    }
  }
}

}  // namespace pinxel
