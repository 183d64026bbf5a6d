#pragma once

namespace pinxel {

// Makes sure text can be drawn (an SVG's <text>): Qt's font database needs a QGuiApplication.
// The import helper starts without one, since most images have no text and making it costs a
// fresh process some 20 ms; it is made here the first time an SVG is drawn. Programs with an
// application object of their own (the window, the tests, the tools) already have one.
void EnsureTextDrawing();

}  // namespace pinxel
