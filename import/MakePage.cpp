#include "import/MakePage.h"

namespace pinxel {

CleanedPage MakeColouringPage(const QImage& image, const CleanOptions& options) {
  return CleanLinePage(image, options);
}

}  // namespace pinxel
