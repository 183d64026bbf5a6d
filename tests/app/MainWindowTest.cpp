/*
 * Drives the main window through WindowFixture. Each test writes picture files into the library,
 * opens a window, and then clicks, drags, resizes and closes it. Inside exposes the window's
 * controls and session state for checking. The tests cover the starting state, scaling, a
 * colouring kept across resizes, a pencil ring's integrity, the no-print setting and an empty
 * library. They also cover how new-picture pages are named, saving on close, and how failing
 * commands are reported.
 */
#include "tests/app/WindowFixture.h"

#include "app/settings/SettingsKeys.h"
#include "controls/ImageButton.h"
#include "controls/ShadeScale.h"
#include "controls/Swatch.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace pinxel {

using namespace pinxel::test;

namespace {
// The slider's vertical centre, compared against the scale's top row.
int SliderCentre(TMainFrm& w) {
  return Inside(w).Control<"Posuvka">()->y() + Inside(w).Control<"Posuvka">()->height() / 2;
}
}  // namespace

TEST_F(WindowTest, StartsWithTheFirstPictureRedAndTheSliderOnTop) {
  WritePictureFile(Picture(QStringLiteral("Kočka")), ThreeAreaDrawing());
  WritePictureFile(Picture(QStringLiteral("auto")), ThreeAreaDrawing());
  TMainFrm& w = Open();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Pinxel"));
  EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(PictureErrors().isEmpty()) << PictureErrors().join('\n').toStdString();
  ASSERT_EQ(Inside(w).PictureList().size(), 2);
  EXPECT_EQ(Inside(w).PictureIndex(), 0);
  // "auto" is shown at index 0 even though it was written second, so the list's order is not the
  // order the files were written.
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("auto"));
  EXPECT_EQ(Inside(w).WorkBitmap().size(), QSize(748, 554));
  // At the default size PB1 keeps its design rectangle, and the work bitmap is exactly its size.
  EXPECT_EQ(Inside(w).Control<"PB1">()->geometry(), QRect(76, 65, 748, 554));
  EXPECT_FALSE(Inside(w).PictureModified());
  EXPECT_EQ(Inside(w).Colour().CurrentColour, 255u);
  EXPECT_EQ(Inside(w).Control<"MainColor">()->Colour(), Red());
  EXPECT_FALSE(Inside(w).Control<"MainColor">()->Hatched());
  EXPECT_EQ(Inside(w).Control<"SkalaGrad">()->ColourAt(0), Red());
  EXPECT_EQ(SliderCentre(w), Inside(w).Control<"SkalaGrad">()->y());
}

TEST_F(WindowTest, ControlsAreScaledToTheWindowAndTheLabelFontFitted) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing({300, 200}));
  TMainFrm& w = Open({1280, 1024});
  EXPECT_EQ(Inside(w).Control<"PB1">()->geometry(), QRect(107, 96, 1064, 824));
  EXPECT_EQ(Inside(w).Control<"lFile">()->geometry(), QRect(109, 32, 257, 37));
  // The picture file is 300 by 200, yet the work bitmap takes the paint area's size of 1064 by
  // 824.
  EXPECT_EQ(Inside(w).WorkBitmap().size(), QSize(1064, 824));
  EXPECT_EQ(Inside(w).Control<"lFile">()->font().pointSize(),
            FitLabelFontSize(Inside(w).Control<"lFile">()->font(), 37));
  // Image1 covers the whole client area.
  EXPECT_EQ(Inside(w).Control<"Image1">()->geometry(), QRect(0, 0, 1280, 1024));
  // The slider follows the scale to its new place.
  EXPECT_NEAR(SliderCentre(w), Inside(w).Control<"SkalaGrad">()->y(), 2);
  // The same size again changes nothing, and keeps the colouring.
  w.PB1MouseDown(Qt::LeftButton, {10, 10});
  const QImage coloured = Inside(w).WorkBitmap();
  w.resize(1280, 1024);
  QCoreApplication::processEvents();
  EXPECT_EQ(Inside(w).WorkBitmap(), coloured);
}

TEST_F(WindowTest, ResizingTheWindowKeepsAColouringNotYetSaved) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  TMainFrm& w = Open();
  w.PB1MouseDown(Qt::LeftButton, {10, 10});
  ASSERT_TRUE(Inside(w).PictureModified());
  const QRgb filled = Inside(w).WorkBitmap().pixel(10, 10);
  ASSERT_NE(filled, qRgb(255, 255, 255));
  // Larger, then a window too small for a paint area, then back: the fill is there each time.
  w.resize(1280, 1024);
  QCoreApplication::processEvents();
  EXPECT_EQ(Inside(w).WorkBitmap().size(), QSize(1064, 824));
  // Pixel (10, 10) at the 748-pixel width maps to about 10 × 1064 / 748 ≈ 14 at the larger width.
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(14, 14), filled);
  // A 1 by 1 window leaves no room for a paint area, so the colouring must survive having nowhere
  // to be shown.
  w.resize(1, 1);
  QCoreApplication::processEvents();
  // 901 by 689 is the size at which PB1 is back to its 748 by 554 design, so (10, 10) is the pixel
  // filled at the start.
  w.resize(901, 689);
  QCoreApplication::processEvents();
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(10, 10), filled);
  EXPECT_TRUE(Inside(w).PictureModified());
  // Closing saves it.
  w.close();
  EXPECT_TRUE(QFile::exists(Colouring(QStringLiteral("a"))));
}

