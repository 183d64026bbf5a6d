/*
 * Finds a control's table row from a name given as text; unknown names give nothing.
 */
#include "design/WindowDesign.h"

namespace pinxel {

std::optional<std::size_t> ControlIndex(QStringView name) {
  for (std::size_t i = 0; i < WindowControls.size(); ++i)
    if (name == QLatin1StringView(WindowControls[i].name)) return i;
  return std::nullopt;
}

}  // namespace pinxel
