#pragma once

#include "controls/SoundType.h"
#include "sound/SoundHandler.h"

namespace pinxel {

// What one button moment does: first (optionally) silence the hover, click and erase
// clips, then (optionally) start the hover or the click clip.
struct ButtonSoundAction {
  bool stopAll = false;
  bool hover = false;
  bool click = false;
  bool operator==(const ButtonSoundAction&) const = default;
};

ButtonSoundAction ButtonSound(SoundHandler handler, tSoundType type);

}  // namespace pinxel