// A pencil ring coloured inside, the window shrunk and the outside coloured, grown back and
// the outside coloured again: the ring stays pure black and closed at every size, so the
// inside keeps its colour, and no pixel is anything but the ring or the two colours.
TEST_F(WindowTest, ResizesKeepAPencilRingBlackAndClosed) {
  // The page matches the 748 by 554 design area, but the window opens at 1280 by 1024. The ring is
  // drawn in 1064 by 824 paint coordinates, around (500, 400) with a radius of about 150.
  QImage page(748, 554, QImage::Format_RGB32);
  page.fill(Qt::white);
  WritePictureFile(Picture(QStringLiteral("a")), page);
  TMainFrm& w = Open({1280, 1024});
  Drag(Inside(w).Control<"PB1">(), Qt::RightButton,
       {{650, 400},
        {630, 475},
        {575, 530},
        {500, 550},
        {425, 530},
        {370, 475},
        {350, 400},
        {370, 325},
        {425, 270},
        {500, 250},
        {575, 270},
        {630, 325},
        {650, 400}});
  // FillArea is called directly to colour the inside of the ring red.
  w.FillArea({500, 400}, MakeColourRef(255, 0, 0));
  const QRgb green = qRgb(0, 160, 0), blue = qRgb(0, 0, 200);
  for (const QSize size : {QSize(800, 600), QSize(640, 480), QSize(1280, 1024)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    w.resize(size);
    QCoreApplication::processEvents();
    const QImage& work = Inside(w).WorkBitmap();
    ASSERT_EQ(work.size(), Inside(w).Control<"PB1">()->size());
    // At the final size the outside changes to blue, so the fill has to change pixels that are
    // already green.
    const QRgb outside = size == QSize(1280, 1024) ? blue : green;
    w.FillArea({2, 2}, ToColourRef(outside));
    // The ring's centre is scaled from the 1064 by 824 area to the current work size.
    const QPoint centre(work.width() * 500 / 1064, work.height() * 400 / 824);
    EXPECT_EQ(work.pixel(centre), Red());
    int black = 0;
    // Any pixel that is not black, red or the outside colour would reveal a blended ring edge or a
    // leak through a gap. The count of black pixels proves the ring is still there.
    for (int y = 0; y < work.height(); ++y)
      for (int x = 0; x < work.width(); ++x) {
        const QRgb pixel = work.pixel(x, y);
        black += pixel == qRgb(0, 0, 0);
        ASSERT_TRUE(pixel == qRgb(0, 0, 0) || pixel == Red() || pixel == outside)
            << x << "," << y << ": " << qRed(pixel) << "," << qGreen(pixel) << "," << qBlue(pixel);
      }
    EXPECT_GT(black, 0);
  }
}

TEST_F(WindowTest, NoPrintSwitchHidesPrintAndSaveFromTheStart) {
  // The test remembers whether a settings file existed, so it can delete only a file it created
  // itself.
  const bool hadSettings = QFile::exists(Settings().Path());
  Settings().WriteBool(SettingsKeys::Section, SettingsKeys::NoPrint, true);
  // The window is built directly rather than through Open, so the setting must already act at
  // construction. isVisibleTo checks this before the window is shown.
  window = std::make_unique<TMainFrm>(random, *sound);
  EXPECT_FALSE(Inside(*window).Control<"RrnBtn">()->isVisibleTo(window.get()));
  EXPECT_FALSE(Inside(*window).Control<"ISave">()->isVisibleTo(window.get()));
  window->show();
  EXPECT_FALSE(Inside(*window).Control<"RrnBtn">()->isVisible());
  EXPECT_FALSE(Inside(*window).Control<"ISave">()->isVisible());
  Settings().WriteBool(SettingsKeys::Section, SettingsKeys::NoPrint, false);
  // ApplyNoPrintSwitch reads the setting again and shows both controls.
  window->ApplyNoPrintSwitch();
  EXPECT_TRUE(Inside(*window).Control<"RrnBtn">()->isVisible());
  EXPECT_TRUE(Inside(*window).Control<"ISave">()->isVisible());
  if (!hadSettings) QFile::remove(Settings().Path());
}

TEST_F(WindowTest, EmptyLibraryStartsQuietlyAndEveryCommandIsHarmless) {
  TMainFrm& w = Open();
  EXPECT_TRUE(PictureErrors().isEmpty()) << PictureErrors().join('\n').toStdString();
  EXPECT_TRUE(Inside(w).PictureList().isEmpty());
  EXPECT_TRUE(Inside(w).WorkBitmap().isNull());
  // Without a picture, the label keeps its design text.
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("lFile"));
  // The empty page is white.
  const QImage shown = Inside(w).Control<"PB1">()->grab().toImage();
  EXPECT_EQ(shown.pixel(10, 10), White());

  // None of these clicks, the drag or the keys may create a bitmap or mark anything as modified.
  QTest::mouseClick(Inside(w).Control<"IRight">(), Qt::LeftButton);
  QTest::mouseClick(Inside(w).Control<"ILeft">(), Qt::LeftButton);
  QTest::mouseClick(Inside(w).Control<"IClear">(), Qt::LeftButton);
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {50, 50});
  Drag(Inside(w).Control<"PB1">(), Qt::RightButton, {{10, 10}, {60, 60}});
  QTest::mouseClick(Inside(w).Control<"RandomBtn">(), Qt::LeftButton);
  QTest::keyClick(&w, Qt::Key_Right);
  QTest::keyClick(&w, Qt::Key_A);
  EXPECT_FALSE(Inside(w).PictureModified());
  EXPECT_TRUE(Inside(w).WorkBitmap().isNull());

  // Called directly, these commands throw their message to the caller. The last test shows that
  // through their buttons the same message is reported instead.
  for (auto command : {&TMainFrm::RrnBtnClick, &TMainFrm::ISaveClick, &TMainFrm::Odeslatobrzekemailem1Click}) {
    try {
      (w.*command)();
      ADD_FAILURE() << "no message without a picture";
    } catch (const std::exception& error) {
      EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Není zobrazen žádný obrázek."));
    }
  }
}

