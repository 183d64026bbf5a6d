// Photos and colour pictures made into pages of areas: which way an image goes, and the
// figures of every page of the test set (areas a child can hit, no page-sized area, thin
// lines on the photo's real edges, no leak at any paint-area size).
#include "import/ColourFlatness.h"
#include "import/CvImage.h"
#include "import/FaceMarks.h"
#include "import/ImageKind.h"
#include "import/ImportError.h"
#include "import/InkStrokes.h"
#include "import/MakePage.h"
#include "import/PhotoPage.h"
#include "import/pack/PackLineCheck.h"
#include "tests/art/LeakCheck.h"
#include "tests/import/ColourScenes.h"
#include "tests/import/DegradedPage.h"
#include "tests/import/PageFigures.h"
#include "tests/support/TestSupport.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace pinxel {

namespace {
// Areas a child could colour: a square of about 16x16 pixels fits into them.
constexpr int kLeakCheckedClearance = 8;

const char* KindName(ImageKind kind) {
  switch (kind) {
    case ImageKind::LineDrawing: return "line drawing";
    case ImageKind::ColourPicture: return "colour picture";
    case ImageKind::Uniform: return "uniform";
  }
  return "?";
}

// A photo of a white wall: light falling off towards one side, grain, JPEG.
QImage WhiteWall() {
  QImage wall(1200, 900, QImage::Format_RGB32);
  QRandomGenerator random(3);
  for (int y = 0; y < wall.height(); ++y)
    for (int x = 0; x < wall.width(); ++x) {
      const int v = 235 - x * 30 / wall.width() + random.bounded(-4, 5);
      wall.setPixel(x, y, qRgb(v, v, v - 6));
    }
  return ThroughJpeg(wall, 70);
}

// A wall photographed in dim light: light falling off, strong grain of about `grain` levels, JPEG.
QImage DimWall(int grain) {
  QImage wall(1600, 1200, QImage::Format_RGB32);
  QRandomGenerator random(11);
  for (int y = 0; y < wall.height(); ++y)
    for (int x = 0; x < wall.width(); ++x) {
      int noise = 0;
      for (int i = 0; i < 4; ++i) noise += random.bounded(-grain, grain + 1);
      const int v = std::clamp(160 - 40 * x / wall.width() + noise / 2, 16, 255);
      wall.setPixel(x, y, qRgb(v, v - 8, v - 16));
    }
  return ThroughJpeg(wall, 85);
}

QImage OneColour(QColor colour) {
  QImage image(640, 480, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

int ProblemOf(const QImage& image) {
  try {
    MakeColouringPage(image);
  } catch (const ImportError& error) {
    EXPECT_FALSE(QString::fromStdString(error.what()).isEmpty());
    return int(error.problem());
  }
  return -1;
}

// No two areas of a photo page run together at any paint-area size: neither by the lines' own
// check nor by the fill itself, as the bundled pictures are held to.
void ExpectNoLeak(const CleanedPage& page) {
  EXPECT_EQ(CheckLines(page.image, CheckedPaintAreaSizes()).join("; ").toStdString(), "");
  EXPECT_EQ(FindLeaksAtEverySize(page.image, kLeakCheckedClearance).join("; ").toStdString(), "");
}

// The figures every page of a photo or colour picture must show.
void ExpectChildsPage(const CleanedPage& page, const QImage& photo, const QString& name) {
  const PageFigures figures = MeasurePage(page, photo);
  SCOPED_TRACE(name.toStdString() + ": " + figures.describe().toStdString());
  EXPECT_GE(figures.areas, 12);
  EXPECT_LE(figures.areas, 150);
  EXPECT_LE(figures.smallAreas, 15);
  EXPECT_LE(figures.largestShare, 0.75);
  EXPECT_LE(figures.inkShare, 0.12);
  EXPECT_FALSE(figures.blackMasses);
  EXPECT_GE(figures.linesOnEdges, 0.5) << "most line length on the photo's edges";
  EXPECT_GE(figures.edgesDrawn, 0.5) << "the photo's strongest edges drawn";
  ExpectNoLeak(page);
}
}  // namespace

TEST(PhotoPage, TheKindOfImageDecidesTheWay) {
  Spoiling download;  // grey shaded paper, faint broken lines, dust, JPEG
  Spoiling scan = download;
  scan.jpegQuality = 0;
  scan.paper = 235;
  scan.shading = 20;
  scan.lineWidth = 3;
  scan.ink = QColor(20, 20, 20);
  const struct {
    const char* name;
    QImage image;
    ImageKind kind;
  } cases[] = {
      {"scanned page", SpoiltDrawing(QSize(1600, 1200), scan), ImageKind::LineDrawing},
      {"spoilt download", SpoiltDrawing(QSize(1200, 900), download), ImageKind::LineDrawing},
      {"clean line drawing", CleanDrawing(QSize(800, 600), 2, true), ImageKind::LineDrawing},
      {"child's crayon drawing", DrawScene(Scene::Crayon), ImageKind::LineDrawing},
      {"flat cartoon with outlines", DrawScene(Scene::CartoonOutlined), ImageKind::ColourPicture},
      {"flat cartoon without outlines", DrawScene(Scene::CartoonFlat), ImageKind::ColourPicture},
      {"photo", DrawScene(Scene::Photo), ImageKind::ColourPicture},
      {"photo of a cup", QImage(test::DataPath("photos/coffee.jpg")), ImageKind::ColourPicture},
      {"logo", DrawScene(Scene::Logo), ImageKind::ColourPicture},
      {"logo with white outlines", QImage(test::DataPath("photos/logo.jpg")), ImageKind::ColourPicture},
      {"white wall", WhiteWall(), ImageKind::Uniform},
      {"one colour", OneColour(QColor(30, 60, 140)), ImageKind::Uniform},
      {"white", OneColour(Qt::white), ImageKind::Uniform},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.image.isNull()) << c.name;
    EXPECT_STREQ(KindName(ClassifyImage(c.image)), KindName(c.kind)) << c.name;
  }
}

TEST(PhotoPage, FlatPicturesAreToldFromPhotos) {
  // Only a photo's texture is smoothed away; a flat picture's thin parts and corners are kept.
  const struct {
    const char* name;
    QImage image;
    bool flat;
  } cases[] = {
      {"cartoon", DrawScene(Scene::CartoonFlat), true},
      {"cartoon with outlines", DrawScene(Scene::CartoonOutlined), true},
      {"logo of colour fields", DrawScene(Scene::Logo), true},
      {"coloured page saved as JPEG", DrawScene(Scene::ColouredPage), true},
      {"logo photographed flat", QImage(test::DataPath("photos/logo.jpg")), true},
      {"photo of a drawn scene", DrawScene(Scene::Photo), false},
      {"cat", QImage(test::DataPath("photos/chelsea.jpg")), false},
      {"rocket at night", QImage(test::DataPath("photos/rocket.jpg")), false},
      {"motorbike", QImage(test::DataPath("photos/motorcycle.jpg")), false},
  };
  for (const auto& [name, image, flat] : cases) {
    ASSERT_FALSE(image.isNull()) << name;
    const cv::Mat bgr = ResizedBgr(image, FitSize({image.width(), image.height()}, {776, 576}));
    const double share = CommonestColoursShare(bgr, 16);
    EXPECT_EQ(share >= 0.65, flat) << name << ": " << share;
  }
  EXPECT_EQ(CommonestColoursShare(cv::Mat(4, 4, CV_8UC3, cv::Scalar(1, 2, 3)), 16), 1.0);
}

TEST(PhotoPage, AlmostUniformImagesAreRefusedButMayBeTheBlankPage) {
  // A large download of faint 1-pixel lines looks almost uniform when shrunk: it is still cleaned.
  Spoiling faint;
  faint.blur = 1.2;
  const CleanedPage drawing = MakeColouringPage(SpoiltDrawing(QSize(4000, 3000), faint));
  EXPECT_GE(CountAreas(drawing.image), 6);

  EXPECT_EQ(ProblemOf(QImage()), int(ImportProblem::Empty));
  EXPECT_EQ(ProblemOf(WhiteWall()), int(ImportProblem::NoLines));
  EXPECT_EQ(ProblemOf(OneColour(QColor(200, 30, 30))), int(ImportProblem::NoLines));
  // Grain clumps pass for ink; a page of them (or of areas around them) is not written, nor is
  // the blank page left when the cleaning drops them all as specks.
  for (const int grain : {10, 23, 30}) {
    const QImage wall = DimWall(grain);
    EXPECT_EQ(ProblemOf(wall), int(ImportProblem::NoLines)) << "grain " << grain;
    if (grain == 23) {
      EXPECT_THROW(CleanLinePage(wall), ImportError);
    }
  }
  // Whichever way an image came to the areas' way, one area in a frame is not a page, nor is a
  // frame too narrow to hold one.
  const QImage strip = QImage(test::DataPath("photos/coffee.jpg")).scaled(6000, 20);
  for (const QImage& image : {OneColour(QColor(40, 120, 200)), strip}) {
    try {
      PhotoPage(image, {});
      ADD_FAILURE() << image.width() << "x" << image.height() << ": a page without an area was made";
    } catch (const ImportError& error) {
      EXPECT_EQ(int(error.problem()), int(ImportProblem::NoLines));
    }
  }
  CleanOptions blankPage;
  blankPage.requireLines = false;
  const CleanedPage white = MakeColouringPage(OneColour(Qt::white), blankPage);
  EXPECT_EQ(white.image.size(), QSize(1600, 1200));
  EXPECT_EQ(white.image.pixel(800, 600), qRgb(255, 255, 255));
}

namespace {
// Soft shading without a line on it: the lightest parts pass for paper.
QImage Shaded(QSize size, bool across) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      const int v = across ? 250 - 230 * x / size.width() : 10 + 240 * y / size.height();
      image.setPixel(x, y, qRgb(v, v, v));
    }
  return image;
}

