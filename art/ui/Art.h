#pragma once

#include "controls/ButtonPicture.h"

#include <QChar>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace pinxel {

// Pictures are made on first request and shared afterwards (user-interface thread only).

// The pictures of the main window's controls, by control name and state: 'N' normal,
// 'H' hot (pointer over it), 'D' down (pressed). An empty picture where the control has
// no picture for that state. The crayons "Image2".."Image17" are served here as well.
ButtonPicture ArtPicture(const QString& controlName, QChar state);

// A crayon's paint pot, crayonIndex 0..15 for Image2..Image17, in its crayon colour.
// Empty for an index out of range or an unknown state.
ButtonPicture CrayonPicture(int crayonIndex, QChar state);
// The same paint pot in any colour (0x00BBGGRR, a crayon button's ColorTmp).
ButtonPicture CrayonPictureForColour(std::uint32_t colour, QChar state);

// The about window's pictures: "title" (the 580×380 artwork), "close_N", "close_H",
// "settings" (the gear icon) and "speaker" (the settings dialog's loudspeaker).
ButtonPicture AboutPicture(const QString& name);

// The program's window icon: its artwork rendered at each of AppIconSizes().
QIcon AppIcon();
ButtonPicture AppIconPicture();
QList<int> AppIconSizes();

// Every control name ArtPicture knows, with the states it has pictures for ("ImgKonec" →
// "NHD"); for checks of the artwork.
QList<QPair<QString, QString>> ArtControlStates();

}  // namespace pinxel
