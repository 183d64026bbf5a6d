#include "tests/app/WindowFixture.h"

#include "controls/ImageButton.h"

#include <QLabel>
#include <QPaintEvent>

namespace pinxel {

using namespace pinxel::test;

namespace {
class Navigation : public WindowTest {
protected:
  TMainFrm& OpenTwo() {
    WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
    WritePictureFile(Picture(QStringLiteral("b")), ThreeAreaDrawing({400, 300}));
    return Open();
  }
};
}  // namespace

TEST_F(Navigation, PagingKeepsEachPicturesColouring) {
  TMainFrm& w = OpenTwo();
  // Only looking writes nothing.
  QTest::mouseClick(Inside(w).Control<"IRight">(), Qt::LeftButton);
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("b"));
  QTest::mouseClick(Inside(w).Control<"ILeft">(), Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(Colouring(QStringLiteral("b"))));
  EXPECT_FALSE(QFile::exists(Colouring(QStringLiteral("a"))));

  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  ASSERT_EQ(Inside(w).WorkBitmap().pixel(20, 20), Red());
  QTest::mouseClick(Inside(w).Control<"IRight">(), Qt::LeftButton);
  EXPECT_EQ(Inside(w).PictureIndex(), 1);
  EXPECT_TRUE(QFile::exists(Colouring(QStringLiteral("a"))));
  EXPECT_FALSE(Inside(w).PictureModified());
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(20, 20), White());

  // Wrapping at the end comes back to the coloured picture.
  QTest::mouseClick(Inside(w).Control<"IRight">(), Qt::LeftButton);
  EXPECT_EQ(Inside(w).PictureIndex(), 0);
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("a"));
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(20, 20), Red());
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(600, 300), White());
  // And wrapping at the start goes to the last.
  QTest::mouseClick(Inside(w).Control<"ILeft">(), Qt::LeftButton);
  EXPECT_EQ(Inside(w).PictureIndex(), 1);
}

TEST_F(Navigation, ArrowKeysPageAndModifiedArrowsDoNot) {
  TMainFrm& w = OpenTwo();
  QTest::keyClick(&w, Qt::Key_Right);
  EXPECT_EQ(Inside(w).PictureIndex(), 1);
  QTest::keyClick(&w, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&w, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Inside(w).PictureIndex(), 1);
  // A held key repeats its command.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(&w, &repeat);
  QApplication::sendEvent(&w, &repeat);
  EXPECT_EQ(Inside(w).PictureIndex(), 1);  // 1 -> 0 -> 1
}

TEST_F(Navigation, ClearDeletesTheColouringAndShowsTheDrawing) {
  TMainFrm& w = OpenTwo();
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  QTest::mouseClick(Inside(w).Control<"IRight">(), Qt::LeftButton);
  QTest::mouseClick(Inside(w).Control<"ILeft">(), Qt::LeftButton);
  ASSERT_TRUE(QFile::exists(Colouring(QStringLiteral("a"))));
  ASSERT_EQ(Inside(w).WorkBitmap().pixel(20, 20), Red());
  w.PB1MouseDown(Qt::LeftButton, {600, 300});  // unsaved colouring is dropped with it
  QTest::mouseClick(Inside(w).Control<"IClear">(), Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(Colouring(QStringLiteral("a"))));
  EXPECT_FALSE(Inside(w).PictureModified());
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(20, 20), White());
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(600, 300), White());
  EXPECT_EQ(Inside(w).Control<"PB1">()->grab().toImage().pixel(20, 20), White());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Moving away afterwards writes nothing.
  QTest::mouseClick(Inside(w).Control<"IRight">(), Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(Colouring(QStringLiteral("a"))));
}

TEST_F(Navigation, SinglePictureSavesAndShowsItselfAgain) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  TMainFrm& w = Open();
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  QTest::mouseClick(Inside(w).Control<"IRight">(), Qt::LeftButton);
  EXPECT_EQ(Inside(w).PictureIndex(), 0);
  EXPECT_TRUE(QFile::exists(Colouring(QStringLiteral("a"))));
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(20, 20), Red());
}