// A soft light in the middle of a screen's background, its corners dark.
QImage Vignette() {
  QImage image(640, 360, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double dx = (x - 320) / 320.0, dy = (y - 180) / 180.0;
      const int v = std::clamp(int(200 - 130 * (dx * dx + dy * dy)), 0, 255);
      image.setPixel(x, y, qRgb(v, v, std::min(255, v + 25)));
    }
  return image;
}

// A pale blurred photo: a light blob on grey, a darker smudge, as a shaken camera takes them.
QImage PaleBlurredPhoto() {
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(QColor(150, 150, 150));
  {
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(245, 245, 245));
    painter.drawEllipse(QRect(140, 90, 130, 110));
    painter.setBrush(QColor(100, 100, 100));
    painter.drawRect(QRect(170, 130, 60, 20));
  }
  cv::Mat bgr = ResizedBgr(image, {400, 300}), blurred;
  cv::GaussianBlur(bgr, blurred, {0, 0}, 6);
  QImage out(400, 300, QImage::Format_RGB32);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const cv::Vec3b p = blurred.at<cv::Vec3b>(y, x);
      out.setPixel(x, y, qRgb(p[2], p[1], p[0]));
    }
  return out;
}
}  // namespace

TEST(PhotoPage, ShadingIsNeverTakenForInk) {
  // Light, softly shaded images pass for paper with a few strokes; their shading must not become
  // black masses on the page, and a page with nothing to colour is refused, not written.
  const struct {
    const char* name;
    QImage image;
  } cases[] = {
      {"light to dark across", Shaded({400, 300}, true)}, {"dark to light downwards", Shaded({400, 300}, false)},
      {"tiny gradient", Shaded({10, 15}, false)},         {"pale blurred photo", PaleBlurredPhoto()},
      {"light in the middle, dark corners", Vignette()},
  };
  for (const auto& [name, image] : cases) {
    SCOPED_TRACE(name);
    try {
      const CleanedPage page = MakeColouringPage(image);
      const PageFigures figures = MeasurePage(page, image);
      EXPECT_FALSE(figures.blackMasses) << figures.describe().toStdString();
      EXPECT_GE(figures.areas, 2) << figures.describe().toStdString();
      ExpectNoLeak(page);
    } catch (const ImportError& error) {
      EXPECT_EQ(int(error.problem()), int(ImportProblem::NoLines)) << error.what();
    }
  }
}

