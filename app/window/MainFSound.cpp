// The music buttons.
#include "app/window/MainF.h"

#include "app/ErrorReport.h"
#include "controls/ImageButton.h"
#include "sound/SoundSystem.h"

namespace pinxel {

// Takes the normal picture of the lZvukYes or lZvukNo button and puts it on IZvuk, then repaints
// at once.
void TMainFrm::ShowMusicButton(bool on) {
  Control<"IZvuk">()->SetPictureNormal((on ? Control<"lZvukYes">() : Control<"lZvukNo">())->PictureNormal());
  Control<"IZvuk">()->repaint();
}

// The state that ToggleMusic answers picks the picture.
void TMainFrm::IZvukClick() { ShowMusicButton(Music().ToggleMusic()); }

void TMainFrm::IZvukNextClick() { Music().NextSong(); }

// Shows music as off before the error is reported.
void TMainFrm::MusicFailed(const QString& text) {
  ShowMusicButton(false);
  ReportError(this, text);
}

}  // namespace pinxel
