// The start-up's ordering rules, where a test can see them: in the step that reads the Data
// folder, and in the stamps and messages of the real program started under the offscreen
// platform.
#include "tests/app/WindowFixture.h"

#include "app/startup/DataFolderRead.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace pinxel {

using namespace pinxel::test;

namespace {
QStringList Listed(StartupPreload& preload, const QString& dataFolder) {
  preload.SetClientSize(QSize());  // no screen: nothing to scale for
  const std::optional<PictureLibrary> library = preload.TakeLibrary(dataFolder);
  return library ? library->pictures : QStringList();
}
}  // namespace

// `pinxel P`: a picture the parent adds while the settings dialog is open is listed.
TEST_F(WindowTest, WithTheSettingsFirstTheDataFolderIsReadOnceTheDialogHasClosed) {
  qputenv("PINXEL_BUNDLED_PICTURES", "");
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing({300, 200}));
  DataFolderRead read = ReadDataFolderAfter(
      [this] {
        WritePictureFile(Picture(QStringLiteral("b")), ThreeAreaDrawing({300, 200}));
      },
      dataFolder);
  qunsetenv("PINXEL_BUNDLED_PICTURES");
  EXPECT_TRUE(read.offerProblems.isEmpty());
  ASSERT_TRUE(read.preload);
  EXPECT_EQ(Listed(*read.preload, dataFolder),
            (QStringList{Picture(QStringLiteral("a")), Picture(QStringLiteral("b"))}));
}

// The real program, with the preload's helper reading files before the application object
// exists: Qt's main thread is still the one that makes the object (Qt warns otherwise), and
// the sound module is loaded by the start-up once the first picture is painted.
TEST_F(WindowTest, TheProgramKeepsQtOnItsMainThreadAndLoadsTheSoundAfterTheFirstPaint) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing({300, 200}));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("PINXEL_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
  environment.insert(QStringLiteral("PINXEL_STARTUP_TRACE"), QStringLiteral("1"));
  environment.insert(QStringLiteral("PINXEL_BUNDLED_PICTURES"), QString());
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(PINXEL_PROGRAM), {});
  ASSERT_TRUE(program.waitForFinished(120000));
  const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
  const QString messages = QString::fromLocal8Bit(program.readAllStandardError());
  EXPECT_EQ(program.exitCode(), 0) << messages.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("first_paint_epoch_ms="))) << messages.toStdString();
  EXPECT_FALSE(messages.contains(QStringLiteral("not created in the main() thread"))) << messages.toStdString();

  QStringList stamps;
  for (const QString& line : messages.split(QLatin1Char('\n')))
    if (line.startsWith(QStringLiteral("startup_stamp_us="))) stamps << line.section(QLatin1Char(' '), 1);
  const auto at = [&stamps](const char* stamp) { return stamps.indexOf(QLatin1String(stamp)); };
  ASSERT_GE(at("bundled pictures offered, preload started"), 0) << messages.toStdString();
  EXPECT_LT(at("bundled pictures offered, preload started"), at("application object (platform plugin, X connection)"));
  ASSERT_GE(at("sound module loaded"), 0) << messages.toStdString();
  EXPECT_LT(at("paint area: first paint begins"), at("sound module loaded"));  // off the first picture's path
}

}  // namespace pinxel