// The test set: photos from a Debian package and scenes drawn here (tests/data/photos/README.md).
TEST(PhotoPage, EveryPageOfTheTestSetIsOneAChildCanColour) {
  const struct {
    QString name;
    QImage image;
  } set[] = {
      {"coffee", QImage(test::DataPath("photos/coffee.jpg"))},
      {"astronaut", QImage(test::DataPath("photos/astronaut.jpg"))},
      {"chelsea", QImage(test::DataPath("photos/chelsea.jpg"))},
      {"rocket", QImage(test::DataPath("photos/rocket.jpg"))},
      {"motorcycle", QImage(test::DataPath("photos/motorcycle.jpg"))},
      {"logo", QImage(test::DataPath("photos/logo.jpg"))},
      {"cartoon with outlines", DrawScene(Scene::CartoonOutlined)},
      {"cartoon", DrawScene(Scene::CartoonFlat)},
      {"photo of a drawn scene", DrawScene(Scene::Photo)},
      {"logo of colour fields", DrawScene(Scene::Logo)},
      {"coloured page saved as JPEG", DrawScene(Scene::ColouredPage)},
      {"butterfly with white spots", DrawScene(Scene::Butterfly)},
  };
  for (const auto& [name, image] : set) {
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    const CleanedPage page = MakeColouringPage(image);
    ASSERT_EQ(page.image.size(), QSize(1600, 1200));
    ExpectChildsPage(page, image, name);
  }
}

