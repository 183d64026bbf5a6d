#pragma once
#include <QImage>
#include <QRect>
#include <QSize>

namespace pinxel {

// Making a colouring page of any image: a downloaded page with anti-aliased grey lines,
// a scan on grey or shaded paper, a JPEG full of noise, a colour picture.
//
// 1. Ink: how dark each pixel is against the paper around it (see RelativeDarkness), found
//    with two levels fitted to the page's own lines: certain ink, and fainter ink that
//    touches it. A colour picture thereby becomes its dark outlines; light and saturated
//    colours are paper, and an edge between two colours is a line only where it is dark.
// 2. Specks of ink too small to be part of a line are dropped.
// 3. The empty margins are trimmed; the drawing is fitted into the page keeping its
//    proportions (with a narrow white margin), centred on white. A line that runs off the
//    picture (the ground) runs on through the margin to the page's edge.
// 4. Gaps between line ends a few pixels apart are closed (a morphological closing), so
//    a fill stays in its area.
// 5. Lines thinner than about 7 pixels (at 1600x1200) grow to that, thicker ones stay:
//    then no area leaks after the bilinear rescale to any paint area from 640x480 to
//    3840x2160. Black only grows, so two areas never merge; pieces of paper too small to
//    colour (pinholes) become ink.
// The result holds only border black (0,0,0) and white.

// The smallest piece of paper between the lines a child can colour, in pixels of a 1600x1200
// page (other sizes scale it with their area).
inline constexpr double SmallestColourableArea = 400;

struct CleanOptions {
  QSize pageSize{1600, 1200};  // the picture made; the rules above are for this size and scale with it
  bool requireLines = true;    // a page without lines is an error; off for the blank new-picture page
  int detail = 3;              // 1 (fewest areas) .. 5 (most) for photos and colour pictures
};

struct CleanedPage {
  QImage image;      // pageSize, Format_RGB32
  QRect sourceRect;  // the part of the input holding the drawing (the margins trimmed off)
  QRect placedRect;  // where that part lies in `image`
};

// Throws ImportError: Empty for a null or 0-pixel image, NoLines when nothing on it looks
// like a line (unless options.requireLines is off: then the page is white). Safe to call
// from a worker thread.
CleanedPage CleanLinePage(const QImage& picture, const CleanOptions& options = {});

// Transparent parts of an image as white paper, in Format_RGB32 (Format_Grayscale8 and
// Format_RGB32 images come back as they are).
QImage OnWhitePaper(const QImage& image);

}  // namespace pinxel
