/*
 * Tests WavePlayer with WAV clips made by MakeWav and written to fresh temporary folders. The
 * plain tests check only IsLoaded and IsPlaying, with whatever audio driver the run selects. The
 * DiskOutput fixture switches SDL to its disk driver and acquires the shared AudioOutput. After
 * each test it drops the output and reads the raw mix back as interleaved 16-bit stereo at 44100
 * Hz. From those samples it measures how long sound stayed above a floor and how loud it was in
 * RMS decibels, which lets the tests check timing, Stop, and the balance of colour names against
 * background music.
 */
#include "sound/AudioOutput.h"
#include "sound/BackgroundMusic.h"
#include "sound/InterfaceSounds.h"
#include "sound/WavePlayer.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace pinxel {

using namespace soundtest;

namespace {

// Writes a default-rate clip of the given length and returns its path for Load.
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
  // The 150 ms clip should end well inside the 3 s limit.
  EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }, 3000));
  player.Start();  // a finished clip plays again
  EXPECT_TRUE(player.IsPlaying());
}

TEST(WavePlayer, StopEndsAtOnceAndIsHarmlessWhenIdle) {
  const QString folder = pinxel::test::MakeTempFolder("wave");
  WavePlayer player;
  // Stop on a player with nothing loaded must not throw.
  player.Stop();
  player.Load(ClipFile(folder, "long.wav", 3000));
  player.Start();
  // A second Start on a playing clip must leave it playing.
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
    // 10 s clips, so none ends before the checks below.
    players.back()->Load(ClipFile(folder, QStringLiteral("p%1.wav").arg(i), 10000));
    players.back()->Start();
  }
  for (const auto& player : players) EXPECT_TRUE(player->IsPlaying());
  // Stopping one player must leave its neighbours sounding.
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
  // 30 bytes end inside the 44-byte header MakeWav writes, before the fmt chunk is complete.
  cut.truncate(30);
  WriteFile(folder + "/cut.wav", cut);
  // missing.wav is never written, so it covers a failed open.
  for (const QString name : {"missing.wav", "empty.wav", "text.wav", "cut.wav"}) {
    SCOPED_TRACE(name.toStdString());
    WavePlayer player;
    try {
      player.Load(folder + '/' + name);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      // The error message must name the file that failed.
      EXPECT_TRUE(QString::fromUtf8(error.what()).contains(name)) << error.what();
    }
    EXPECT_FALSE(player.IsLoaded());
    // Start after a failed Load must not begin playing.
    player.Start();
    EXPECT_FALSE(player.IsPlaying());
  }
}

TEST(WavePlayer, ReloadingReplacesTheClip) {
  const QString folder = pinxel::test::MakeTempFolder("wave");
  WavePlayer player;
  player.Load(ClipFile(folder, "a.wav", 3000));
  player.Start();
  // A failing Load on a playing player; afterwards the old clip must be neither playing nor
  // loaded.
  EXPECT_THROW(player.Load(folder + "/none.wav"), std::runtime_error);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.IsLoaded());
}

// The disk driver writes the mix to a file at the pace of a real card, so the samples
// show what a listener would have heard.
class DiskOutput : public ::testing::Test {
protected:
  void SetUp() override {
    // Ends the test at once if an output is already open, with a message naming the likely cause.
    ASSERT_FALSE(AudioOutput::IsOpen()) << "another test keeps the output open";
    // Saved so TearDown can restore the driver the run chose, which test_main sets to dummy when
    // unset.
    m_previousDriver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "disk");
    Open();
  }
  void TearDown() override {
    // The output is released before the environment is restored.
    m_output.reset();
    qputenv("SDL_AUDIODRIVER", m_previousDriver);
    qunsetenv("SDL_DISKAUDIOFILE");
  }
  // A fresh output writing to a fresh file.
  void Open() {
    // Each Open gets a new folder, so a second Open in one test reads a file of its own.
    m_rawFile = pinxel::test::MakeTempFolder("disk") + "/mix.raw";
    qputenv("SDL_DISKAUDIOFILE", m_rawFile.toLocal8Bit());
    m_output = AudioOutput::Acquire();
    // Confirms the disk driver is in use, so the measurements come from this file.
    ASSERT_EQ(m_output->DriverName(), "disk");
  }
  // Closes the output; the written stereo frames at 44100 Hz, both channels.
  std::vector<qint16> Close() {
    // Drops the fixture's reference to the output before the file is read.
    m_output.reset();
    QFile file(m_rawFile);
    // A missing file yields no samples.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    // Two bytes per sample; an odd trailing byte is ignored.
    std::vector<qint16> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
  }
  // The stretch from the first to the last sample above the noise floor.
  static std::pair<size_t, size_t> Sounding(const std::vector<qint16>& samples) {
    // With nothing above the floor, first stays at the size and last at 0, so first > last for
    // nonempty input, while empty input gives 0 and 0.
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      // 1000 out of the 32767 full scale separates signal from low-level noise.
      if (std::abs(samples[i]) > 1000) {
        first = std::min(first, i);
        last = i;
      }
    }
    return {first, last};
  }
  // Waits until the output has written `milliseconds` of audio to its file.
  bool WaitUntilWritten(int milliseconds) {
    // A stereo 16-bit frame is 4 bytes, so 3000 ms is 529200 bytes. The wait allows 4 times the
    // audio length plus 5 s, which is 17 s here.
    const qint64 bytes = qint64(44100) * 4 * milliseconds / 1000;
    return WaitFor([&] { return QFileInfo(m_rawFile).size() >= bytes; }, 4 * milliseconds + 5000);
  }
  double SoundingMilliseconds() {
    const auto [first, last] = Sounding(Close());
    // Halving turns interleaved samples into frames: first 0 and last 88200 give 44100 frames,
    // which is 1000 ms. With no sound it returns 0.
    return first > last ? 0 : (last - first) / 2 * 1000.0 / 44100.0;
  }
  static double RmsDecibels(const std::vector<qint16>& samples, size_t first, size_t last) {
    double sum = 0;
    for (size_t i = first; i <= last && i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
    // Root mean square normalised to full scale; the divisor is held at 1 or more.
    const double rms = std::sqrt(sum / std::max<size_t>(1, last - first + 1)) / 32768.0;
    // The 1e-9 floor caps silence at -180 dB instead of taking log10 of zero.
    return 20 * std::log10(std::max(rms, 1e-9));
  }

  QString m_rawFile;
  QByteArray m_previousDriver;
  std::shared_ptr<AudioOutput> m_output;
};

