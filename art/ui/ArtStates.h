#pragma once

#include <QByteArray>
#include <QChar>
#include <QRgb>

namespace pinxel {

// Turns a button's normal artwork into its hot or pressed look, still as SVG, so every
// state stays sharp at any size: hot is brighter and shows the elements marked
// class="hot" (a glow); pressed is a little darker, smaller and lower and shows the
// elements marked class="down". Both marks are hidden in the other states.
QByteArray SvgForState(const QByteArray& normalSvg, QChar state);

// Replaces every "#rrggbb" colour with f(colour).
QByteArray MapSvgColours(const QByteArray& svg, QRgb (*f)(QRgb));

}  // namespace pinxel
