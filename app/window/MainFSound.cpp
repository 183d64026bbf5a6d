// The music buttons.
#include "app/window/MainF.h"

#include "app/ErrorReport.h"
#include "controls/ImageButton.h"
#include "sound/SoundSystem.h"

namespace pinxel {

void TMainFrm::ShowMusicButton(bool on) {
  IZvuk->setPictureNormal((on ? lZvukYes : lZvukNo)->PictureNormal());
  IZvuk->repaint();
}

void TMainFrm::IZvukClick() { ShowMusicButton(Music().ToggleMusic()); }

void TMainFrm::IZvukNextClick() { Music().NextSong(); }

void TMainFrm::MusicFailed(const QString& text) {
  ShowMusicButton(false);
  ReportError(this, text);
}

}  // namespace pinxel