TEST_F(DiskOutput, AClipSoundsOnceFromStartToEnd) {
  const QString folder = pinxel::test::MakeTempFolder("wave");
  {
    WavePlayer player;
    player.Load(ClipFile(folder, "clip.wav", 1000));
    player.Start();
    QThread::msleep(100);
    // A restart would stretch the sound to about 1100 ms and miss the 1000 ms expectation.
    player.Start();  // still sounding: not restarted
    ASSERT_TRUE(WaitFor([&] { return !player.IsPlaying(); }, 5000));
    // Gives the tail of the mix time to reach the file before it is closed.
    QThread::msleep(100);
  }
  EXPECT_NEAR(SoundingMilliseconds(), 1000, 30);
}

TEST_F(DiskOutput, StopCutsTheClip) {
  const QString folder = pinxel::test::MakeTempFolder("wave");
  {
    WavePlayer player;
    player.Load(ClipFile(folder, "long.wav", 2500));
    player.Start();
    QThread::msleep(300);
    player.Stop();
    // Past the point where the whole clip would have been written, had it not stopped.
    ASSERT_TRUE(WaitUntilWritten(3000));
  }
  // The clip was stopped after 300 ms, so at least 100 ms must have sounded, and far less than the
  // 2500 ms clip.
  const double sounded = SoundingMilliseconds();
  EXPECT_GT(sounded, 100);
  EXPECT_LT(sounded, 1500);
}

// The bundled songs at full volume through the default soundfont stay well below the
// bundled spoken colour names, so a name is always heard over the music.
TEST_F(DiskOutput, MusicAtFullVolumeStaysBelowTheColourNames) {
  // The program root, two folders up from the test data.
  const QString program = pinxel::test::DataPath("../..");
  if (!QFile::exists(BackgroundMusic::DefaultSoundFontPath())) GTEST_SKIP() << "no General MIDI soundfont";
  // The fixed seed makes the name and song drawn the same on each run.
  std::mt19937 random(4);
  {
    InterfaceSounds sounds;
    // The test requires the loader's return value to be empty.
    ASSERT_TRUE(sounds.LoadColourSounds(program).isEmpty());
    if (sounds.ColourSoundCount() == 0) GTEST_SKIP() << "no bundled colour names";
    sounds.PlayColourName(random);
    // Which name was drawn is not known here, so silence means that no colour sound is still
    // playing.
    const auto silent = [&sounds] {
      for (int i = 0; i < sounds.ColourSoundCount(); ++i) {
        if (sounds.ColourSound(i).IsPlaying()) return false;
      }
      return true;
    };
    ASSERT_TRUE(WaitFor(silent, 5000));
  }
  const std::vector<qint16> speech = Close();
  const auto [from, to] = Sounding(speech);
  ASSERT_LT(from, to);
  const double speechDb = RmsDecibels(speech, from, to);

  // A new file, so the music is measured apart from the speech.
  Open();
  {
    BackgroundMusic music(program, random);
    music.StartFirstSong();
    music.WaitUntilReady();
    ASSERT_TRUE(music.IsPlaying()) << music.LastError().toStdString();
    // Three seconds of music are recorded before shutdown.
    QThread::msleep(3000);
    music.Shutdown();
  }
  const std::vector<qint16> song = Close();
  const auto [start, end] = Sounding(song);
  ASSERT_LT(start, end) << "the song was not heard";
  const double musicDb = RmsDecibels(song, start, end);
  std::cout << "colour name " << speechDb << " dB RMS, music " << musicDb << " dB RMS\n";
  // Speech must be louder than the music by more than 6 dB but less than 24 dB.
  EXPECT_GT(speechDb - musicDb, 6.0);
  EXPECT_LT(speechDb - musicDb, 24.0);  // and the music is still there to hear
}

}  // namespace pinxel