TEST_F(WindowTest, NewPicturePageIsNamedByItsWholeKind) {
  // The two new-picture pages carry different kind values, and only one of them is listed. Its
  // name decides which label text is expected.
  WritePictureFile(Picture(QStringLiteral("aaa-prazdny")), ThreeAreaDrawing(), 3);
  WritePictureFile(Picture(QStringLiteral("zz-divny")), ThreeAreaDrawing(), 259);
  TMainFrm& w = Open();
  // Only one new-picture page is listed: the one the folder listing returns last.
  ASSERT_EQ(Inside(w).PictureList().size(), 1);
  const QString expected = Inside(w).PictureList()[0].endsWith(QStringLiteral("zz-divny.pinx"))
                               ? QStringLiteral("zz-divny")
                               : QStringLiteral("nový obrázek");
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), expected);
}

TEST_F(WindowTest, ClosingSavesTheColouringOnce) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  TMainFrm& w = Open();
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  ASSERT_TRUE(Inside(w).PictureModified());
  // Closing with unsaved colouring writes the colouring file and clears the modified flag.
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(QFile::exists(Colouring(QStringLiteral("a"))));
  EXPECT_FALSE(Inside(w).PictureModified());
}

TEST_F(WindowTest, ClosingWhenTheSaveFailsReportsOnceAndStillCloses) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  TMainFrm& w = Open();
  // A folder where the colouring file should go: no save can replace it, not even as root.
  QDir().mkpath(Colouring(QStringLiteral("a")));
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  errors.clear();
  // Even when the save fails, close returns true and the window hides, with exactly one error
  // reported.
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(errors.size(), 1);
  w.FormClose();  // a second close request reports nothing more
  EXPECT_EQ(errors.size(), 1);
}

// A command that fails through its button or menu entry is reported with its text, and the
// window takes the next command.
TEST_F(WindowTest, FailingCommandsAreReportedAtTheirButtonsAndMenus) {
  // The print button, the save button and every entry of the save menu each report the no-picture
  // message, four reports in all. Clicking the pencil afterwards still switches to pencil mode.
  TMainFrm& w = Open();
  errors.clear();
  QTest::mouseClick(Inside(w).Control<"RrnBtn">(), Qt::LeftButton);
  QTest::mouseClick(Inside(w).Control<"ISave">(), Qt::LeftButton);
  for (QAction* action : Inside(w).MSave()->actions()) action->trigger();
  const QString noPicture = QStringLiteral("Není zobrazen žádný obrázek.");
  EXPECT_EQ(PictureErrors(), QStringList(4, noPicture));
  QTest::mouseClick(Inside(w).Control<"ITuzka">(), Qt::LeftButton);
  EXPECT_TRUE(Inside(w).Colour().PencilMode);
}

}  // namespace pinxel
