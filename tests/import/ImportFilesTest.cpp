// Reading an image file for the import, and writing the picture under a free name.
#include "import/ImportError.h"
#include "import/PictureImport.h"
#include "pictures/PictureFiles.h"
#include "tests/import/DegradedPage.h"
#include "tests/import/FolderFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

namespace pinxel {

using namespace pinxel::test;

namespace {
// Reads a written .pinx back as its bitmap, throwing away the header and the stream that
// LoadPicture also fills.
QImage LoadPictureFile(const QString& path) {
  QImage bitmap;
  PictureHeader header;
  QByteArray stream;
  LoadPicture(bitmap, path, false, header, stream);
  return bitmap;
}
}  // namespace

TEST(ImportFiles, BadFilesGiveACzechMessageNamingTheFileAndWriteNothing) {
  const QString in = MakeTempFolder("in"), data = MakeTempFolder("data");
  // Text under a .png name, and a zero-byte .jpg.
  Write(in + "/text.png", "these are words, not pixels");
  Write(in + "/empty.jpg", "");
  // A real PNG header of 8000x7000 pixels: more than the import allows.
  QImage huge(8000, 7000, QImage::Format_Mono);
  huge.fill(1);
  ASSERT_TRUE(huge.save(in + "/huge.png"));
  SpoiltDrawing(QSize(400, 300),
                [] {
                  Spoiling s;
                  s.lineWidth = 0.01;
                  s.ink = QColor(205, 205, 205);
                  return s;
                }())
      .save(in + "/paper.jpg", "JPG", 60);

  struct Case {
    QString file;
    ImportProblem problem;
    QString words;  // a word of the message
  };
  // missing.png is never written, so it stands for a file that cannot be opened.
  const Case cases[] = {
      {"text.png", ImportProblem::NotAnImage, "není obrázek"},     {"empty.jpg", ImportProblem::Empty, "prázdný"},
      {"huge.png", ImportProblem::TooLarge, "příliš velký"},       {"paper.jpg", ImportProblem::NoLines, "žádné čáry"},
      {"missing.png", ImportProblem::Unreadable, "nejde otevřít"},
  };
  for (const Case& c : cases) {
    try {
      ImportPictureFile(in + '/' + c.file, data);
      ADD_FAILURE() << c.file.toStdString() << " was imported";
    } catch (const ImportError& error) {
      const QString message = QString::fromStdString(error.what());
      EXPECT_EQ(error.problem(), c.problem) << message.toStdString();
      EXPECT_TRUE(message.contains(c.file) && message.contains(c.words)) << message.toStdString();
    }
  }
  EXPECT_TRUE(Entries(data).isEmpty()) << Entries(data).join(' ').toStdString();
}

TEST(ImportFiles, ADarkPictureIsAPictureNotInk) {
  // A night scene has no pixel lighter than ink, yet has things to colour: it becomes a page.
  const QString in = MakeTempFolder("in"), data = MakeTempFolder("data");
  QImage night(400, 300, QImage::Format_RGB32);
  night.fill(QColor(15, 25, 60));
  {
    QPainter painter(&night);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(110, 110, 90));
    painter.drawEllipse(QPoint(300, 70), 40, 40);
    painter.setBrush(QColor(50, 20, 15));
    painter.drawRect(60, 150, 150, 150);
    painter.drawPolygon(QPolygon({QPoint(40, 150), QPoint(135, 80), QPoint(230, 150)}));
    painter.setBrush(QColor(90, 80, 20));
    painter.drawRect(100, 190, 40, 40);
  }
  ASSERT_TRUE(night.save(in + "/night.png"));
  const QString file = ImportPictureFile(in + "/night.png", data);
  // The 400 × 300 source comes back at 1600 × 1200, four times each side, the same size as the 800
  // × 600 drawing below.
  EXPECT_EQ(LoadPictureFile(file).size(), QSize(1600, 1200));
}

