// The loadable sound module: one entry point that hands out the sound subsystem.
#include "sound/LinkedSoundSystem.h"

#include <QtGlobal>

namespace pinxel {

extern "C" Q_DECL_EXPORT SoundSystem* pinxel_sound_system() { return &LinkedSoundSystem(); }

}  // namespace pinxel
