// A program killed while it saves a colouring must leave the picture with a loadable colouring:
// the one saved before, or the new one, never a half-written file.
#include "pictures/PictureFiles.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace pinxel {

namespace {
QImage Filled(QRgb colour) {
  QImage image(640, 480, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// In the child: save the two colourings in turn until killed.
[[noreturn]] void SaveForever(const QString& fileName, const QImage& first, const QImage& second) {
  std::mt19937 random(1);
  for (int i = 0;; ++i) WriteColouringStateFile(fileName, i % 2 ? second : first, random);
}
}  // namespace

TEST(KillDuringSave, AlwaysLeavesTheOldOrTheNewColouring) {
  const QString folder = pinxel::test::MakeTempFolder("kill");
  const QString picture = folder + "/Kocka.pinx";
  const QString state = ColouringStateFileName(picture);
  const QImage red = Filled(qRgb(200, 0, 0)), blue = Filled(qRgb(0, 0, 200));
  std::mt19937 random(7);
  WriteColouringStateFile(state, red, random);

  std::uniform_int_distribution<int> delayUs(200, 30000);
  for (int round = 0; round < 25; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(state, red, blue);
    usleep(delayUs(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    QImage loaded;
    PictureHeader header;
    QByteArray stream;
    ASSERT_NO_THROW(LoadPicture(loaded, picture, true, header, stream)) << "round " << round;
    EXPECT_TRUE(loaded == red || loaded == blue) << "round " << round;
  }
}

}  // namespace pinxel
