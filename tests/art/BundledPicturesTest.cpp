// The bundled line drawings as the build packed them: real picture files, black and white
// only, each as detailed as its level promises, and no two areas running into each other at
// any paint-area size.
#include "pictures/PictureFiles.h"
#include "tests/art/AreaMap.h"
#include "tests/art/LeakCheck.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>

namespace pinxel {

namespace {
const QString kNewPicturePage = QStringLiteral("Nový obrázek");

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

// Colourable areas a drawing of each level has: big simple shapes for the youngest,
// pictures for preschoolers, detailed pages for older children.
struct LevelRange {
  int fewest, most;
};
constexpr LevelRange kLevelRanges[] = {{6, 12}, {12, 30}, {30, 80}};

// The level file: one drawing a line, "<level> <file name>", the name with or without ".svg";
// blank lines and lines starting with '#' are skipped. A line that does not parse is kept
// with level 0, so the test reports it rather than dropping it.
QHash<QString, int> ReadLevels(const QString& path, QStringList& duplicates) {
  QHash<QString, int> levels;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return levels;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const qsizetype space = line.indexOf(u' ');
    bool ok = space > 0;
    const int level = ok ? line.left(space).toInt(&ok) : 0;
    QString name = ok ? line.mid(space + 1).trimmed() : line;
    if (name.endsWith(QStringLiteral(".svg"))) name.chop(4);
    if (levels.contains(name)) duplicates << name;
    levels.insert(name, ok ? level : 0);
  }
  return levels;
}

QHash<QString, int> Levels() {
  QStringList duplicates;
  return ReadLevels(QStringLiteral(PINXEL_LEVELS_FILE), duplicates);
}

QImage Load(const QString& path, PictureHeader& header) {
  QImage bitmap;
  QByteArray stream;
  LoadPicture(bitmap, path, false, header, stream);
  return bitmap;
}
}  // namespace

TEST(BundledPictures, AtLeastFortyFiveDrawingsAndTheNewPicturePage) {
  const QStringList files = BundledPictures();
  ASSERT_GE(files.size(), 46) << "bundled pictures in " << PINXEL_BUNDLED_DIR;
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
    if (newPage)
      EXPECT_EQ(black, 0) << "the new-picture page is all white";
    else
      EXPECT_GT(black, 0);
  }
}

TEST(BundledPictures, EveryDrawingHasOneLevelAndEveryLevelHasDrawings) {
  QStringList duplicates;
  const QHash<QString, int> levels = ReadLevels(QStringLiteral(PINXEL_LEVELS_FILE), duplicates);
  EXPECT_TRUE(duplicates.isEmpty()) << "listed twice: " << duplicates.join(u", ").toStdString();
  QSet<QString> bundled;
  int perLevel[4] = {};
  for (const QString& file : BundledPictures()) {
    const QString name = QFileInfo(file).completeBaseName();
    if (name == kNewPicturePage) continue;
    bundled.insert(name);
    const int level = levels.value(name, 0);
    EXPECT_TRUE(level >= 1 && level <= 3) << name.toStdString() << " has no level 1, 2 or 3 in " << PINXEL_LEVELS_FILE;
    if (level >= 1 && level <= 3) ++perLevel[level];
  }
  for (auto it = levels.cbegin(); it != levels.cend(); ++it)
    EXPECT_TRUE(bundled.contains(it.key())) << "a level for a drawing that is not bundled: " << it.key().toStdString();
  for (int level = 1; level <= 3; ++level) EXPECT_GT(perLevel[level], 0) << "no drawing of level " << level;
}

TEST(BundledPictures, AreasMatchTheLevelAndNoneIsTooSmallToColour) {
  const QHash<QString, int> levels = Levels();
  for (const QString& file : BundledPictures()) {
    const QString name = QFileInfo(file).completeBaseName();
    if (name == kNewPicturePage) continue;
    SCOPED_TRACE(file.toStdString());
    PictureHeader header;
    const std::vector<Area> areas = FindAreas(Load(file, header));
    int colourable = 0;
    for (const Area& area : areas) {
      if (area.clearance >= kColourableClearance)
        ++colourable;
      else
        EXPECT_LE(area.clearance, kSpeckClearance) << "an area too small to colour at " << Describe(area).toStdString();
    }
    const int level = levels.value(name, 0);
    if (level < 1 || level > 3) continue;  // reported by the level test
    const LevelRange range = kLevelRanges[level - 1];
    EXPECT_GE(colourable, range.fewest) << "level " << level;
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
    for (const QSize size : PaintAreaSizes()) {
      const QStringList leaks = FindLeaks(picture, areas, size);
      EXPECT_TRUE(leaks.isEmpty()) << file.toStdString() << " at " << size.width() << "x" << size.height() << ":\n"
                                   << leaks.join(u'\n').toStdString();
    }
  }
}

// The window rescales a colouring from the one shown before: through a row of sizes (shrunk
// on a small screen, shown tiny, grown back, saved on one screen and shown on a larger one)
// every line must stay closed.
TEST(BundledPictures, NoAreaLeaksAfterARoundTripOfSizes) {
  const std::vector<QSize> trips[] = {
      {{1280, 1024}, {800, 600}, {1280, 1024}},
      {{800, 600}, {640, 480}, {3840, 2160}},
      {{1280, 1024}, {3840, 2160}},
  };
  for (const QString& file : BundledPictures()) {
    if (QFileInfo(file).completeBaseName() == kNewPicturePage) continue;
    PictureHeader header;
    const QImage picture = Load(file, header);
    std::vector<Area> areas = FindAreas(picture);
    std::erase_if(areas, [](const Area& a) { return a.clearance < kColourableClearance; });
    for (const std::vector<QSize>& trip : trips) {
      const QStringList leaks = FindLeaksAfterRescales(picture, areas, trip);
      EXPECT_TRUE(leaks.isEmpty()) << file.toStdString() << " after " << trip.size() << " sizes to "
                                   << trip.back().width() << "x" << trip.back().height() << ":\n"
                                   << leaks.join(u'\n').toStdString();
    }
  }
}

}  // namespace pinxel
