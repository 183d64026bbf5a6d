#include "import/helper/Confinement.h"

#include "import/helper/FileAccess.h"
#include "import/helper/SystemCallFilter.h"

namespace pinxel {

bool ConfineHelper() {
  ConfineFileAccess();
  return ConfineSystemCalls();
}

}  // namespace pinxel
