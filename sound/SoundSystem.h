#pragma once
// The sound subsystem as the windows use it. Its code and the audio libraries it needs
// (SDL, SDL_mixer, FluidSynth, ALSA and all of theirs) live in a module that the program
// loads when it first makes a sound, after the first picture is on screen, so that none
// of them is loaded on the way there. These interfaces are all the windows see of it.
#include "controls/SoundType.h"
#include "sound/SoundHandler.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <random>

class QObject;

namespace pinxel {

// The interface clips and the spoken colour names (InterfaceSounds).
class ClipSounds {
public:
  virtual ~ClipSounds() = default;
  virtual QStringList LoadColourSounds(const QString& programFolder) = 0;
  virtual QStringList LoadInterfaceSounds(const QString& programFolder) = 0;
  virtual void PlayColourName(std::mt19937& random) = 0;
  virtual void StopInterfaceSounds() = 0;
  virtual void StartErase() = 0;
  virtual void Play(SoundHandler handler, tSoundType type) = 0;
};

// The background music (BackgroundMusic).
class MusicControl {
public:
  virtual ~MusicControl() = default;
  virtual void SetOutputPort(int index) = 0;
  virtual void StartFirstSong() = 0;
  virtual bool ToggleMusic() = 0;
  virtual void NextSong() = 0;
  virtual void ChangeMusicVolume(int step) = 0;
  virtual void Shutdown() = 0;
  // Where a failure that stopped the music by itself goes (a missing soundfont, a song
  // that cannot be read, a MIDI device that is gone when a song should start): called on
  // the user-interface thread after MusicOn went false, once for each distinct failure.
  virtual void SetFailureReport(std::function<void(const QString& text)> report) = 0;
};

class SoundSystem {
public:
  virtual ~SoundSystem() = default;
  virtual std::unique_ptr<ClipSounds> CreateClipSounds() = 0;
  // The music is a child of `parent`, which deletes it.
  virtual MusicControl* CreateMusic(const QString& programFolder, std::mt19937& random, QObject* parent) = 0;
  virtual QStringList MidiOutputDevices() = 0;
};

// The name of MIDI output device 0, the synthesizer built into the program.
inline QString BuiltInSynthesizerName() { return QStringLiteral("Vestavěný syntezátor (FluidSynth)"); }

// The module's entry point, by this name.
using SoundSystemEntry = SoundSystem* (*)();
inline constexpr const char* SoundSystemEntryName = "pinxel_sound_system";

}  // namespace pinxel