namespace {
// Pixels of the area of `page` around the point `at` of the picture placed on it (`width` its
// width in pixels); 0 when a line is there.
int AreaAround(const CleanedPage& page, QPointF at, int width) {
  const double scale = page.placedRect.width() / double(width);
  const QPoint point = page.placedRect.topLeft() + QPoint(int(at.x() * scale), int(at.y() * scale));
  cv::Mat paper(page.image.height(), page.image.width(), CV_8U);
  for (int y = 0; y < paper.rows; ++y)
    for (int x = 0; x < paper.cols; ++x) paper.at<uint8_t>(y, x) = (page.image.pixel(x, y) & 0xffffff) ? 255 : 0;
  if (!paper.at<uint8_t>(point.y(), point.x())) return 0;
  return cv::floodFill(paper, {point.x(), point.y()}, 128, nullptr, 0, 0, 4);
}
}  // namespace

TEST(PhotoPage, ASmallPhotoKeepsItsSoftEdgedParts) {
  // The cat's nose is 40 pixels wide in a 400-pixel photo, its edge soft: enlarged to the page,
  // it is still an area of its own, not a corner of one large area of fur.
  const QImage cat(test::DataPath("photos/chelsea.jpg"));
  ASSERT_EQ(cat.width(), 400);
  const CleanedPage page = MakeColouringPage(cat);
  const double whole = 1600 * 1200;
  const int nose = AreaAround(page, {237, 215}, cat.width());
  EXPECT_LE(nose, 0.02 * whole) << "the nose's area spreads over the face";
  EXPECT_GE(nose, 0.002 * whole);
}

