#include "sound/BackgroundMusic.h"
#include "sound/MediaFolder.h"
#include "sound/MidiDevices.h"
#include "sound/WavePlayer.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace pinxel {

using namespace soundtest;

namespace {

// A program folder with songs of the given lengths (seconds) in its Media folder.
QString ProgramWithSongs(const std::vector<std::pair<QString, double>>& songs) {
  const QString program = pinxel::test::MakeTempFolder("music");
  QDir(program).mkdir("Media");
  for (const auto& [name, seconds] : songs) WriteFile(program + "/Media/" + name, MakeSong(seconds));
  return program;
}

QString Name(const QString& path) { return QFileInfo(path).fileName(); }

// A tiny soundfont of one sine tone, made once: the songs play through the real
// synthesizer without the time a General MIDI soundfont takes to load.
const QString& TestSoundFont() {
  static const QString path = [] {
    const QString file = pinxel::test::MakeTempFolder("soundfont") + "/tone.sf2";
    WriteFile(file, MakeSoundFont());
    return file;
  }();
  return path;
}

// Lets the mixer render at least `milliseconds` of audio while the event loop runs: a
// clip on the same output ends only after that much has been mixed, however slow the
// machine, so the music has had the time to do what it would do.
void LetTheMixerRun(int milliseconds) {
  const QString clip = pinxel::test::MakeTempFolder("clock") + "/clock.wav";
  WriteFile(clip, MakeWav(milliseconds));
  WavePlayer clock;
  clock.Load(clip);
  clock.Start();
  ASSERT_TRUE(WaitFor([&] { return !clock.IsPlaying(); }, 20 * milliseconds + 5000));
}

// Waits for the player to pass `tick` without handling events, so that a song end the
// audio thread reports meanwhile stays queued.
bool PassTickWithoutEvents(const BackgroundMusic& music, int tick) {
  QDeadlineTimer deadline(10000);
  while (music.CurrentTick() < tick) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(5);
  }
  return true;
}

class Music : public ::testing::Test {
protected:
  std::unique_ptr<BackgroundMusic> Make(const QString& program, const QString& soundFont = TestSoundFont()) {
    auto music = std::make_unique<BackgroundMusic>(program, m_random, nullptr, soundFont);
    music->SetFailureReport([this](const QString& text) { m_reports << text; });
    music->WaitUntilReady();
    return music;
  }
  std::mt19937 m_random{11};
  QStringList m_reports;
};

}  // namespace

TEST_F(Music, StartsARandomSongButNeverTheLastListed) {
  const QString program = ProgramWithSongs({{"A.mid", 30}, {"B.mid", 30}, {"C.mid", 30}});
  const QStringList listed = ListMatchingEntries(program + "/Media", "*.mid");
  for (int i = 0; i < 6; ++i) {
    auto music = Make(program);
    music->StartFirstSong();
    EXPECT_TRUE(music->MusicOn());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NE(Name(music->CurrentSong()), listed[2]);
    EXPECT_TRUE(music->LastError().isEmpty());
  }
}

TEST_F(Music, FirstSongStartsOnceTheSoundFontIsLoaded) {
  if (!QFile::exists(BackgroundMusic::DefaultSoundFontPath())) GTEST_SKIP() << "no General MIDI soundfont";
  const QString program = ProgramWithSongs({{"A.mid", 30}});
  BackgroundMusic music(program, m_random);
  music.StartFirstSong();
  EXPECT_TRUE(music.MusicOn());
  EXPECT_TRUE(WaitFor([&] { return music.IsPlaying(); }, 10000));
  EXPECT_EQ(Name(music.CurrentSong()), "A.mid");
  EXPECT_TRUE(WaitFor([&] { return music.CurrentTick() > 100; }, 5000));
}

TEST_F(Music, TwoPressesOfTheMusicButtonContinueWhereItStopped) {
  auto music = Make(ProgramWithSongs({{"A.mid", 30}, {"B.mid", 30}}));
  music->StartFirstSong();
  const QString song = music->CurrentSong();
  ASSERT_TRUE(WaitFor([&] { return music->CurrentTick() > 200; }, 5000));

  EXPECT_FALSE(music->ToggleMusic());
  EXPECT_FALSE(music->IsPlaying());
  const int halted = music->CurrentTick();
  LetTheMixerRun(300);
  EXPECT_EQ(music->CurrentTick(), halted);

  EXPECT_TRUE(music->ToggleMusic());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->CurrentSong(), song);
  ASSERT_TRUE(WaitFor([&] { return music->CurrentTick() > halted + 50; }, 5000));
  // Continued, not restarted: about 300 ms after the halt, not from the start.
  EXPECT_LT(music->CurrentTick(), halted + 2000);
}

