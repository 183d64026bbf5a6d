#pragma once
#include "import/CleanPage.h"

namespace pinxel {

// The one place where an outside image becomes a colouring page: the kind of image decides
// how (today every image is cleaned as a line drawing, see CleanLinePage). Throws
// ImportError like CleanLinePage.
CleanedPage MakeColouringPage(const QImage& image, const CleanOptions& options = {});

}  // namespace pinxel
