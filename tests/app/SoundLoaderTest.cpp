/*
 * Checks how the sound subsystem is loaded at run time. The built module gives a system whose
 * first MIDI output is the built-in synthesizer. A missing file, or one that is not a library,
 * gives a null system and an error naming the path. LoadProgramSound takes a folder and returns
 * either the loaded system or SilentSoundSystem together with the same kind of reason. The silent
 * system's clip and music objects accept each call made here and load nothing.
 */
#include "app/startup/SoundLoader.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <gtest/gtest.h>

namespace pinxel {

using namespace pinxel::test;

TEST(SoundLoader, TheBuiltModuleHandsOutTheSoundSubsystem) {
  // PINXEL_SOUND_MODULE is the built module's path, set as a macro when the tests are built.
  const LoadedSoundModule loaded = LoadSoundModule(QStringLiteral(PINXEL_SOUND_MODULE));
  ASSERT_NE(loaded.system, nullptr) << loaded.error.toStdString();
  EXPECT_TRUE(loaded.error.isEmpty());
  const QStringList devices = loaded.system->MidiOutputDevices();
  ASSERT_FALSE(devices.isEmpty());
  EXPECT_EQ(devices[0], BuiltInSynthesizerName());
}

// No module, or a file that is not one: a clear reason, and the program stays silent.
TEST(SoundLoader, AMissingOrBrokenModuleIsReportedAndTheStandInIsSilent) {
  const QString folder = MakeTempFolder(QStringLiteral("module"));
  const QString broken = folder + QStringLiteral("/pinxel-sound.so");
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A file with the module's name but plain text inside, so loading it fails as a library.
  file.write("this is not a shared library");
  file.close();
  for (const QString& path : {folder + QStringLiteral("/none.so"), broken}) {
    const LoadedSoundModule loaded = LoadSoundModule(path);
    EXPECT_EQ(loaded.system, nullptr);
    EXPECT_TRUE(loaded.error.startsWith(QStringLiteral("Zvuky a hudbu nelze spustit: "))) << loaded.error.toStdString();
    EXPECT_TRUE(loaded.error.contains(path)) << loaded.error.toStdString();
  }

  SoundSystem& silent = SilentSoundSystem();
  EXPECT_EQ(silent.MidiOutputDevices(), QStringList{BuiltInSynthesizerName()});
  const auto clips = silent.CreateClipSounds();
  EXPECT_TRUE(clips->LoadColourSounds(folder).isEmpty());
  EXPECT_TRUE(clips->LoadInterfaceSounds(folder).isEmpty());
  std::mt19937 random(1);
  clips->PlayColourName(random);
  clips->Play(SoundHandler::Image2PlaySound, tMouseDown);
  QObject owner;
  MusicControl* music = silent.CreateMusic(folder, random, &owner);
  music->StartFirstSong();
  // The silent music still alternates the toggle's result, first false and then true.
  EXPECT_FALSE(music->ToggleMusic());  // the button still switches between its pictures
  EXPECT_TRUE(music->ToggleMusic());
  music->NextSong();
  music->Shutdown();
}

// The start-up's step hands out the module beside the program, or silence with the one reason.
TEST(SoundLoader, TheStartupStepGivesTheModuleOrSilenceWithTheReason) {
  // The folder that holds the built module, the place the start-up step looks in.
  const ProgramSound loaded = LoadProgramSound(QFileInfo(QStringLiteral(PINXEL_SOUND_MODULE)).absolutePath());
  EXPECT_TRUE(loaded.error.isEmpty()) << loaded.error.toStdString();
  ASSERT_NE(loaded.system, nullptr);
  EXPECT_NE(loaded.system, &SilentSoundSystem());

  const ProgramSound missing = LoadProgramSound(MakeTempFolder(QStringLiteral("no-module")));
  EXPECT_EQ(missing.system, &SilentSoundSystem());
  EXPECT_TRUE(missing.error.startsWith(QStringLiteral("Zvuky a hudbu nelze spustit: "))) << missing.error.toStdString();
}

}  // namespace pinxel
