// The window tests run the sound subsystem linked into them, not the program's module
// (which lies beside the program, not beside the tests).
#include "app/startup/SoundLoader.h"
#include "sound/LinkedSoundSystem.h"

namespace pinxel {

namespace {
const bool linked = (UseSoundSystem(&LinkedSoundSystem()), true);
}

}  // namespace pinxel
