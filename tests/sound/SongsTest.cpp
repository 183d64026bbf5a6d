#include "sound/BackgroundMusic.h"
#include "sound/MediaFolder.h"
#include "sound/MidiFileCheck.h"
#include "sound/Songs.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdint>
#include <fluidsynth.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace pinxel {

using namespace soundtest;

namespace {

// A program folder with the given songs in its Media folder; returns the program folder.
QString ProgramWithSongs(const QStringList& names) {
  const QString program = pinxel::test::MakeTempFolder("songs");
  QDir(program).mkdir("Media");
  for (const QString& name : names) WriteFile(program + "/Media/" + name, MakeSong(1));
  return program;
}

QString Name(const QString& path) { return QFileInfo(path).fileName(); }

struct FluidDeleter {
  void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
  void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
  void operator()(fluid_player_t* player) const { delete_fluid_player(player); }
};
template <class T>
using FluidPtr = std::unique_ptr<T, FluidDeleter>;

// A song played through the built-in synthesizer, as the program plays it (FluidSynth,
// the General MIDI soundfont, the player timed by the rendered samples): the RMS level in
// dBFS of each second, from the start until the player reaches the song's last tick.
std::vector<double> LevelPerSecond(const MidiSong& song, const QString& soundFont) {
  constexpr int Rate = 22050;  // plenty to hear whether anything sounds
  constexpr int LongestSeconds = 300;
  const FluidPtr<fluid_settings_t> settings(new_fluid_settings());
  fluid_settings_setnum(settings.get(), "synth.sample-rate", Rate);
  fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
  const FluidPtr<fluid_synth_t> synth(new_fluid_synth(settings.get()));
  if (fluid_synth_sfload(synth.get(), QFile::encodeName(soundFont).constData(), 1) < 0) return {};
  const FluidPtr<fluid_player_t> player(new_fluid_player(synth.get()));
  fluid_player_add_mem(player.get(), song.bytes.constData(), static_cast<size_t>(song.bytes.size()));
  fluid_player_play(player.get());
  std::vector<double> levels;
  std::vector<std::int16_t> second(2 * Rate);
  while (fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING &&
         fluid_player_get_current_tick(player.get()) < song.totalTicks && levels.size() < LongestSeconds) {
    fluid_synth_write_s16(synth.get(), Rate, second.data(), 0, 2, second.data(), 1, 2);
    double sum = 0;
    for (const std::int16_t sample : second) sum += double(sample) * sample;
    levels.push_back(10 * std::log10(sum / second.size() / (32768.0 * 32768.0) + 1e-12));
  }
  return levels;
}

}  // namespace

// Every song the program ships plays through the built-in synthesizer for 55-150 s and is
// heard in every second of it: a silent stretch would mean a lost part, a program the
// soundfont lacks or a gap in the arrangement. (The songs play at about -38 dB RMS and no
// second of them is below -50 dB; a second without a note is far below -60 dB.)
TEST(ShippedSongs, EachIsHeardThroughTheBuiltInSynthesizerForItsWholeLength) {
  const QString soundFont = BackgroundMusic::DefaultSoundFontPath();
  ASSERT_TRUE(QFile::exists(soundFont)) << "the General MIDI soundfont is missing: " << soundFont.toStdString();
  const QStringList songs = ListMatchingEntries(QStringLiteral(PINXEL_MEDIA_DIR), "*.mid");
  ASSERT_GE(songs.size(), 16);
  for (const QString& name : songs) {
    SCOPED_TRACE(name.toStdString());
    const MidiSong song = ReadMidiSong(QStringLiteral(PINXEL_MEDIA_DIR "/") + name);
    const std::vector<double> levels = LevelPerSecond(song, soundFont);
    EXPECT_GE(levels.size(), 55u);
    EXPECT_LE(levels.size(), 150u);
    // The closing chord may die away in the last two seconds.
    for (size_t second = 0; second + 2 < levels.size(); ++second) {
      EXPECT_GT(levels[second], -60.0) << "silent in second " << second;
    }
  }
}

