// The bundled line drawings as the build packed them: real picture files, black and white
// only, and no two areas running into each other at any paint-area size.
#include "pictures/PictureFiles.h"
#include "tests/art/AreaMap.h"
#include "tests/art/DrawingLevels.h"
#include "tests/art/LeakCheck.h"

#include <gtest/gtest.h>

#include <QDir>


namespace {
const QString kNewPicturePage = QStringLiteral("Nový obrázek");

// Paint areas of common screens, from the smallest the window allows to 4K.
const QSize kPaintAreas[] = {{640, 480}, {748, 554}, {1064, 824}, {1920, 1080}, {3840, 2160}};

// An area a child is meant to colour: a square of about 32x32 pixels fits into it.
constexpr int kColourableClearance = 16;
// Smaller leftovers are tolerated only when they are really tiny (specks where lines meet).
constexpr int kSpeckClearance = 3;

QStringList BundledPictures() {
  const QDir folder(QStringLiteral(PINXEL_BUNDLED_DIR));
  QStringList files;
  for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.pinx")}, QDir::Files, QDir::Name))
    files << info.absoluteFilePath();
  return files;
}

DrawingLevels Levels() { return ReadDrawingLevels(QStringLiteral(PINXEL_DRAWING_LEVELS)); }

QImage Load(const QString& path, PictureHeader& header) {
  QImage bitmap;
  QByteArray stream;
  LoadPicture(bitmap, path, false, header, stream);
  return bitmap;
}
}  // namespace

TEST(BundledPictures, AtLeastSixteenDrawingsAndTheNewPicturePage) {
  const QStringList files = BundledPictures();
  ASSERT_GE(files.size(), 17) << "bundled pictures in " << PINXEL_BUNDLED_DIR;
  bool newPage = false;
  for (const QString& file : files) newPage |= QFileInfo(file).completeBaseName() == kNewPicturePage;
  EXPECT_TRUE(newPage);
}

TEST(BundledPictures, HeadersAndPurelyBlackAndWhitePixels) {
  for (const QString& file : BundledPictures()) {
    SCOPED_TRACE(file.toStdString());
    PictureHeader header;
    const QImage picture = Load(file, header);
    const bool newPage = QFileInfo(file).completeBaseName() == kNewPicturePage;
    EXPECT_EQ(header.Edition, uint32_t(EditionNumber));
    EXPECT_EQ(header.PictureKind, newPage ? 3u : 0u);
    EXPECT_EQ(picture.size(), QSize(1600, 1200));
    qsizetype black = 0, other = 0;
    for (int y = 0; y < picture.height(); ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb rgb = row[x] & 0xffffff;
        black += rgb == 0;
        other += rgb != 0 && rgb != 0xffffff;
      }
    }
    EXPECT_EQ(other, 0) << "pixels neither black nor white";
    if (newPage) EXPECT_EQ(black, 0) << "the new-picture page is all white";
    else EXPECT_GT(black, 0);
  }
}

TEST(BundledPictures, EveryDrawingHasALevelAndEveryListedOneIsBundled) {
  const DrawingLevels levels = Levels();
  EXPECT_TRUE(levels.problems.isEmpty()) << levels.problems.join(u'\n').toStdString();
  QStringList bundled;
  for (const QString& file : BundledPictures()) {
    const QString name = QFileInfo(file).completeBaseName();
    if (name == kNewPicturePage) continue;
    bundled << name + QStringLiteral(".svg");
    EXPECT_TRUE(levels.levels.contains(bundled.last())) << bundled.last().toStdString() << " has no level";
  }
  for (const QString& listed : levels.levels.keys())
    EXPECT_TRUE(bundled.contains(listed)) << listed.toStdString() << " has a level but is not bundled";
}

TEST(BundledPictures, AreasFitTheLevelAndNoneIsTooSmallToColour) {
  const DrawingLevels levels = Levels();
  for (const QString& file : BundledPictures()) {
    const QString name = QFileInfo(file).completeBaseName();
    if (name == kNewPicturePage) continue;
    SCOPED_TRACE(file.toStdString());
    PictureHeader header;
    const std::vector<Area> areas = FindAreas(Load(file, header));
    int colourable = 0;
    for (const Area& area : areas) {
      if (area.clearance >= kColourableClearance) ++colourable;
      else EXPECT_LE(area.clearance, kSpeckClearance) << "an area too small to colour at " << Describe(area).toStdString();
    }
    const int level = levels.levels.value(name + QStringLiteral(".svg"));
    if (level == 0) continue;  // reported by the test of the level list
    const AreaRange range = AreasOfLevel(level);
    EXPECT_GE(colourable, range.least) << "level " << level;
    EXPECT_LE(colourable, range.most) << "level " << level;
  }
}

TEST(BundledPictures, NoAreaLeaksIntoAnotherAfterRescaling) {
  for (const QString& file : BundledPictures()) {
    if (QFileInfo(file).completeBaseName() == kNewPicturePage) continue;
    PictureHeader header;
    const QImage picture = Load(file, header);
    std::vector<Area> areas = FindAreas(picture);
    std::erase_if(areas, [](const Area& a) { return a.clearance < kColourableClearance; });
    for (const QSize size : kPaintAreas) {
      const QStringList leaks = FindLeaks(picture, areas, size);
      EXPECT_TRUE(leaks.isEmpty()) << file.toStdString() << " at " << size.width() << "x" << size.height() << ":\n"
                                   << leaks.join(u'\n').toStdString();
    }
  }
}

TEST(DrawingLevels, MalformedAndRepeatedLinesAreReportedAndSkipped) {
  const DrawingLevels parsed = ParseDrawingLevels(QStringLiteral(
      "# level and drawing\n"
      "1 Kočka.svg\n"
      "\n"
      "3 Hasičské auto.svg\n"
      "4 Slon.svg\n"
      "x Pes.svg\n"
      "2\n"
      "2 Kočka.svg\n"));
  EXPECT_EQ(parsed.levels, (QMap<QString, int>{{QStringLiteral("Kočka.svg"), 1}, {QStringLiteral("Hasičské auto.svg"), 3}}));
  EXPECT_EQ(parsed.problems.size(), 4) << parsed.problems.join(u'\n').toStdString();
}