// A colouring that cannot be written (here a folder stands in its file's place, which stops
// root too): told once, the child pages on, the colouring waits in memory and comes back with
// its picture, and it is written as soon as a save succeeds again.
TEST_F(Navigation, AFailedSaveIsToldOnceAndTheColouringWaitsInMemory) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  WritePictureFile(Picture(QStringLiteral("b")), ThreeAreaDrawing());
  WritePictureFile(Picture(QStringLiteral("c")), ThreeAreaDrawing());
  TMainFrm& w = Open();
  errors.clear();
  QDir().mkpath(Colouring(QStringLiteral("a")));
  QDir().mkpath(Colouring(QStringLiteral("b")));
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  QTest::mouseClick(Inside(w).Control<"IRight">(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Inside(w).PictureIndex(), 1);
  ASSERT_EQ(PictureErrors().size(), 1);
  EXPECT_TRUE(PictureErrors()[0].startsWith(QStringLiteral("Vybarvení nejde uložit do souboru „a.pinxv“")))
      << PictureErrors()[0].toStdString();
  EXPECT_TRUE(PictureErrors()[0].contains(QStringLiteral("pamatuje")));
  // The next picture fails as well: nothing more is said.
  w.PB1MouseDown(Qt::LeftButton, {600, 300});
  QTest::mouseClick(Inside(w).Control<"IRight">(), Qt::LeftButton);
  QTest::mouseClick(Inside(w).Control<"ILeft">(), Qt::LeftButton);
  QTest::mouseClick(Inside(w).Control<"ILeft">(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(PictureErrors().size(), 1);
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("a"));
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(20, 20), Red()) << "the colouring comes back from memory";

  // Writing works again: the next save writes every colouring that waited.
  QDir(Colouring(QStringLiteral("a"))).removeRecursively();
  QDir(Colouring(QStringLiteral("b"))).removeRecursively();
  QTest::mouseClick(Inside(w).Control<"IRight">(), Qt::LeftButton);
  EXPECT_TRUE(QFile::exists(Colouring(QStringLiteral("a"))));
  EXPECT_TRUE(QFile::exists(Colouring(QStringLiteral("b"))));
  EXPECT_TRUE(Inside(w).Colourings().KeptPictures().isEmpty());
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(600, 300), Red());
}

