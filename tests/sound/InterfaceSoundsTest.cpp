/*
 * Tests InterfaceSounds against temporary program folders filled with generated WAV clips. They
 * cover finding colour-name clips and interface clips in a media folder of any letter case, and
 * reporting damaged or missing files. They also cover the random choice of a colour name and the
 * table from handler and mouse event to ButtonSoundAction. That table is checked directly and then
 * through the players it starts and stops.
 */
#include "sound/InterfaceSounds.h"
#include "sound/MediaFolder.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace pinxel {

using namespace soundtest;

namespace {

// A program folder whose media folder is spelled `mediaName`, holding `clips`
// (name → length in ms; a negative length writes a damaged file).
QString ProgramWith(const QString& mediaName, const std::vector<std::pair<QString, int>>& clips) {
  const QString program = pinxel::test::MakeTempFolder("program");
  // The folder name is used as given, so tests can spell it "media", "Media" or "MEDIA".
  QDir(program).mkdir(mediaName);
  for (const auto& [name, ms] : clips) {
    // The explicit length 16 keeps the embedded zero bytes, which a plain C string would cut off
    // at the first one.
    WriteFile(program + '/' + mediaName + '/' + name, ms < 0 ? QByteArray("RIFF\x10\0\0\0WAVEjunk", 16) : MakeWav(ms));
  }
  return program;
}

QStringList FileNames(const InterfaceSounds& sounds) {
  QStringList names;
  // Only the file name of each loaded clip, in load order.
  for (int i = 0; i < sounds.ColourSoundCount(); ++i) names << QFileInfo(sounds.ColourSound(i).FileName()).fileName();
  return names;
}

}  // namespace

// Matching ignores case in name and extension, skips other.wav and barva.mid, and reports the
// damaged barvaX.wav as the single problem without loading it.
TEST(ColourSounds, EveryBarvaClipInListingOrderLetterCaseIgnored) {
  const QString program = ProgramWith("media", {{"barva1.wav", 100},
                                                {"BARVA2.WAV", 100},
                                                {"Barva3.Wav", 100},
                                                {"other.wav", 100},
                                                {"barva.mid", 100},
                                                {"barvaX.wav", -1}});
  InterfaceSounds sounds;
  const QStringList problems = sounds.LoadColourSounds(program + '/');
  ASSERT_EQ(problems.size(), 1);
  EXPECT_TRUE(problems[0].contains("barvaX.wav")) << problems[0].toStdString();

  // The expected order comes from the folder listing, not from the order the files were written.
  QStringList expected = ListMatchingEntries(program + "/media", "barva*.wav");
  expected.removeAll("barvaX.wav");
  EXPECT_EQ(FileNames(sounds), expected);
  EXPECT_EQ(sounds.ColourSoundCount(), 3);
}

TEST(ColourSounds, NoMediaFolderOrNoMatchIsNotAProblem) {
  InterfaceSounds sounds;
  // A fresh temporary folder has no media subfolder at all.
  EXPECT_TRUE(sounds.LoadColourSounds(pinxel::test::MakeTempFolder("nomedia")).isEmpty());
  EXPECT_EQ(sounds.ColourSoundCount(), 0);
  std::mt19937 random(1);
  sounds.PlayColourName(random);  // nothing to play, nothing happens

  EXPECT_TRUE(sounds.LoadColourSounds(ProgramWith("Media", {{"select.wav", 100}})).isEmpty());
  EXPECT_EQ(sounds.ColourSoundCount(), 0);
}

TEST(ColourSounds, PlaysTheUniformlyDrawnNameAndDoesNotRestartIt) {
  const QString program =
      ProgramWith("Media", {{"barva1.wav", 3000}, {"barva2.wav", 3000}, {"barva3.wav", 3000}, {"barva4.wav", 3000}});
  InterfaceSounds sounds;
  ASSERT_TRUE(sounds.LoadColourSounds(program).isEmpty());
  // The replay generator repeats the draw only if PlayColourName makes one uniform draw over 0..3.
  std::mt19937 random(7), replay(7);
  sounds.PlayColourName(random);
  const int drawn = std::uniform_int_distribution<int>(0, 3)(replay);
  // Exactly one of the four 3000 ms clips plays, long enough to outlast these checks.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sounds.ColourSound(i).IsPlaying(), i == drawn) << i;
  // Interface clips falling silent leave the colour name alone.
  sounds.StopInterfaceSounds();
  EXPECT_TRUE(sounds.ColourSound(drawn).IsPlaying());
}