TEST(PhotoPage, AFaceKeepsItsEyesAndMouth) {
  // Only the astronaut shows a face: a flag's stripes, a cat's face or a motorbike's lamps are
  // no person's face.
  const struct {
    const char* file;
    size_t faces;
  } photos[] = {{"astronaut", 1}, {"chelsea", 0}, {"coffee", 0}, {"rocket", 0}, {"motorcycle", 0}, {"logo", 0}};
  for (const auto& [file, faces] : photos) {
    const QImage photo(test::DataPath(QStringLiteral("photos/%1.jpg").arg(file)));
    EXPECT_EQ(FindFaces(ResizedBgr(photo, {photo.width(), photo.height()}), FaceCascadeFile(), 40).size(), faces)
        << file;
  }
  // Between the astronaut's brows and chin (in the 400-pixel photo) the areas alone drew nothing:
  // the marks there are two eyes and a mouth at least, drawn as lines and dots, not as a blot.
  const QImage astronaut(test::DataPath("photos/astronaut.jpg"));
  const CleanedPage page = MakeColouringPage(astronaut);
  const double scale = page.placedRect.width() / double(astronaut.width());
  const cv::Rect middle(page.placedRect.x() + int(158 * scale), page.placedRect.y() + int(76 * scale), int(40 * scale),
                        int(46 * scale));
  cv::Mat ink(page.image.height(), page.image.width(), CV_8U);
  for (int y = 0; y < ink.rows; ++y)
    for (int x = 0; x < ink.cols; ++x) ink.at<uint8_t>(y, x) = (page.image.pixel(x, y) & 0xffffff) ? 0 : 255;
  cv::Mat pieces, stats, centroids;
  const int count = cv::connectedComponentsWithStats(ink(middle), pieces, stats, centroids, 8, CV_32S);
  EXPECT_GE(count - 1, 3) << "eyes and a mouth";
  EXPECT_LE(cv::countNonZero(ink(middle)), 0.35 * middle.area());
}

TEST(PhotoPage, APhotosSubjectIsOutlinedAndHasItsParts) {
  // Per photo with its subject's mask (tests/data/photos/README.md): the share of the subject's
  // outline with a line near it, its areas, and the background's areas among all. A person (a
  // face found) is drawn as one outline around their parts on a few calm areas of background.
  // The teddy on a patterned carpet has no face: its page is made the way of any photo, and the
  // carpet's pattern still takes more areas than the bear (not held to the background's share).
  const struct {
    const char* name;
    QImage photo;
    QImage mask;
    bool calmBackground;
  } photos[] = {
      {"astronaut", QImage(test::DataPath("photos/astronaut.jpg")),
       QImage(test::DataPath("photos/astronaut-subject.png")), true},
      {"teddy on a carpet", DrawScene(Scene::Teddy), DrawScene(Scene::TeddyMask), false},
  };
  for (const auto& [name, photo, mask, calmBackground] : photos) {
    ASSERT_FALSE(photo.isNull() || mask.isNull()) << name;
    const CleanedPage page = MakeColouringPage(photo);
    const SubjectFigures figures = MeasureSubject(page, mask);
    SCOPED_TRACE(std::string(name) + ": " + figures.describe().toStdString());
    EXPECT_GE(figures.outlineDrawn, 0.8);
    EXPECT_GE(figures.areasInside, 3);
    if (calmBackground) {
      EXPECT_LE(3 * figures.areasOutside, figures.areasInside + figures.areasOutside);
    }
    ExpectNoLeak(page);
  }
}