TEST_F(Navigation, ReadOnlyDataFolderLetsTheChildGoOnAndHarmsNothingSaved) {
  TMainFrm& w = OpenTwo();
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  w.IRightClick();
  w.ILeftClick();
  const QByteArray saved = [&] {
    QFile f(Colouring(QStringLiteral("a")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_FALSE(saved.isEmpty());
  QFile::setPermissions(dataFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  QFile probe(JoinPath(dataFolder, QStringLiteral("probe")));
  if (probe.open(QIODevice::WriteOnly)) {
    probe.close();
    probe.remove();
    QFile::setPermissions(dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    GTEST_SKIP() << "permissions do not stop this user (root); the folder-in-place case covers a failing save";
  }
  errors.clear();
  w.PB1MouseDown(Qt::LeftButton, {600, 300});
  w.IRightClick();
  w.ILeftClick();
  w.IRightClick();
  QCoreApplication::processEvents();
  EXPECT_EQ(Inside(w).PictureIndex(), 1);
  ASSERT_EQ(PictureErrors().size(), 1);
  EXPECT_TRUE(PictureErrors()[0].contains(QStringLiteral("Chybí oprávnění."))) << PictureErrors()[0].toStdString();
  QFile f(Colouring(QStringLiteral("a")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), saved);
  QFile::setPermissions(dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A colouring file that no longer loads is set aside under a name the library never lists,
// said once naming the picture, and the drawing is shown to colour anew.
TEST_F(Navigation, DamagedColouringIsSetAsideToldOnceAndTheDrawingShown) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  WritePictureFile(Picture(QStringLiteral("Kočka")), ThreeAreaDrawing());
  const QByteArray damage = "PNXV and then nothing that makes sense";
  {
    QFile damaged(Colouring(QStringLiteral("Kočka")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(damage);
  }
  TMainFrm& w = Open();
  errors.clear();
  EXPECT_NO_THROW(w.IRightClick());
  QCoreApplication::processEvents();
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("Kočka"));
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(20, 20), White());
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(374, 20), Black());
  const QString aside = Colouring(QStringLiteral("Kočka")) + QStringLiteral(".poškozené");
  ASSERT_EQ(PictureErrors(), QStringList{QStringLiteral("Uložené vybarvení obrázku „Kočka“ je poškozené, proto se "
                                                        "obrázek ukazuje bez barev. Poškozený soubor zůstal ve "
                                                        "složce s obrázky jako „Kočka.pinxv.poškozené“.")});
  QFile kept(aside);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), damage);
  EXPECT_FALSE(QFile::exists(Colouring(QStringLiteral("Kočka"))));
  // Coloured anew and saved; nothing more is said, the damaged file stays kept.
  w.PB1MouseDown(Qt::LeftButton, {20, 20});
  w.ILeftClick();
  w.IRightClick();
  QCoreApplication::processEvents();
  EXPECT_EQ(PictureErrors().size(), 1);
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(20, 20), Red());
  EXPECT_TRUE(QFile::exists(aside));
  EXPECT_EQ(Inside(w).PictureList().size(), 2);
}

// A damaged picture file (not its colouring) cannot be shown: the page stays empty and dead,
// and the arrows lead on.
TEST_F(Navigation, DamagedPictureShowsAnErrorAndPagingGoesOn) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  WritePictureFile(Picture(QStringLiteral("b")), ThreeAreaDrawing());
  WritePictureFile(Picture(QStringLiteral("c")), ThreeAreaDrawing());
  TMainFrm& w = Open();
  Damage(Picture(QStringLiteral("b")));  // after the library listed it
  EXPECT_THROW(w.IRightClick(), std::exception);
  EXPECT_EQ(Inside(w).PictureIndex(), 1);
  EXPECT_TRUE(Inside(w).WorkBitmap().isNull());
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("a"));
  EXPECT_EQ(Inside(w).Control<"PB1">()->grab().toImage().pixel(300, 300), White());
  // Clicks, strokes and keys on the missing picture do nothing.
  EXPECT_NO_THROW(w.PB1MouseDown(Qt::LeftButton, {20, 20}));
  EXPECT_NO_THROW(Drag(Inside(w).Control<"PB1">(), Qt::RightButton, {{5, 5}, {50, 50}}));
  EXPECT_FALSE(Inside(w).PictureModified());
  // The arrows lead on.
  w.IRightClick();
  EXPECT_EQ(Inside(w).PictureIndex(), 2);
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("c"));
  EXPECT_THROW(w.ILeftClick(), std::exception);
  EXPECT_TRUE(Inside(w).WorkBitmap().isNull());
}

// The child coloured a picture whose file then went bad: the clear command fails, and from
// there on no picture that is only looked at may be written.
TEST_F(Navigation, AFailedClearLeavesNothingToSaveOnThePicturesAfterIt) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  WritePictureFile(Picture(QStringLiteral("b")), ThreeAreaDrawing(), 3);  // the new-picture page
  TMainFrm& w = Open();
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  ASSERT_TRUE(Inside(w).PictureModified());
  Damage(Picture(QStringLiteral("a")));
  errors.clear();
  // Through the real button: the error is reported and goes no further.
  QTest::mouseClick(Inside(w).Control<"IClear">(), Qt::LeftButton);
  EXPECT_EQ(PictureErrors().size(), 1);
  EXPECT_TRUE(Inside(w).WorkBitmap().isNull());
  EXPECT_FALSE(Inside(w).PictureModified());

  QTest::mouseClick(Inside(w).Control<"IRight">(), Qt::LeftButton);
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("nový obrázek"));
  QTest::mouseClick(Inside(w).Control<"IRight">(), Qt::LeftButton);  // back to the bad picture: another error
  EXPECT_EQ(PictureErrors().size(), 2);
  EXPECT_FALSE(QFile::exists(Colouring(QStringLiteral("b"))));
  EXPECT_FALSE(QFile::exists(Colouring(QStringLiteral("a"))));
  QTest::mouseClick(Inside(w).Control<"ILeft">(), Qt::LeftButton);
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("nový obrázek"));
}

