#pragma once
#include "import/CleanPage.h"

namespace pinxel {

// A photo or a colour picture made into a colouring page of areas.
//
// The picture is fitted into the page (enlarged smoothly when small) and worked on at half
// that size: smoothed keeping its edges, split into regions of like colour, neighbouring
// regions merged where their colours are close or the edge between them is weak (so a
// blurred background becomes a few large areas and the subject keeps its parts), and
// regions too small or thin to be hit by a child's click joined to the neighbour they
// resemble most. On a photo of a person (a face found) the person is the subject (FindSubject):
// one closed outline around their parts, the background around them a few large calm areas.
// `options.detail` sets how many areas. The lines are the smoothed
// boundaries between the regions and a frame around the picture, at the line width of the
// bundled pictures: every area is closed by construction. Centred on white like a line page.
// Throws ImportError (Empty) for a null image. Safe to call from a worker thread.
CleanedPage PhotoPage(const QImage& picture, const CleanOptions& options = {});

}  // namespace pinxel
