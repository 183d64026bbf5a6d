// The colouring survives what ends the program without a page turn: a background write while
// the child pauses, the system's signals, a lost display; and Qt's dialogs speak Czech.
#include "app/startup/ShutdownSignals.h"
#include "app/startup/ToolkitTranslations.h"
#include "app/window/AutoSavePlan.h"
#include "tests/app/WindowFixture.h"

#include <QSignalSpy>

#include <chrono>
#include <csignal>

namespace pinxel {

using namespace pinxel::test;
using namespace std::chrono_literals;

TEST(AutoSavePlan, DueAfterThePauseAtTheLatestAfterTheLongestWait) {
  const AutoSavePlan::Clock::time_point t0{};
  AutoSavePlan plan(3s, 30s);
  EXPECT_FALSE(plan.Due());
  plan.Changed(t0);
  EXPECT_EQ(plan.Due(), t0 + 3s);
  plan.Changed(t0 + 2s);  // each change pushes the write on
  EXPECT_EQ(plan.Due(), t0 + 5s);
  // A child who never pauses for long: at the latest 30 s after the first change.
  for (auto t = t0 + 4s; t < t0 + 40s; t += 2s) plan.Changed(t);
  EXPECT_EQ(plan.Due(), t0 + 30s);
  plan.Written();
  EXPECT_FALSE(plan.Due());
  plan.Changed(t0 + 41s);
  EXPECT_EQ(plan.Due(), t0 + 44s) << "the longest wait counts from the first change after a write";
}

namespace {
QImage SavedColouring(const QString& picture) {
  QImage bitmap;
  PictureHeader header;
  QByteArray stream;
  LoadPicture(bitmap, picture, true, header, stream);
  return bitmap;
}
}  // namespace

// A pause after colouring writes the colouring without a page turn; the child's fill never
// waits for it, and the flag still asks the page turn to save.
TEST_F(WindowTest, APauseAfterColouringWritesItInTheBackground) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  TMainFrm& w = Open();
  Inside(w).SetAutoSave(AutoSavePlan(50ms, 1s));
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  EXPECT_FALSE(QFile::exists(Colouring(QStringLiteral("a"))));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Colouring(QStringLiteral("a"))); }, 10000));
  Inside(w).Colourings().WaitForBackground();
  EXPECT_EQ(SavedColouring(Picture(QStringLiteral("a"))).pixel(20, 20), Red());
  EXPECT_TRUE(Inside(w).PictureModified());
  // The clear command wins over a background write of the colouring it drops.
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {600, 300});
  w.IClearClick();
  QTest::qWait(200);
  Inside(w).Colourings().WaitForBackground();
  EXPECT_FALSE(QFile::exists(Colouring(QStringLiteral("a"))));
}

// What the system's signals lead to: the save of a clean close, and never a message box.
TEST_F(WindowTest, ClosingForShutdownSavesWithoutAWord) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  WritePictureFile(Picture(QStringLiteral("b")), ThreeAreaDrawing());
  TMainFrm& w = Open();
  QDir().mkpath(Colouring(QStringLiteral("b")));  // b cannot be saved
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  w.IRightClick();
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  errors.clear();
  w.CloseForShutdown();
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(SavedColouring(Picture(QStringLiteral("a"))).pixel(20, 20), Red());
  EXPECT_TRUE(PictureErrors().isEmpty()) << PictureErrors().join('\n').toStdString();
}

// The display connection broke and the toolkit calls exit(): the colouring shown is saved from
// the exit handler, quietly, and only while the window has not closed.
TEST_F(WindowTest, SavingBeforeExitWritesTheColouringOnce) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  TMainFrm& w = Open();
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
  w.SaveBeforeExit();
  EXPECT_EQ(SavedColouring(Picture(QStringLiteral("a"))).pixel(20, 20), Red());
  QFile::remove(Colouring(QStringLiteral("a")));
  w.SaveBeforeExit();
  w.close();
  EXPECT_FALSE(QFile::exists(Colouring(QStringLiteral("a"))));
}

// Each signal reaches the event loop as one call of the close, never inside the handler.
TEST(ShutdownSignals, EachSignalClosesThroughTheEventLoop) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    int closes = 0;
    {
      ShutdownSignals shutdown([&] { ++closes; }, [] {});
      std::raise(signal);
      EXPECT_EQ(closes, 0) << signal << ": not from inside the signal handler";
      EXPECT_TRUE(QTest::qWaitFor([&] { return closes > 0; }, 5000)) << signal;
      QCoreApplication::processEvents();
      EXPECT_EQ(closes, 1) << signal;
    }
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << signal << ": given back when the watcher goes";
  }
}

TEST(ToolkitTranslations, QtsDialogsSpeakCzech) {
  {
    const std::unique_ptr<QTranslator> czech = InstallToolkitTranslations();
    ASSERT_NE(czech, nullptr) << "Qt's Czech catalogue (qt6-translations-l10n) is missing";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Zrušit"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Tisk"));
  }
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

}  // namespace pinxel