TEST_F(Music, NextSongStepsThroughTheListingAndSwitchesTheMusicOn) {
  const QString program = ProgramWithSongs({{"A.mid", 30}, {"B.mid", 30}, {"C.mid", 30}});
  const QStringList listed = ListMatchingEntries(program + "/Media", "*.mid");
  auto music = Make(program);
  music->StartFirstSong();
  music->StartSong(program + "/Media/" + listed[0]);
  EXPECT_FALSE(music->ToggleMusic());
  music->NextSong();  // while off
  EXPECT_TRUE(music->MusicOn());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(Name(music->CurrentSong()), listed[1]);
  EXPECT_TRUE(WaitFor([&] { return music->CurrentTick() > 50; }, 5000));
  music->NextSong();
  EXPECT_EQ(Name(music->CurrentSong()), listed[2]);
  music->NextSong();
  EXPECT_EQ(Name(music->CurrentSong()), listed[0]);
  // The music button goes on from the music being on.
  EXPECT_FALSE(music->ToggleMusic());
  EXPECT_TRUE(music->ToggleMusic());
}

TEST_F(Music, VolumeMovesOnlyWhilePlayingAndStaysWithinLimits) {
  auto music = Make(ProgramWithSongs({{"A.mid", 30}}));
  music->ChangeMusicVolume(-5);  // nothing plays yet
  EXPECT_EQ(music->MusicVolume(), 255);
  music->StartFirstSong();
  music->ChangeMusicVolume(5);
  EXPECT_EQ(music->MusicVolume(), 255);
  music->ChangeMusicVolume(-3);
  EXPECT_EQ(music->MusicVolume(), 252);
  music->ChangeMusicVolume(5);
  EXPECT_EQ(music->MusicVolume(), 255);
  music->ChangeMusicVolume(-300);
  EXPECT_EQ(music->MusicVolume(), 0);
  music->ChangeMusicVolume(-5);
  EXPECT_EQ(music->MusicVolume(), 0);
  music->ChangeMusicVolume(10);
  ASSERT_EQ(music->MusicVolume(), 10);
  music->ToggleMusic();  // off
  music->ChangeMusicVolume(5);
  EXPECT_EQ(music->MusicVolume(), 10);
}

