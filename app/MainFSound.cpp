// The music buttons.
#include "app/MainF.h"

#include "controls/ImageButton.h"
#include "sound/SoundSystem.h"

void TMainFrm::IZvukClick() {
  const bool on = Music().ToggleMusic();
  // When music is on, the panel's yes button lends its normal picture to the sound button;
  // otherwise the no button does.
  IZvuk->setPictureNormal((on ? lZvukYes : lZvukNo)->PictureNormal());
  IZvuk->repaint();
}

void TMainFrm::IZvukNextClick() { Music().NextSong(); }
