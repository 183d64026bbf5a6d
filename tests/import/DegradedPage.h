#pragma once
#include <QColor>
#include <QImage>
#include <QSize>

namespace pinxel {

// Test pictures for the import: a clean line drawing of a few closed shapes, and the same
// drawing spoilt the ways a downloaded page or a scan is.

// The drawing at `size` (proportions 4:3 look best): a circle, a triangle, and a rectangle
// crossed by an ellipse, six areas with the outside. Pure black on white, lines
// `lineWidth` pixels wide, anti-aliased or not.
QImage CleanDrawing(QSize size, qreal lineWidth = 1, bool antialiased = false);

struct Spoiling {
  qreal lineWidth = 1;     // anti-aliased lines of this width
  QColor ink{60, 60, 60};  // grey rather than black
  int paper = 205;         // grey paper...
  int shading = 35;        // ...darker by this much towards one corner (scanner shading)
  bool gaps = true;        // four gaps of 2 to 4 pixels in the lines...
  int widerGaps = 0;       // ...or wider by this
  bool specks = true;      // dark dots of dust scattered over the page
  double blur = 0.8;       // Gaussian sigma in pixels, 0 for none
  int jpegQuality = 60;    // saved and read back as JPEG, 0 for not
};

// The drawing at `size` spoilt as `spoiling` says. Format_RGB32.
QImage SpoiltDrawing(QSize size, const Spoiling& spoiling = {});

// A small line drawing as a web thumbnail has it: 640x480, 1-pixel black lines (anti-aliased
// or not), black dots (a cat's eyes and nose, shells' hinges), whiskers and ribs fanning out a
// few pixels apart, and a hill and the ground running off the picture on both sides.
QImage ThumbnailDrawing(bool antialiased);

// `image` saved as a JPEG of `quality` and read back.
QImage ThroughJpeg(const QImage& image, int quality);

}  // namespace pinxel
