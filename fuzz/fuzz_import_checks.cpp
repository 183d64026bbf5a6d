// The checks an outside image meets before any decoder sees it: the raster formats'
// structure walk and the SVG guard (which inflates, parses and rewrites).
#include "import/DamagedImage.h"
#include "import/ImportError.h"
#include "import/SvgGuard.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pinxel;
  const QByteArrayView bytes(data, qsizetype(size));
  for (const char* format : {"jpeg", "png", "gif", "bmp", "webp"}) {
    try {
      CheckImageStructure(bytes, format, QStringLiteral("f"));
    } catch (const ImportError&) {
    }
  }
  try {
    GuardSvg(bytes.toByteArray(), QStringLiteral("f.svg"));
  } catch (const ImportError&) {
  }
  return 0;
}