TEST(PhotoPage, NoFaceDetectorMeansNoFaces) {
  // Without opencv-data (or with a damaged cascade) photos are made as if they showed no face.
  const QImage photo(test::DataPath("photos/astronaut.jpg"));
  const cv::Mat bgr = ResizedBgr(photo, {photo.width(), photo.height()});
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile damaged(folder.filePath("cascade.xml"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("<?xml version=\"1.0\"?><opencv_storage><cascade><stageType>BOOST");
  damaged.close();
  for (const QString& file : {folder.filePath("missing.xml"), damaged.fileName()})
    EXPECT_TRUE(FindFaces(bgr, file.toStdString(), 40).empty()) << file.toStdString();
}

TEST(PhotoPage, ACartoonKeepsItsSmallPartsAndItsShapes) {
  // Flowers' centres (24 pixels across in an 800-pixel picture) are drawn, not merged into the
  // petals; a window keeps its square corners.
  const QImage cartoon = DrawScene(Scene::CartoonFlat);
  const CleanedPage page = MakeColouringPage(cartoon);
  int centres = 0;
  for (int i = 0; i < 4; ++i) {
    const int area = AreaAround(page, QPointF(80 + i * 110, 520), cartoon.width());
    centres += area > 0 && area < 3000;
  }
  EXPECT_GE(centres, 3) << "flowers' centres of their own";
  const int window = AreaAround(page, {270, 330}, cartoon.width());
  const int corner = AreaAround(page, {248, 308}, cartoon.width());
  EXPECT_EQ(corner, window) << "the window's corner is part of the window";

  // A drawn circle stays round: the area inside the logo's middle circle (radius 40 of 800)
  // has its rim at one distance from the centre all round, no flat sides.
  const QImage logo = DrawScene(Scene::Logo);
  const CleanedPage logoPage = MakeColouringPage(logo);
  const double scale = logoPage.placedRect.width() / double(logo.width());
  const QPoint centre = logoPage.placedRect.topLeft() + QPoint(int(400 * scale), int(300 * scale));
  cv::Mat paper(logoPage.image.height(), logoPage.image.width(), CV_8U);
  for (int y = 0; y < paper.rows; ++y)
    for (int x = 0; x < paper.cols; ++x) paper.at<uint8_t>(y, x) = (logoPage.image.pixel(x, y) & 0xffffff) ? 255 : 0;
  cv::floodFill(paper, {centre.x(), centre.y()}, 128, nullptr, 0, 0, 4);
  const cv::Mat inside = paper == 128;
  std::vector<std::vector<cv::Point>> rims;
  cv::findContours(inside, rims, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
  ASSERT_EQ(rims.size(), 1u);
  double nearest = 1e9, farthest = 0;
  for (const cv::Point& p : rims.front()) {
    const double r = std::hypot(p.x - centre.x(), p.y - centre.y());
    nearest = std::min(nearest, r);
    farthest = std::max(farthest, r);
  }
  EXPECT_GT(nearest, 45) << "the middle circle is an area of its own";
  EXPECT_LE(farthest - nearest, 4.0) << "the circle's rim from " << nearest << " to " << farthest;
}

TEST(PhotoPage, AnOutlinePaintedOverTakesTheColoursBesideItRightToItsMiddle) {
  // A black outline 9 pixels wide between a light red and a light blue field: every pixel of it takes the
  // colour of the field nearest to it, none stays dark.
  cv::Mat bgr(60, 80, CV_8UC3, cv::Scalar(60, 80, 230));
  bgr.colRange(40, 80).setTo(cv::Scalar(230, 160, 60));
  bgr.colRange(36, 45).setTo(cv::Scalar(0, 0, 0));
  const cv::Mat strokes = DarkStrokes(bgr, 14).LongerThan(20);
  ASSERT_GT(cv::countNonZero(strokes.col(40)), 50) << "the outline is found as a stroke";
  PaintOverStrokes(bgr, strokes);
  for (int y = 0; y < bgr.rows; ++y)
    for (int x = 0; x < bgr.cols; ++x) {
      const cv::Vec3b pixel = bgr.at<cv::Vec3b>(y, x);
      ASSERT_GE(std::max({pixel[0], pixel[1], pixel[2]}), 230) << "a dark pixel left at " << x << ", " << y;
    }
  EXPECT_EQ(bgr.at<cv::Vec3b>(30, 37), cv::Vec3b(60, 80, 230));
  EXPECT_EQ(bgr.at<cv::Vec3b>(30, 43), cv::Vec3b(230, 160, 60));
}

TEST(PhotoPage, ACartoonsOutlinesBecomeTheLines) {
  // The page's lines lie on the black outlines (about 10 pixels wide on the page), not
  // beside them: nearly all line pixels (frame left out) are on an outline's ink.
  const QImage cartoon = DrawScene(Scene::CartoonOutlined);
  const CleanedPage page = MakeColouringPage(cartoon);
  const QRect placed = page.placedRect;
  cv::Mat grey;
  cv::cvtColor(ResizedBgr(cartoon, {placed.width(), placed.height()}), grey, cv::COLOR_BGR2GRAY);
  int lines = 0, onInk = 0;
  for (int y = 16; y < placed.height() - 16; ++y)
    for (int x = 16; x < placed.width() - 16; ++x)
      if ((page.image.pixel(placed.x() + x, placed.y() + y) & 0xffffff) == 0) {
        ++lines;
        onInk += grey.at<uint8_t>(y, x) < 50;
      }
  ASSERT_GT(lines, 0);
  EXPECT_GE(double(onInk) / lines, 0.83) << onInk << " of " << lines << " line pixels on the outlines";
}

TEST(PhotoPage, OutlinesBetweenAreasOfOneColourStayLines) {
  // A page coloured in part and saved as JPEG: the beetle's red wings are parted from each other,
  // and the white leaf's parts from each other, only by their outlines, which stay the lines;
  // the wings keep their black spots; the antennae and the sun's rays, strokes that enclose
  // nothing, are drawn too, and its eyes stay black dots.
  const QImage coloured = DrawScene(Scene::ColouredPage);
  const CleanedPage page = MakeColouringPage(coloured);
  ExpectNoLeak(page);
  const int leftWing = AreaAround(page, {375, 335}, coloured.width());
  const int rightWing = AreaAround(page, {425, 335}, coloured.width());
  const int leafAbove = AreaAround(page, {200, 320}, coloured.width());
  const int leafBelow = AreaAround(page, {200, 400}, coloured.width());
  const int head = AreaAround(page, {400, 160}, coloured.width());
  const double scale = page.placedRect.width() / double(coloured.width());
  const double wing = M_PI * 120 * 120 / 2 * scale * scale;  // less its outline
  EXPECT_GT(leftWing, 0.7 * wing);
  EXPECT_LT(leftWing, wing) << "the left wing is an area of its own, not the leaf's or the beetle's";
  for (const QPointF spot : {QPointF(345, 290), QPointF(455, 290), QPointF(350, 380), QPointF(450, 380)}) {
    const int area = AreaAround(page, spot, coloured.width());
    EXPECT_GT(area, 0.5 * M_PI * 18 * 18 * scale * scale) << "a spot at " << spot.x() << ", " << spot.y();
    EXPECT_LT(area, 1.2 * M_PI * 18 * 18 * scale * scale) << "a spot at " << spot.x() << ", " << spot.y();
  }
  EXPECT_NE(leftWing, rightWing);
  EXPECT_NE(leafAbove, leafBelow);
  EXPECT_GT(head, 0);
  EXPECT_LT(head, M_PI * 50 * 45 * scale * scale);
  const auto inked = [&](QPointF at) {
    const QPoint p = page.placedRect.topLeft() + QPoint(int(at.x() * scale), int(at.y() * scale));
    return (page.image.pixel(p) & 0xffffff) == 0;
  };
  EXPECT_TRUE(inked({365, 94})) << "an antenna";
  EXPECT_TRUE(inked({110, 15})) << "a ray of the sun";
  EXPECT_TRUE(inked({382, 158}) && inked({418, 158})) << "the eyes";
  // Sky, sun, cloud, four parts of the leaf, two wings, four spots and the head: no more areas
  // along JPEG's ringing beside the outlines.
  const PageFigures figures = MeasurePage(page, coloured);
  EXPECT_GE(figures.areas, 13) << figures.describe().toStdString();
  EXPECT_LE(figures.areas + figures.smallAreas, 15) << figures.describe().toStdString();
}

TEST(PhotoPage, AColouredPageSavedAsJpegComesBackAsItsPage) {
  // The bundled ladybird coloured in (a red body with black spots) and saved as a small JPEG:
  // the red wings stay two areas, mirror images of each other (no stray line takes a strip off
  // one), and each black spot an area of its own; the eyes, dots too small to colour, stay
  // black dots alike (not one a ring and the other gone).
  const QImage coloured(test::DataPath("photos/coloured-page.jpg"));
  ASSERT_EQ(coloured.size(), QSize(800, 600));
  const CleanedPage page = MakeColouringPage(coloured);
  ExpectNoLeak(page);
  const double scale = page.placedRect.width() / double(coloured.width());
  const int leftWing = AreaAround(page, {360, 440}, coloured.width());
  const int rightWing = AreaAround(page, {440, 440}, coloured.width());
  EXPECT_GT(leftWing, 8000 * scale * scale);
  EXPECT_LT(leftWing, 20000 * scale * scale) << "the left wing is an area of its own";
  EXPECT_NE(leftWing, rightWing);
  EXPECT_NEAR(leftWing, rightWing, 0.05 * rightWing);
  for (const QPointF spot : {QPointF(345, 315), QPointF(455, 315), QPointF(340, 405), QPointF(460, 405)}) {
    const int area = AreaAround(page, spot, coloured.width());
    EXPECT_GT(area, 300 * scale * scale) << "a spot at " << spot.x() << ", " << spot.y();
    EXPECT_LT(area, 2000 * scale * scale) << "a spot at " << spot.x() << ", " << spot.y();
  }
  for (const QPointF eye : {QPointF(385, 199), QPointF(419, 199)}) {
    const QPoint at = page.placedRect.topLeft() + QPoint(int(eye.x() * scale), int(eye.y() * scale));
    EXPECT_EQ(page.image.pixel(at) & 0xffffff, 0u) << "an eye at " << eye.x() << ", " << eye.y();
  }
}

TEST(PhotoPage, BlackPartsOfADrawingKeepTheirShape) {
  // Pinxel's sheep spoilt (blurred, grainy, a poor JPEG) and made the areas' way: each black leg
  // is one area of its own shape, outlined along its rim, not ragged pieces where the noise ran
  // along it; and no sliver of paper is left beside the legs to join two areas at a smaller size.
  const QImage sheep(test::DataPath("photos/spoilt-sheep.jpg"));
  ASSERT_EQ(sheep.size(), QSize(800, 600));
  const CleanedPage page = PhotoPage(sheep);
  const double scale = page.placedRect.width() / double(sheep.width());
  const double leg = 35 * 87 * scale * scale;  // black in the drawing, its outline included
  for (const double x : {264, 324, 414, 474}) {
    const int area = AreaAround(page, {x, 500}, sheep.width());
    EXPECT_GT(area, 0.4 * leg) << "the leg at " << x;
    EXPECT_LT(area, leg) << "the leg at " << x;
    EXPECT_EQ(AreaAround(page, {x, 470}, sheep.width()), area) << "the leg at " << x << " in one piece";
  }
  for (const QString& warning : CheckLines(page.image, CheckedPaintAreaSizes()))
    EXPECT_FALSE(warning.contains("run into each other")) << warning.toStdString();
  EXPECT_EQ(FindLeaksAtEverySize(page.image, kLeakCheckedClearance).join("; ").toStdString(), "");
}

TEST(PhotoPage, DetailSetsHowManyAreas) {
  const QImage photo(test::DataPath("photos/astronaut.jpg"));
  int previous = 0;
  for (int detail : {1, 3, 5}) {
    CleanOptions options;
    options.detail = detail;
    const CleanedPage page = PhotoPage(photo, options);
    ExpectNoLeak(page);
    const PageFigures figures = MeasurePage(page, photo);
    EXPECT_GT(figures.areas, previous) << "detail " << detail << ": " << figures.describe().toStdString();
    previous = figures.areas;
  }
}

TEST(PhotoPage, TinyAndTransparentPicturesBecomeSmoothPages) {
  // 64x48, enlarged 24 times: smooth lines, no stair-steps of its pixels.
  const QImage tiny = DrawScene(Scene::CartoonFlat, QSize(64, 48));
  const CleanedPage page = MakeColouringPage(tiny);
  ASSERT_EQ(page.image.size(), QSize(1600, 1200));
  ExpectNoLeak(page);
  const PageFigures figures = MeasurePage(page, tiny);
  EXPECT_FALSE(figures.blackMasses) << figures.describe().toStdString();
  EXPECT_GE(figures.areas, 4) << figures.describe().toStdString();

  // Transparency is paper: a logo on a transparent ground is the logo on white.
  QImage logo(800, 600, QImage::Format_ARGB32);
  logo.fill(Qt::transparent);
  {
    QPainter painter(&logo);
    painter.drawImage(QRect(100, 50, 600, 500), DrawScene(Scene::Logo), QRect(170, 70, 460, 460));
  }
  QImage onWhite(logo.size(), QImage::Format_RGB32);
  onWhite.fill(Qt::white);
  QPainter(&onWhite).drawImage(0, 0, logo);
  EXPECT_EQ(MakeColouringPage(logo).image, MakeColouringPage(onWhite).image);
}

}  // namespace pinxel