TEST_F(Music, TheEndOfASongIsHandledOnTheUserInterfaceThread) {
  auto music = Make(ProgramWithSongs({{"short.mid", 0.5}}));
  std::vector<QThread*> threads;
  QObject::connect(music.get(), &BackgroundMusic::SongStarted,
                   [&threads](const QString&) { threads.push_back(QThread::currentThread()); });
  music->StartFirstSong();
  // The one song is played again each time it ends.
  ASSERT_TRUE(WaitFor([&] { return threads.size() >= 3; }, 10000));
  for (QThread* thread : threads) EXPECT_EQ(thread, QCoreApplication::instance()->thread());
  EXPECT_TRUE(music->MusicOn());
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(Music, NoSongFollowsAfterTheMusicIsSwitchedOffOrShutDown) {
  for (const bool shutdown : {false, true}) {
    SCOPED_TRACE(shutdown);
    auto music = Make(ProgramWithSongs({{"short.mid", 0.5}}));
    int started = 0;
    QObject::connect(music.get(), &BackgroundMusic::SongStarted, [&started](const QString&) { ++started; });
    music->StartFirstSong();
    ASSERT_EQ(started, 1);
    // The song's end (its last tick, 480) is reported and waits in the queue when the
    // music is stopped: that report must not start another song.
    ASSERT_TRUE(PassTickWithoutEvents(*music, 480));
    if (shutdown) {
      music->Shutdown();
    } else {
      music->ToggleMusic();
    }
    LetTheMixerRun(500);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(music->MusicOn());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(m_reports.isEmpty());
  }
}

TEST_F(Music, AFailedStartStopsTheMusicReportsOnceAndTheNextSongButtonThrows) {
  const QString broken = ProgramWithSongs({});
  WriteFile(broken + "/Media/broken.mid", "MThd but nothing else");
  const QString withSong = ProgramWithSongs({{"A.mid", 30}});
  const QString garbageFont = pinxel::test::MakeTempFolder("soundfont") + "/garbage.sf2";
  WriteFile(garbageFont, "RIFF this is no soundfont");
  const struct {
    const char* what;
    QString program;
    int port;
    QString soundFont;
    const char* inMessage;
  } cases[] = {
      {"no song", ProgramWithSongs({}), 0, TestSoundFont(), "*.mid"},
      {"broken song", broken, 0, TestSoundFont(), "broken.mid"},
      {"port that can't be opened", withSong, 1, TestSoundFont(), "MIDI"},
      {"no soundfont", withSong, 0, withSong + "/none.sf2", "timgm6mb-soundfont"},
      {"unreadable soundfont", withSong, 0, garbageFont, "fluid-soundfont-gm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_reports.clear();
    auto music = Make(c.program, c.soundFont);
    music->SetOutputPort(c.port);
    music->StartFirstSong();
    EXPECT_FALSE(music->MusicOn());
    EXPECT_FALSE(music->IsPlaying());
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_TRUE(m_reports[0].contains(c.inMessage)) << m_reports[0].toStdString();
    EXPECT_EQ(music->LastError(), m_reports[0]);
    // The music button tries again; the same failure is not reported a second time.
    EXPECT_FALSE(music->ToggleMusic());
    EXPECT_EQ(m_reports.size(), 1);
    try {
      music->NextSong();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_TRUE(QString::fromUtf8(error.what()).contains(c.inMessage)) << error.what();
    }
    EXPECT_TRUE(music->MusicOn());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(m_reports.size(), 1);
  }
}

// A song file spoilt or a MIDI device gone while a song plays: at the song's end the
// next start fails, the music stops with one report, and nothing is tried again.
TEST_F(Music, AFailureAtASongsEndStopsTheMusicWithOneReport) {
  for (const bool portGone : {false, true}) {
    SCOPED_TRACE(portGone ? "port gone" : "song spoilt");
    m_reports.clear();
    const QString program = ProgramWithSongs({{"short.mid", 0.5}});
    auto music = Make(program);
    int started = 0;
    QObject::connect(music.get(), &BackgroundMusic::SongStarted, [&started](const QString&) { ++started; });
    music->StartFirstSong();
    ASSERT_TRUE(music->IsPlaying());
    if (portGone) {
      music->SetOutputPort(1);  // no such device when the next song starts
    } else {
      WriteFile(program + "/Media/short.mid", "garbage");
    }
    ASSERT_TRUE(WaitFor([&] { return !music->MusicOn(); }, 10000));
    LetTheMixerRun(500);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(music->IsPlaying());
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_TRUE(m_reports[0].contains(portGone ? "MIDI" : "short.mid")) << m_reports[0].toStdString();
  }
}

// With no song loaded the music button starts the song after the one that failed.
TEST_F(Music, TheMusicButtonAfterAFailureStartsTheNextSong) {
  const QString program = ProgramWithSongs({{"A.mid", 30}, {"B.mid", 30}});
  const QStringList listed = ListMatchingEntries(program + "/Media", "*.mid");
  auto music = Make(program);
  WriteFile(program + "/Media/" + listed[0], "garbage");
  EXPECT_THROW(music->StartSong(program + "/Media/" + listed[0]), std::runtime_error);
  EXPECT_TRUE(music->ToggleMusic());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(Name(music->CurrentSong()), listed[1]);
  EXPECT_TRUE(m_reports.isEmpty());
}

TEST_F(Music, ABrokenSongIsSkippedByTheNextSongButton) {
  const QString program = ProgramWithSongs({{"A.mid", 30}, {"B.mid", 30}, {"C.mid", 30}});
  const QStringList listed = ListMatchingEntries(program + "/Media", "*.mid");
  WriteFile(program + "/Media/" + listed[1], "garbage");
  auto music = Make(program);
  music->StartSong(program + "/Media/" + listed[0]);
  EXPECT_THROW(music->NextSong(), std::runtime_error);
  EXPECT_FALSE(music->IsPlaying());
  music->NextSong();
  EXPECT_EQ(Name(music->CurrentSong()), listed[2]);
  EXPECT_TRUE(music->IsPlaying());
}

TEST(MidiDevices, TheBuiltInSynthesizerIsAlwaysFirst) {
  const QStringList devices = MidiOutputDevices();
  ASSERT_FALSE(devices.isEmpty());
  EXPECT_EQ(devices[0], BuiltInSynthesizerName());
  if (!QFile::exists("/dev/snd/seq")) {
    EXPECT_EQ(devices.size(), 1);
  }
}

}  // namespace pinxel
