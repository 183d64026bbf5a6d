#include "import/MakePage.h"

#include "import/ImageKind.h"
#include "import/ImportError.h"
#include "import/PhotoPage.h"

namespace pinxel {

CleanedPage MakeColouringPage(const QImage& image, const CleanOptions& options) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    throw ImportError(ImportProblem::Empty, "Obrázek je prázdný.");
  // An almost uniform image goes the line drawing's way too: on a small copy, the faint
  // 1-pixel lines of a large scan look uniform as well, and the cleaning finds them, or
  // refuses a page without lines (or makes the blank new-picture page).
  if (ClassifyImage(image) == ImageKind::ColourPicture) return PhotoPage(image, options);
  return CleanLinePage(image, options);
}

}  // namespace pinxel
