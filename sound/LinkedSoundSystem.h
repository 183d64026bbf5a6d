#pragma once
#include "sound/SoundSystem.h"

namespace pinxel {

// The sound subsystem implemented over InterfaceSounds, BackgroundMusic and the MIDI
// device list: what the module hands out, and what tests link in directly.
SoundSystem& LinkedSoundSystem();

}  // namespace pinxel
