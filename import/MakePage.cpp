#include "import/MakePage.h"

#include "import/ImageKind.h"
#include "import/ImportError.h"
#include "import/PhotoPage.h"

namespace pinxel {

CleanedPage MakeColouringPage(const QImage& image, const CleanOptions& options) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    throw ImportError(ImportProblem::Empty, "Obrázek je prázdný.");
  switch (ClassifyImage(image)) {
    case ImageKind::Uniform:
      // The blank new-picture page is meant to be empty paper.
      if (!options.requireLines) return CleanLinePage(image, options);
      throw ImportError(ImportProblem::NoLines,
                        "Obrázek je skoro celý jedné barvy, nejsou na něm žádné čáry ani plochy k vybarvení.");
    case ImageKind::ColourPicture: return PhotoPage(image, options);
    case ImageKind::LineDrawing: break;
  }
  return CleanLinePage(image, options);
}

}  // namespace pinxel
