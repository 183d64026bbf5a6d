#pragma once

namespace pinxel {

// The four sound handlers of the main window's buttons.
enum class SoundHandler {
  Image2PlaySound,    // the crayons, all colours, random colours, pencil
  ILeftPlaySound,     // arrows, music, next song, about, save, the music pictures
  ImgKonecPlaySound,  // exit, print
  IClearPlaySound     // clear the picture
};

}  // namespace pinxel
