#include "sound/ButtonSounds.h"

namespace pinxel {

ButtonSoundAction ButtonSound(SoundHandler handler, tSoundType type) {
  switch (handler) {
    case SoundHandler::Image2PlaySound:
      // Entering a colour button always restarts the hover clip from its beginning.
      if (type == tMouseMove) return {.stopAll = true, .hover = true};
      if (type == tMouseDown) return {.stopAll = true};
      return {.stopAll = true, .click = true};
    case SoundHandler::ILeftPlaySound:
      // A hover clip still sounding from a neighbour is left to finish.
      if (type == tMouseMove) return {.hover = true};
      if (type == tMouseDown) return {};
      return {.stopAll = true, .click = true};
    case SoundHandler::ImgKonecPlaySound:
      if (type == tMouseMove) return {.hover = true};
      return {};
    case SoundHandler::IClearPlaySound:
      if (type == tMouseMove) return {.hover = true};
      if (type == tMouseDown) return {};
      // The release ends the erase clip with the wipe; no click after clearing.
      return {.stopAll = true};
  }
  return {};
}

}  // namespace pinxel