TEST(ChooseSong, RandomChoiceNeverTakesTheLastListedSong) {
  const QString program = ProgramWithSongs({"A.mid", "B.mid", "C.MID", "notes.txt"});
  const QStringList listed = ListMatchingEntries(program + "/Media", "*.mid");
  ASSERT_EQ(listed.size(), 3);
  std::set<QString> chosen;
  for (unsigned seed = 0; seed < 200; ++seed) {
    std::mt19937 random(seed), replay(seed);
    const QString song = ChooseSong({}, program, random);
    EXPECT_EQ(song, program + "/Media/" + listed[std::uniform_int_distribution<int>(0, 1)(replay)]);
    chosen.insert(Name(song));
  }
  EXPECT_EQ(chosen, (std::set<QString>{listed[0], listed[1]}));

  // A current song that is not listed (the name differs in letter case, or is gone) is
  // the same as none.
  std::mt19937 random(5);
  EXPECT_NE(Name(ChooseSong(program + "/Media/" + listed[2].toLower().replace(".mid", ".MiD"), program, random)),
            listed[2]);
}

TEST(ChooseSong, NextStepsThroughTheListingAndWraps) {
  const QString program = ProgramWithSongs({"A.mid", "B.mid", "C.mid"});
  const QStringList listed = ListMatchingEntries(program + "/Media", "*.mid");
  std::mt19937 random(1);
  for (int i = 0; i < 3; ++i) {
    // Only the file name of the current song counts, not its folder.
    EXPECT_EQ(Name(ChooseSong("/elsewhere/" + listed[i], program, random)), listed[(i + 1) % 3]);
  }
}

TEST(ChooseSong, OneSongIsAlwaysChosen) {
  const QString program = ProgramWithSongs({"only.mid"});
  std::mt19937 random(2);
  EXPECT_EQ(ChooseSong({}, program, random), program + "/Media/only.mid");
  EXPECT_EQ(ChooseSong(program + "/Media/only.mid", program, random), program + "/Media/only.mid");
}

TEST(ChooseSong, NoSongIsAnError) {
  std::mt19937 random(2);
  EXPECT_THROW(ChooseSong({}, ProgramWithSongs({}), random), std::runtime_error);
  EXPECT_THROW(ChooseSong({}, pinxel::test::MakeTempFolder("none"), random), std::runtime_error);
}

TEST(ChangedVolume, StaysWithinTheLimits) {
  const struct {
    int level, step, expected;
  } cases[] = {{252, 5, 255}, {255, 5, 255}, {0, -5, 0}, {3, -5, 0}, {100, 5, 105}, {100, -5, 95}};
  for (const auto& c : cases) EXPECT_EQ(ChangedVolume(c.level, c.step), c.expected) << c.level << " " << c.step;
}

TEST(MidiFileCheck, AcceptsASongAndMeasuresIt) {
  MidiSong song;
  EXPECT_EQ(CheckMidiData(MakeSong(2), song), QString());
  EXPECT_EQ(song.tracks, 1);
  EXPECT_EQ(song.totalTicks, 4 * 480);
}

TEST(MidiFileCheck, RejectsDamagedSongsNamingTheFile) {
  const QString folder = pinxel::test::MakeTempFolder("midi");
  const QByteArray good = MakeSong(2);
  QByteArray badData = good;
  badData[good.indexOf("\x90\x3c\x50") + 1] = char(0xbc);  // a status byte where a key belongs
  QByteArray longTrack = good;
  longTrack[19] = char(0x7f);  // the track claims more bytes than the file has
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {{"empty.mid", {}},
               {"wave.mid", MakeWav(100)},
               {"cut.mid", good.left(good.size() - 6)},
               {"header.mid", good.left(10)},
               {"data.mid", badData},
               {"length.mid", longTrack},
               {"silent.mid", QByteArray("MThd\0\0\0\6\0\0\0\1\1\xe0MTrk\0\0\0\4\0\xff\x2f\0", 26)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MidiSong song;
    EXPECT_FALSE(CheckMidiData(c.bytes, song).isEmpty());
    WriteFile(folder + '/' + c.name, c.bytes);
    try {
      ReadMidiSong(folder + '/' + c.name);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_TRUE(QString::fromUtf8(error.what()).contains(c.name)) << error.what();
    }
  }
  EXPECT_THROW(ReadMidiSong(folder + "/missing.mid"), std::runtime_error);
}

}  // namespace pinxel
