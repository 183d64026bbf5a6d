/*
 * Checks the JPEG writer from both ends. JpegFileName is checked for its naming rules. WriteJpeg's
 * output is read back through libjpeg into JpegFacts, so header flags, sampling factors, the
 * luminance quantisation table and decoded pixels can each be compared with what is expected. The
 * failure tests check that each error arrives as a std::runtime_error with a readable message and
 * that the target folder holds nothing extra afterwards. Each test writes into its own folder from
 * MakeTempFolder, so a directory listing sees only what that test made.
 */
#include "output/JpegWriter.h"
#include "output/OutputErrors.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace pinxel {

namespace {

// Only the last suffix of the file-name part is replaced: dots in folder names stay,
// "kresba.tar.gz" keeps ".tar", a name like ".hidden" counts wholly as a suffix and becomes
// ".jpg", and a bare trailing dot is replaced too.
TEST(JpegFileName, ReplacesOrAppendsTheExtensionOfTheNameOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"kresba", "kresba.jpg"},
      {"kresba.bmp", "kresba.jpg"},
      {"kresba.old", "kresba.jpg"},
      {"kresba.jpg", "kresba.jpg"},
      {"obrazek.png", "obrazek.jpg"},
      {"a.b/kresba", "a.b/kresba.jpg"},
      {"/home/x.y/a.b/kresba.tar.gz", "/home/x.y/a.b/kresba.tar.jpg"},
      {"/tmp/.hidden", "/tmp/.jpg"},
      {"kresba.", "kresba.jpg"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(JpegFileName(in), QString(out)) << in;
}

// What a JPEG file says about itself, read back with libjpeg.
struct JpegFacts {
  int width = 0, height = 0, components = 0;
  bool jfif = false, progressive = false, arithmetic = false;
  int samplingH[3]{}, samplingV[3]{};
  std::vector<int> lumaTable;
  std::vector<uint8_t> rgb;
};

struct ReadError {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};
// Replaces libjpeg's default error_exit, which ends the process, with a jump back to the setjmp in
// Decode; the cast holds because base is the first member of ReadError.
void ReadErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ReadError*>(cinfo->err)->jump, 1); }

// Owning the decompressor means jpeg_destroy_decompress also runs when an error jumps out of
// Decode past jpeg_finish_decompress.
struct Decompressor {
  jpeg_decompress_struct cinfo{};
  ReadError err{};
  ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

bool Decode(Decompressor& d, const QByteArray& bytes, JpegFacts& f) {
  d.cinfo.err = jpeg_std_error(&d.err.base);
  d.err.base.error_exit = ReadErrorExit;
  // setjmp gives 0 on the first pass; any later libjpeg error lands here with 1, so a broken or
  // empty file makes Decode return false instead of stopping the test binary.
  if (setjmp(d.err.jump)) return false;
  jpeg_create_decompress(&d.cinfo);
  jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
  jpeg_read_header(&d.cinfo, TRUE);
  f.width = d.cinfo.image_width;
  f.height = d.cinfo.image_height;
  f.components = d.cinfo.num_components;
  f.jfif = d.cinfo.saw_JFIF_marker;
  f.progressive = d.cinfo.progressive_mode;
  f.arithmetic = d.cinfo.arith_code;
  for (int i = 0; i < 3 && i < d.cinfo.num_components; ++i) {
    f.samplingH[i] = d.cinfo.comp_info[i].h_samp_factor;
    f.samplingV[i] = d.cinfo.comp_info[i].v_samp_factor;
  }
  for (int i = 0; i < DCTSIZE2; ++i) f.lumaTable.push_back(d.cinfo.quant_tbl_ptrs[0]->quantval[i]);
  d.cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d.cinfo);
  // Packed RGB, three bytes per pixel; each jpeg_read_scanlines call fills one row at scanline ×
  // width × 3, so row 2 of a 101-wide image starts at byte 606.
  f.rgb.resize(size_t(f.width) * f.height * 3);
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    JSAMPROW row = f.rgb.data() + size_t(d.cinfo.output_scanline) * f.width * 3;
    jpeg_read_scanlines(&d.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

// EXPECT rather than ASSERT, so an unreadable file still returns facts of zero size, which then
// fail the caller's own checks.
JpegFacts ReadJpeg(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  JpegFacts facts;
  Decompressor d;
  EXPECT_TRUE(Decode(d, file.readAll(), facts));
  return facts;
}

// The standard luminance table (ITU T.81 Annex K) scaled the way libjpeg scales it for quality 90.
std::vector<int> LumaTableForQuality90() {
  static const int base[DCTSIZE2] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                     14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                     18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                     49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
  // Natural order in the table above; libjpeg stores quantval in natural order too.
  std::vector<int> table;
  // libjpeg turns quality 90 into a scale of 200 − 2 × 90 = 20 percent, rounding by adding 50
  // before dividing by 100; the first entry 16 becomes (320 + 50) / 100 = 3.
  for (int v : base) table.push_back(std::clamp((v * 20 + 50) / 100, 1, 255));
  return table;
}

// Left half red, right half blue, so a red/blue swap shows as a large error at points far from the
// split, which for width 101 lies at x = 50.
QImage TestPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, x < width / 2 ? qRgb(200, 30, 40) : qRgb(20, 90, 220));
  return image;
}

