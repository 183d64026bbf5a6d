#pragma once
#include "sound/SoundSystem.h"

#include <QString>

namespace pinxel {

// The sound subsystem from its module beside the program ("pinxel-sound.so"), loaded on
// the first call. When the module cannot be loaded the program goes on silently: a
// stand-in that makes no sound is returned, and SoundLoadError() says why.
SoundSystem& Sound();
QString SoundLoadError();

// Uses a sound subsystem linked into the executable (tests, benchmarks) instead of the
// module. Call before the first Sound().
void UseSoundSystem(SoundSystem* system);

struct LoadedSoundModule {
  SoundSystem* system = nullptr;  // null when loading failed
  QString error;                  // why, in a sentence for the user
};
// Loads the module file at `path` and asks it for its sound subsystem. The module stays
// loaded for the rest of the run: the windows keep objects it made.
LoadedSoundModule LoadSoundModule(const QString& path);

// The stand-in: loads nothing, plays nothing, the music switch still switches.
SoundSystem& SilentSoundSystem();

}  // namespace pinxel
