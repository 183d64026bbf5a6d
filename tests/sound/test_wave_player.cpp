/*
 * Checks WavePlayer loading, starting, stopping and error reporting with generated WAV clips. In
 * the DiskOutput fixture, SDL's disk driver writes the mix to a raw file so the length of what
 * sounded can be measured. SetUp saves the audio driver setting and points it and the output file
 * at a fresh folder before acquiring the output. TearDown releases the output and restores the
 * environment. SoundingMilliseconds must come last in a test, because it drops the output before
 * reading the file.
 */
#include "sound/AudioOutput.h"
#include "sound/WavePlayer.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

using namespace soundtest;

namespace {

// Writes a MakeWav clip of the given length and returns its path.
QString ClipFile(const QString& folder, const QString& name, int milliseconds) {
  const QString path = folder + '/' + name;
  WriteFile(path, MakeWav(milliseconds));
  return path;
}

}  // namespace

TEST(WavePlayer, PlaysInTheBackgroundAndIsIdleAgainAtTheEnd) {
  const QString folder = pinxel::test::MakeTempFolder("wave");
  WavePlayer player;
  player.Load(ClipFile(folder, "short.wav", 150));
  // The clip lives in memory: the file is no longer needed.
  QFile::remove(folder + "/short.wav");
  EXPECT_FALSE(player.IsPlaying());
  player.Start();
  EXPECT_TRUE(player.IsPlaying());
  // A 150 ms clip has ended well before the 3 s limit.
  EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }, 3000));
  player.Start();  // a finished clip plays again
  EXPECT_TRUE(player.IsPlaying());
}

TEST(WavePlayer, StopEndsAtOnceAndIsHarmlessWhenIdle) {
  const QString folder = pinxel::test::MakeTempFolder("wave");
  WavePlayer player;
  // Stop with nothing loaded must be harmless.
  player.Stop();
  player.Load(ClipFile(folder, "long.wav", 3000));
  player.Start();
  player.Start();
  ASSERT_TRUE(player.IsPlaying());
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
}

TEST(WavePlayer, SeveralPlayersSoundTogether) {
  const QString folder = pinxel::test::MakeTempFolder("wave");
  std::vector<std::unique_ptr<WavePlayer>> players;
  for (int i = 0; i < 5; ++i) {
    players.push_back(std::make_unique<WavePlayer>());
    // 2 s clips, long enough to still be playing at the checks.
    players.back()->Load(ClipFile(folder, QStringLiteral("p%1.wav").arg(i), 2000));
    players.back()->Start();
  }
  for (const auto& player : players) EXPECT_TRUE(player->IsPlaying());
  players[2]->Stop();
  EXPECT_FALSE(players[2]->IsPlaying());
  EXPECT_TRUE(players[1]->IsPlaying());
  EXPECT_TRUE(players[3]->IsPlaying());
}

TEST(WavePlayer, BadFilesAreReportedByNameAndLeaveThePlayerSilent) {
  const QString folder = pinxel::test::MakeTempFolder("wave");
  WriteFile(folder + "/empty.wav", {});
  WriteFile(folder + "/text.wav", "this is not a wave clip at all");
  QByteArray cut = MakeWav(200);
  // Truncated to 30 bytes, which ends inside the WAV header.
  cut.truncate(30);
  WriteFile(folder + "/cut.wav", cut);
  // missing.wav is never written, so its Load fails to open.
  for (const QString name : {"missing.wav", "empty.wav", "text.wav", "cut.wav"}) {
    SCOPED_TRACE(name.toStdString());
    WavePlayer player;
    try {
      player.Load(folder + '/' + name);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      // The error text must contain the file name.
      EXPECT_TRUE(QString::fromUtf8(error.what()).contains(name)) << error.what();
    }
    EXPECT_FALSE(player.IsLoaded());
    player.Start();
    EXPECT_FALSE(player.IsPlaying());
  }
}

TEST(WavePlayer, ReloadingReplacesTheClip) {
  const QString folder = pinxel::test::MakeTempFolder("wave");
  WavePlayer player;
  player.Load(ClipFile(folder, "a.wav", 3000));
  player.Start();
  // After the failed reload, nothing is loaded or playing.
  EXPECT_THROW(player.Load(folder + "/none.wav"), std::runtime_error);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.IsLoaded());
}

// The disk driver writes the mix to a file at the pace of a real card, so the samples
// show what a listener would have heard.
class DiskOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the test if an output is already open.
    ASSERT_FALSE(AudioOutput::IsOpen()) << "another test keeps the output open";
    rawFile_ = pinxel::test::MakeTempFolder("disk") + "/mix.raw";
    // Saved so TearDown can restore it.
    previousDriver_ = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", rawFile_.toLocal8Bit());
    output_ = AudioOutput::Acquire();
    ASSERT_EQ(output_->DriverName(), "disk");
  }
  void TearDown() override {
    // Released before the environment is put back.
    output_.reset();
    qputenv("SDL_AUDIODRIVER", previousDriver_);
    qunsetenv("SDL_DISKAUDIOFILE");
  }
  // Closes the output and measures the sounding stretch of the written mix: from the
  // first to the last sample above the noise floor, in milliseconds.
  double SoundingMilliseconds() {
    output_.reset();
    QFile file(rawFile_);
    // -1 marks an unreadable file, which EXPECT_NEAR and EXPECT_GT then reject.
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = file.readAll();
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    // Interleaved 16-bit samples, two bytes each.
    const qsizetype count = bytes.size() / 2;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < count; ++i) {
      if (std::abs(samples[i]) > 1000) {
        // first keeps the earliest sample above 1000, and last keeps the latest.
        if (first < 0) first = i;
        last = i;
      }
    }
    // No sample above the floor means nothing sounded.
    if (first < 0) return 0;
    // Halving counts frames: first 0 and last 88200 give 44100 frames, which is 1000 ms.
    return (last - first) / 2 * 1000.0 / 44100.0;  // stereo frames at 44100 Hz
  }

  QString rawFile_;
  QByteArray previousDriver_;
  std::shared_ptr<AudioOutput> output_;
};

TEST_F(DiskOutput, AClipSoundsOnceFromStartToEnd) {
  const QString folder = pinxel::test::MakeTempFolder("wave");
  {
    WavePlayer player;
    player.Load(ClipFile(folder, "clip.wav", 1000));
    player.Start();
    QThread::msleep(100);
    // A restart here would lengthen the sound past the 30 ms tolerance.
    player.Start();  // still sounding: not restarted
    ASSERT_TRUE(WaitFor([&] { return !player.IsPlaying(); }, 5000));
    // Lets the end of the clip reach the file before closing.
    QThread::msleep(100);
  }
  EXPECT_NEAR(SoundingMilliseconds(), 1000, 30);
}

TEST_F(DiskOutput, StopCutsTheClip) {
  const QString folder = pinxel::test::MakeTempFolder("wave");
  {
    WavePlayer player;
    player.Load(ClipFile(folder, "long.wav", 3000));
    player.Start();
    QThread::msleep(300);
    player.Stop();
    // The 400 ms after Stop let the disk driver write out what played.
    QThread::msleep(400);
  }
  const double sounded = SoundingMilliseconds();
  // At least 100 ms sounded before Stop at 300 ms, and far less than the 3000 ms clip.
  EXPECT_GT(sounded, 100);
  EXPECT_LT(sounded, 1500);
}
