#pragma once
#include "sound/SoundSystem.h"

#include <QString>

namespace pinxel {

struct LoadedSoundModule {
  SoundSystem* system = nullptr;  // null when loading failed
  QString error;                  // why, in a sentence for the user
};
// Loads the module file at `path` and asks it for its sound subsystem. The module stays
// loaded for the rest of the run: the windows keep objects it made.
LoadedSoundModule LoadSoundModule(const QString& path);

// The stand-in: loads nothing, plays nothing, the music switch still switches.
SoundSystem& SilentSoundSystem();

// What the windows sound through, as the start-up loaded it.
struct ProgramSound {
  SoundSystem* system = nullptr;  // never null once loaded: the stand-in when the module failed
  QString error;                  // why it is silent, in Czech; empty when the module loaded
};
// The start-up's step: the module "pinxel-sound.so" in `programFolder`. A module that cannot
// be loaded gives the silent stand-in and the reason, reported once by the caller. Safe on a
// helper thread.
ProgramSound LoadProgramSound(const QString& programFolder);

}  // namespace pinxel