// A picture that fails to load between two others: the colouring left behind is kept, and
// neither the failed picture nor the next one takes over its flag.
TEST_F(Navigation, AFailedLoadKeepsTheColouringBeforeItAndMarksNothingAfterIt) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  WritePictureFile(Picture(QStringLiteral("b")), ThreeAreaDrawing());
  WritePictureFile(Picture(QStringLiteral("c")), ThreeAreaDrawing());
  TMainFrm& w = Open();
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  Damage(Picture(QStringLiteral("b")));
  EXPECT_THROW(w.IRightClick(), std::exception);
  EXPECT_EQ(Inside(w).PictureIndex(), 1);
  EXPECT_TRUE(QFile::exists(Colouring(QStringLiteral("a"))));
  EXPECT_FALSE(Inside(w).PictureModified());
  // The failed clear of the missing picture does not mark the next one either.
  EXPECT_THROW(w.IClearClick(), std::exception);
  w.IRightClick();
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("c"));
  EXPECT_FALSE(Inside(w).PictureModified());
  w.IRightClick();
  EXPECT_FALSE(QFile::exists(Colouring(QStringLiteral("c"))));
  EXPECT_FALSE(QFile::exists(Colouring(QStringLiteral("b"))));
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(20, 20), Red());
}

namespace {
// Records the strips the paint area draws while the clear command wipes the picture in.
class StripRecorder : public QObject {
public:
  QList<QRect> strips;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) strips << static_cast<QPaintEvent*>(event)->rect();
    return false;
  }
};
}  // namespace

TEST_F(Navigation, ClearWipesTheDrawingInStripByStripFromTheLeft) {
  TMainFrm& w = OpenTwo();
  ASSERT_EQ(Inside(w).Control<"PB1">()->width(), 748);
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  QCoreApplication::processEvents();
  StripRecorder recorder;
  Inside(w).Control<"PB1">()->installEventFilter(&recorder);
  w.IClearClick();
  Inside(w).Control<"PB1">()->removeEventFilter(&recorder);
  QList<QRect> strips;
  for (const QRect& r : recorder.strips)
    if (r.width() <= 10 && r.height() == 554) strips << r;
  ASSERT_EQ(strips.size(), 75);
  for (int i = 0; i < 74; ++i) EXPECT_EQ(strips[i], QRect(10 * i, 0, 10, 554)) << i;
  EXPECT_EQ(strips[74], QRect(740, 0, 8, 554));
  EXPECT_EQ(Inside(w).Control<"PB1">()->grab().toImage().pixel(20, 20), White());
}

TEST_F(Navigation, NewPicturePageKeepsItsNameOnlyUntilItIsColoured) {
  WritePictureFile(Picture(QStringLiteral("b")), ThreeAreaDrawing());
  WritePictureFile(Picture(QStringLiteral("a-prazdny")), ThreeAreaDrawing(), 3, 5);
  TMainFrm& w = Open();
  ASSERT_EQ(Inside(w).PictureList().size(), 2);  // the page comes last whatever its name and edition
  w.ILeftClick();
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("nový obrázek"));
  w.PB1MouseDown(Qt::LeftButton, {20, 20});
  w.IRightClick();
  w.ILeftClick();
  // Its colouring file is an ordinary picture: the label shows the file's name.
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("a-prazdny"));
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(20, 20), Red());
}

}  // namespace pinxel