TEST(InterfaceClips, ABrokenOrMissingClipIsReportedAndStaysSilent) {
  // down.wav is damaged and smazat.wav is absent, which gives the two problems in that order;
  // SELECT.WAV is still found.
  const QString program = ProgramWith("MEDIA", {{"SELECT.WAV", 100}, {"down.wav", -1}});
  InterfaceSounds sounds;
  const QStringList problems = sounds.LoadInterfaceSounds(program);
  ASSERT_EQ(problems.size(), 2);
  EXPECT_TRUE(problems[0].contains("down.wav"));
  EXPECT_TRUE(problems[1].contains("smazat.wav"));
  EXPECT_TRUE(sounds.MovePlayer().IsLoaded());
  EXPECT_FALSE(sounds.ClickPlayer().IsLoaded());
  // Starting or playing a clip that failed to load stays silent instead of failing.
  sounds.StartErase();
  sounds.Play(SoundHandler::ILeftPlaySound, tMouseUp);
  EXPECT_FALSE(sounds.SmazatPlayer().IsPlaying());
  EXPECT_FALSE(sounds.ClickPlayer().IsPlaying());
}

TEST(ButtonSounds, EveryCellOfTheTable) {
  using H = SoundHandler;
  // Fields left out of the designated initializers stay false.
  const ButtonSoundAction none{}, hover{.hover = true}, stop{.stopAll = true};
  const ButtonSoundAction stopHover{.stopAll = true, .hover = true}, stopClick{.stopAll = true, .click = true};
  const struct {
    H handler;
    ButtonSoundAction move, down, up;
  } table[] = {
      {H::Image2PlaySound, stopHover, stop, stopClick},
      {H::ILeftPlaySound, hover, none, stopClick},
      {H::ImgKonecPlaySound, hover, none, none},
      {H::IClearPlaySound, hover, none, stop},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(static_cast<int>(row.handler));
    EXPECT_EQ(ButtonSound(row.handler, tMouseMove), row.move);
    EXPECT_EQ(ButtonSound(row.handler, tMouseDown), row.down);
    EXPECT_EQ(ButtonSound(row.handler, tMouseUp), row.up);
  }
}

TEST(ButtonSounds, PlayersFollowTheTable) {
  // 10000 ms clips keep every started clip playing until it is stopped.
  const QString program =
      ProgramWith("Media", {{"select.wav", 10000}, {"down.wav", 10000}, {"smazat.wav", 10000}, {"barva1.wav", 10000}});
  InterfaceSounds sounds;
  ASSERT_TRUE(sounds.LoadInterfaceSounds(program).isEmpty());
  ASSERT_TRUE(sounds.LoadColourSounds(program).isEmpty());
  const auto playing = [&] {
    return std::array{sounds.MovePlayer().IsPlaying(), sounds.ClickPlayer().IsPlaying(),
                      sounds.SmazatPlayer().IsPlaying()};
  };
  using Flags = std::array<bool, 3>;

  // Press and release on ImgKonecPlaySound map to no action, so nothing sounds yet.
  sounds.Play(SoundHandler::ImgKonecPlaySound, tMouseDown);
  sounds.Play(SoundHandler::ImgKonecPlaySound, tMouseUp);
  EXPECT_EQ(playing(), (Flags{false, false, false}));
  sounds.Play(SoundHandler::ImgKonecPlaySound, tMouseMove);
  EXPECT_EQ(playing(), (Flags{true, false, false}));
  // ILeftPlaySound release is stopClick: the hover clip stops and the click starts.
  sounds.Play(SoundHandler::ILeftPlaySound, tMouseUp);
  EXPECT_EQ(playing(), (Flags{false, true, false}));

  // A press on a crayon silences every interface clip but not a colour name.
  std::mt19937 random(3);
  sounds.PlayColourName(random);
  sounds.StartErase();
  sounds.Play(SoundHandler::ILeftPlaySound, tMouseMove);
  ASSERT_EQ(playing(), (Flags{true, true, true}));
  sounds.Play(SoundHandler::Image2PlaySound, tMouseDown);
  EXPECT_EQ(playing(), (Flags{false, false, false}));
  EXPECT_TRUE(sounds.ColourSound(0).IsPlaying());

  // Clearing: the erase clip sounds during the wipe and the release ends it, no click.
  sounds.StartErase();
  // IClearPlaySound release is stop, so the erase clip ends with no click.
  sounds.Play(SoundHandler::IClearPlaySound, tMouseUp);
  EXPECT_EQ(playing(), (Flags{false, false, false}));
  sounds.Play(SoundHandler::Image2PlaySound, tMouseMove);
  EXPECT_EQ(playing(), (Flags{true, false, false}));
  sounds.Play(SoundHandler::Image2PlaySound, tMouseUp);
  EXPECT_EQ(playing(), (Flags{false, true, false}));
}

}  // namespace pinxel
