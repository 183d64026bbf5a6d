#pragma once

namespace pinxel {

// The message when there is no picture to print or export.
inline constexpr const char* NoPictureMessage = "Není zobrazen žádný obrázek.";

}  // namespace pinxel
