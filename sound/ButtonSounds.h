#pragma once

#include "controls/SoundType.h"

// The four sound handlers of the main window's buttons.
enum class SoundHandler {
  Image2PlaySound,    // the crayons, all colours, random colours, pencil
  ILeftPlaySound,     // arrows, music, next song, about, save, the music pictures
  ImgKonecPlaySound,  // exit, print
  IClearPlaySound     // clear the picture
};

// What one button moment does: first (optionally) silence the hover, click and erase
// clips, then (optionally) start the hover or the click clip.
struct ButtonSoundAction {
  bool stopAll = false;
  bool hover = false;
  bool click = false;
  bool operator==(const ButtonSoundAction&) const = default;
};

ButtonSoundAction ButtonSound(SoundHandler handler, tSoundType type);