TEST(WriteJpeg, BaselineJfifColourQuality90AtTheBitmapSize) {
  const QString folder = pinxel::test::MakeTempFolder("jpeg");
  const QString written = WriteJpeg(TestPicture(101, 67), folder + "/obrazek.png");
  EXPECT_EQ(written, folder + "/obrazek.jpg");
  EXPECT_FALSE(QFile::exists(folder + "/obrazek.png"));
  const JpegFacts f = ReadJpeg(written);
  EXPECT_EQ(f.width, 101);
  EXPECT_EQ(f.height, 67);
  EXPECT_EQ(f.components, 3);
  EXPECT_TRUE(f.jfif);
  EXPECT_FALSE(f.progressive);
  EXPECT_FALSE(f.arithmetic);
  EXPECT_EQ(f.samplingH[0], 2);  // 4:2:0
  EXPECT_EQ(f.samplingV[0], 2);
  EXPECT_EQ(f.samplingH[1], 1);
  EXPECT_EQ(f.samplingV[2], 1);
  EXPECT_EQ(f.lumaTable, LumaTableForQuality90());
  // Colours come through, red not swapped with blue.
  const auto at = [&](int x, int y, int c) { return int(f.rgb[(size_t(y) * f.width + x) * 3 + c]); };
  // A tolerance of 12 allows for JPEG loss and 4:2:0 chroma averaging, away from the colour
  // boundary.
  EXPECT_NEAR(at(10, 30, 0), 200, 12);
  EXPECT_NEAR(at(10, 30, 2), 40, 12);
  EXPECT_NEAR(at(90, 30, 0), 20, 12);
  EXPECT_NEAR(at(90, 30, 2), 220, 12);
}

TEST(WriteJpeg, ReplacesAnExistingFileWithoutLeavingAnythingElse) {
  const QString folder = pinxel::test::MakeTempFolder("jpeg");
  {
    QFile old(folder + "/kresba.jpg");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("not a picture");
  }
  WriteJpeg(TestPicture(8, 8), folder + "/kresba");
  EXPECT_EQ(ReadJpeg(folder + "/kresba.jpg").width, 8);
  // Hidden files are listed too, so no side file may be left beside the replaced kresba.jpg.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"kresba.jpg"});
}

TEST(WriteJpeg, UnwritableTargetIsAClearErrorAndLeavesNoFile) {
  const QString folder = pinxel::test::MakeTempFolder("jpeg");
  QFile blocker(folder + "/soubor");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QDir().mkpath(folder + "/slozka.jpg");
  // Each target fails for a different reason; the third ends in .bmp, but JpegFileName turns it
  // into slozka.jpg, an existing directory.
  const QString targets[] = {folder + "/chybi/kresba.jpg",   // folder missing
                             folder + "/soubor/kresba.jpg",  // "folder" is a file
                             folder + "/slozka.bmp"};        // becomes a folder's name
  for (const QString& target : targets) {
    try {
      WriteJpeg(TestPicture(8, 8), target);
      ADD_FAILURE() << "expected an error for " << target.toStdString();
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(JpegFileName(target))) << e.what();
    }
  }
  QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  left.sort();
  // The missing "chybi" folder was not created, and nothing beyond the two blockers remains.
  EXPECT_EQ(left, (QStringList{"slozka.jpg", "soubor"}));
  EXPECT_TRUE(QDir(folder + "/slozka.jpg").isEmpty());
}

TEST(WriteJpeg, EncoderErrorIsReportedAndLeavesNoFile) {
  // Wider than JPEG allows: libjpeg itself refuses.
  const QString folder = pinxel::test::MakeTempFolder("jpeg");
  // 70000 exceeds the 16-bit width a JPEG frame header can store, so the failure comes from the
  // encoder, not from file handling.
  QImage tooWide(70000, 1, QImage::Format_RGB32);
  tooWide.fill(Qt::white);
  try {
    WriteJpeg(tooWide, folder + "/siroky.jpg");
    ADD_FAILURE() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8("Obrázek nelze převést do formátu JPEG: ")))
        << e.what();
  }
  EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST(WriteJpeg, NoPictureIsAClearError) {
  const QString folder = pinxel::test::MakeTempFolder("jpeg");
  // A null image and a zero-width image both count as no picture.
  for (const QImage& none : {QImage(), QImage(0, 5, QImage::Format_RGB32)}) {
    try {
      WriteJpeg(none, folder + "/kresba.jpg");
      ADD_FAILURE() << "expected an error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), NoPictureMessage);
    }
  }
  EXPECT_FALSE(QFile::exists(folder + "/kresba.jpg"));
}

}  // namespace

}  // namespace pinxel