TEST(ImportFiles, APictureIsNamedAfterItsFileAndNeverReplacesOne) {
  // The Data subfolder does not exist yet; the first import creates it.
  const QString in = MakeTempFolder("in"), data = MakeTempFolder("data") + "/Data";
  ASSERT_TRUE(SpoiltDrawing(QSize(800, 600)).save(in + "/Kresba.jpg", "JPG", 60));
  const QString first = ImportPictureFile(in + "/Kresba.jpg", data);  // the folder is made
  EXPECT_EQ(first, data + "/Kresba.pinx");
  const QImage picture = LoadPictureFile(first);
  EXPECT_EQ(picture.size(), QSize(1600, 1200));

  // A clash takes the next free number; a left-over colouring (any letter case) also
  // holds its name, so the new picture does not inherit a colouring.
  Write(data + "/kresba (3).PINXV", "old colouring");
  EXPECT_EQ(ImportPictureFile(in + "/Kresba.jpg", data), data + "/Kresba (2).pinx");
  EXPECT_EQ(ImportPictureFile(in + "/Kresba.jpg", data), data + "/Kresba (4).pinx");
  // The first picture must load unchanged after both clashes.
  EXPECT_EQ(LoadPictureFile(first), picture) << "the first picture was replaced";
  EXPECT_EQ(Entries(data), QStringList({"Kresba (2).pinx", "Kresba (4).pinx", "Kresba.pinx", "kresba (3).PINXV"}));
}

TEST(ImportFiles, NamesAreMadeSafeForAFile) {
  const QString data = MakeTempFolder("data");
  QImage page(16, 12, QImage::Format_RGB32);
  page.fill(Qt::white);
  // Leading dots and the tab are removed, and a blank name falls back to Obrázek.
  EXPECT_EQ(WritePictureIntoFolder(page, data, "..skrytý\tnázev"), data + "/skrytýnázev.pinx");
  EXPECT_EQ(WritePictureIntoFolder(page, data, "  "), data + "/Obrázek.pinx");
  // 300 letters ž are cut to 115, each two bytes in UTF-8, so 230 bytes come before ".pinx"; the
  // length is measured past the folder and its slash.
  EXPECT_EQ(WritePictureIntoFolder(page, data, QString(300, u'ž')).size() - data.size() - 1,
            qsizetype(115 + QStringLiteral(".pinx").size()));
}

TEST(ImportFiles, TransparentAndVectorPicturesAreReadOnWhitePaper) {
  const QString in = MakeTempFolder("in");
  QImage transparent(400, 300, QImage::Format_ARGB32);
  transparent.fill(Qt::transparent);
  {
    QPainter painter(&transparent);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(QPoint(200, 150), 100, 100);
  }
  ASSERT_TRUE(transparent.save(in + "/ring.png"));
  // Both the transparent background and the ring's empty inside must read as white, as on paper.
  const QImage ring = ReadPictureSource(in + "/ring.png");
  EXPECT_EQ(ring.pixel(10, 10), qRgb(255, 255, 255));
  EXPECT_EQ(ring.pixel(200, 150), qRgb(255, 255, 255));

  Write(in + "/ring.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20">
      <circle cx="10" cy="10" r="8" fill="none" stroke="black" stroke-width="0.3"/></svg>)");
  const QImage svg = ReadPictureSource(in + "/ring.svg");
  // A 40 × 20 view box is read at 3200 × 1600, 80 pixels per unit.
  EXPECT_EQ(svg.size(), QSize(3200, 1600));
  // (800, 600) maps to (10, 7.5) in view-box units, 2.5 from the centre (10, 10) and inside the
  // radius of 8; (20, 20) maps to (0.25, 0.25), outside the ring.
  const CleanedPage page = CleanLinePage(svg);
  EXPECT_EQ(page.image.pixel(800, 600), qRgb(255, 255, 255));  // inside the ring
  EXPECT_EQ(page.image.pixel(20, 20), qRgb(255, 255, 255));    // outside
}

}  // namespace pinxel
