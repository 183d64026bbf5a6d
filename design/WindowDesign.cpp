#include "design/WindowDesign.h"

namespace pinxel {

int ControlIndex(QStringView name) {
  for (std::size_t i = 0; i < WindowControls.size(); ++i)
    if (name == QLatin1StringView(WindowControls[i].name)) return int(i);
  return -1;
}

}  // namespace pinxel
