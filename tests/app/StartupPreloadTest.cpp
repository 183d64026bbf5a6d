#include "tests/app/WindowFixture.h"

#include "app/window/StartupPreload.h"
#include "tests/support/ChildProcess.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <sys/stat.h>

namespace pinxel {

using namespace pinxel::test;

namespace {
QSize ScreenSize() { return QGuiApplication::primaryScreen()->availableGeometry().size(); }
}  // namespace

// The paint area the preload scales for must be the one the window lays out, or the
// picture would be scaled twice.
TEST_F(WindowTest, PreloadScalesForThePaintAreaTheWindowLaysOut) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing({300, 200}));
  for (const QSize client :
       {QSize(901, 689), QSize(800, 600), QSize(1280, 1024), QSize(1920, 1080), QSize(3840, 2160)}) {
    TMainFrm& w = Open(client);
    EXPECT_EQ(StartupPreload::PaintAreaSize(client), Inside(w).Control<"PB1">()->size()) << client.width();
  }
}

TEST_F(WindowTest, WindowMadeWithThePreloadShowsWhatOneMadeWithoutIt) {
  WritePictureFile(Picture(QStringLiteral("b")), ThreeAreaDrawing({640, 480}));
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing({300, 200}));
  // The first picture has a colouring: that is what both must show.
  {
    TMainFrm& w = Open(ScreenSize());
    w.PB1MouseDown(Qt::LeftButton, {10, 10});
    w.close();
    window.reset();
  }
  ASSERT_TRUE(QFile::exists(Colouring(QStringLiteral("a"))));
  window = std::make_unique<TMainFrm>(random, *sound);
  const QStringList list = Inside(*window).PictureList();
  const QImage expected = Inside(*window).WorkBitmap();
  window.reset();

  window = std::make_unique<TMainFrm>(random, *sound, std::make_unique<StartupPreload>(dataFolder, ScreenSize()));
  EXPECT_TRUE(PictureErrors().isEmpty()) << PictureErrors().join('\n').toStdString();
  EXPECT_EQ(Inside(*window).PictureList(), list);
  EXPECT_EQ(Inside(*window).Control<"lFile">()->text(), QStringLiteral("a"));
  EXPECT_EQ(Inside(*window).PictureHeader_().PictureKind, 0u);  // read from the colouring-state file
  EXPECT_EQ(Inside(*window).WorkBitmap(), expected);
}

TEST_F(WindowTest, PreloadHandsOverOnlyWhatWasAskedForAndKeepsFailuresForTheWindow) {
  // A picture whose compressed drawing breaks off early.
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing({300, 200}));
  QFile damaged(Picture(QStringLiteral("a")));
  ASSERT_TRUE(damaged.resize(PictureHeader::Size + 40));
  {
    StartupPreload preload(dataFolder, {901, 689});
    EXPECT_FALSE(preload.TakeLibrary(dataFolder + QStringLiteral("/elsewhere")));
    EXPECT_FALSE(preload.TakePicture(Picture(QStringLiteral("b"))));
  }
  // The damaged first picture is reported as the window reports it without the preload.
  window = std::make_unique<TMainFrm>(random, *sound);
  const QStringList withoutPreload = PictureErrors();
  window.reset();
  errors.clear();
  window = std::make_unique<TMainFrm>(random, *sound, std::make_unique<StartupPreload>(dataFolder, ScreenSize()));
  EXPECT_FALSE(withoutPreload.isEmpty());
  EXPECT_EQ(PictureErrors(), withoutPreload);
  EXPECT_TRUE(Inside(*window).WorkBitmap().isNull());
}

// A FIFO named like a picture would hold the start-up scan, and so the program, for ever: it
// is passed over. The preload runs in a child so that a hang fails here.
TEST_F(WindowTest, PreloadPassesOverAFifoNamedLikeAPicture) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing({300, 200}));
  ASSERT_EQ(mkfifo(QFile::encodeName(Picture(QStringLiteral("B"))).constData(), 0600), 0);
  const ChildResult start = RunInChild(
      [&] {
        StartupPreload preload(dataFolder, {901, 689});
        const auto library = preload.TakeLibrary(dataFolder);
        const auto picture = preload.TakePicture(Picture(QStringLiteral("a")));
        if (!library) return std::string("no library");
        return library->pictures.join(u',').toStdString() + (picture && !picture->error ? " shown" : " not shown");
      },
      60);
  ASSERT_TRUE(start.finished) << "the start-up waited on a FIFO";
  EXPECT_EQ(start.output, Picture(QStringLiteral("a")).toStdString() + " shown");
}

// The load starts before the screen is known: the picture is scaled once the window's size
// is told, and left unscaled (for the window to scale) when it never is.
TEST_F(WindowTest, PreloadScalesOnceTheClientSizeIsToldAndNotWithoutIt) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing({300, 200}));
  {
    StartupPreload preload(dataFolder);
    preload.SetClientSize({1280, 1024});
    preload.SetClientSize({800, 600});  // only the first size counts
    const auto picture = preload.TakePicture(Picture(QStringLiteral("a")));
    ASSERT_TRUE(picture && !picture->error);
    EXPECT_EQ(picture->scaled.size(), StartupPreload::PaintAreaSize({1280, 1024}));
  }
  StartupPreload untold(dataFolder);
  const auto picture = untold.TakePicture(Picture(QStringLiteral("a")));
  ASSERT_TRUE(picture && !picture->error);
  EXPECT_EQ(picture->bitmap.size(), QSize(300, 200));
  EXPECT_TRUE(picture->scaled.isNull());
}

}  // namespace pinxel
