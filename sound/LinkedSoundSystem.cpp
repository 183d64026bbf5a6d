/*
 * Implements SoundSystem by creating InterfaceSounds for the clips and BackgroundMusic for the
 * music, and by passing on the MIDI device list. LinkedSoundSystem returns one function-local
 * static instance that every caller shares.
 */
#include "sound/LinkedSoundSystem.h"

#include "sound/BackgroundMusic.h"
#include "sound/InterfaceSounds.h"
#include "sound/MidiDevices.h"

namespace pinxel {

namespace {
class Linked final : public SoundSystem {
public:
  std::unique_ptr<ClipSounds> CreateClipSounds() override { return std::make_unique<InterfaceSounds>(); }
  MusicControl* CreateMusic(const QString& programFolder, std::mt19937& random, QObject* parent) override {
    return new BackgroundMusic(programFolder, random, parent);
  }
  QStringList MidiOutputDevices() override { return pinxel::MidiOutputDevices(); }
};
}  // namespace

SoundSystem& LinkedSoundSystem() {
  // Built on the first call and kept until the program exits, so every caller gets the same
  // object.
  static Linked system;
  return system;
}

}  // namespace pinxel
