#include "tests/app/WindowFixture.h"

#include "controls/ImageButton.h"
#include "sound/BackgroundMusic.h"
#include "sound/LinkedSoundSystem.h"

#include <algorithm>

namespace pinxel {

using namespace pinxel::test;

namespace {

// The linked sound subsystem, but with the music's program folder and soundfont chosen
// by the test.
class SoundWithMusicAt final : public SoundSystem {
public:
  SoundWithMusicAt(QString programFolder, QString soundFont)
      : m_programFolder(std::move(programFolder)), m_soundFont(std::move(soundFont)) {}
  std::unique_ptr<ClipSounds> CreateClipSounds() override { return LinkedSoundSystem().CreateClipSounds(); }
  MusicControl* CreateMusic(const QString&, std::mt19937& random, QObject* parent) override {
    return new BackgroundMusic(m_programFolder, random, parent, m_soundFont);
  }
  QStringList MidiOutputDevices() override { return LinkedSoundSystem().MidiOutputDevices(); }

private:
  QString m_programFolder;
  QString m_soundFont;
};

// The linked sound subsystem, but with clips that cannot be read.
class SoundWithBrokenClips final : public SoundSystem {
  class Clips final : public ClipSounds {
  public:
    QStringList LoadColourSounds(const QString&) override { return {QStringLiteral("barva1.wav je poškozený")}; }
    QStringList LoadInterfaceSounds(const QString&) override { return {}; }
    void PlayColourName(std::mt19937&) override {}
    void StopInterfaceSounds() override {}
    void StartErase() override {}
    void Play(SoundHandler, tSoundType) override {}
  };

public:
  std::unique_ptr<ClipSounds> CreateClipSounds() override { return std::make_unique<Clips>(); }
  MusicControl* CreateMusic(const QString& folder, std::mt19937& random, QObject* parent) override {
    return LinkedSoundSystem().CreateMusic(folder, random, parent);
  }
  QStringList MidiOutputDevices() override { return LinkedSoundSystem().MidiOutputDevices(); }
};

class MusicButtonTest : public WindowTest {
protected:
  int Reports(const char* containing) const {
    return static_cast<int>(std::count_if(errors.begin(), errors.end(),
                                          [&](const QString& e) { return e.contains(QLatin1String(containing)); }));
  }
  bool ButtonShowsOff() const {
    return Inside(*window).Control<"IZvuk">()->PictureNormal().SameAs(
        Inside(*window).Control<"lZvukNo">()->PictureNormal());
  }
};

}  // namespace

// Music that cannot play (here: no soundfont for the built-in synthesizer) switches
// itself off: the button shows it, and the parent is told once what to install.
TEST_F(MusicButtonTest, MusicThatCannotPlayShowsOffAndIsReportedOnce) {
  const QString program = MakeTempFolder(QStringLiteral("program"));
  QDir(program).mkdir(QStringLiteral("Media"));
  QFile song(program + QStringLiteral("/Media/A.mid"));
  ASSERT_TRUE(song.open(QIODevice::WriteOnly));
  song.write(QByteArray("MThd\0\0\0\6\0\0\0\1\1\xe0MTrk\0\0\0\x0d\0\x90\x3c\x50\x83\x60\x80\x3c\0\0\xff\x2f\0", 35));
  song.close();
  SoundWithMusicAt withoutSoundFont(program, program + QStringLiteral("/none.sf2"));
  sound = &withoutSoundFont;

  TMainFrm& w = Open();
  ASSERT_FALSE(ButtonShowsOff());
  w.StartSoundAndMusic();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Reports("timgm6mb-soundfont") > 0; }, 10000));
  EXPECT_TRUE(ButtonShowsOff());

  // The music button tries again and stays off, without a second message.
  QTest::mouseClick(Inside(w).Control<"IZvuk">(), Qt::LeftButton);
  EXPECT_TRUE(ButtonShowsOff());
  QTest::qWait(0);
  EXPECT_EQ(Reports("timgm6mb-soundfont"), 1);
}

// The first command that sounds starts the clips when the first paint has not yet; what
// failed is reported once its handler has finished, not from inside it.
TEST_F(MusicButtonTest, ClipsThatFailWhenACommandStartsThemAreReportedAfterIt) {
  SoundWithBrokenClips brokenClips;
  window = std::make_unique<TMainFrm>(random, brokenClips);  // never painted: nothing has started the sound

  window->Sounds().Play(SoundHandler::ILeftPlaySound, tMouseUp);
  EXPECT_EQ(Reports("barva1.wav"), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Reports("barva1.wav") > 0; }, 5000));
  window->Sounds().Play(SoundHandler::ILeftPlaySound, tMouseUp);
  QTest::qWait(0);
  EXPECT_EQ(Reports("barva1.wav"), 1);
}

}  // namespace pinxel
