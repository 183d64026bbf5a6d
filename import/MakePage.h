#pragma once
#include "import/CleanPage.h"

namespace pinxel {

// The one place where an outside image becomes a colouring page: the kind of image decides
// how (see ClassifyImage). A line drawing is cleaned (CleanLinePage), a photo or colour
// picture becomes areas (PhotoPage), an almost uniform image goes the line drawing's way
// (refused as NoLines unless its faint lines close areas). A pale shaded image whose cleaning
// turned shading into black masses becomes areas after all. Throws ImportError like
// CleanLinePage.
CleanedPage MakeColouringPage(const QImage& image, const CleanOptions& options = {});

}  // namespace pinxel
