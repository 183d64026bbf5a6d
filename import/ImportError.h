#pragma once
// The import's error lives beside the writer, which the window links without the decoders.
#include "import/writer/ImportError.h"

namespace pinxel {

// A page without lines to colour: the one message of every way that finds none.
inline ImportError NoLinesError() {
  return ImportError(ImportProblem::NoLines, "Na obrázku nejsou žádné čáry, které by šly vybarvovat.");
}

}  // namespace pinxel
