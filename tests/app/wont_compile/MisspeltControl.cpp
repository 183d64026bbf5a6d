// Must not compile: the window's design has no control "PB2" (its paint area is "PB1").
// The test design_name_checked compiles this file and expects the design's message.
#include "design/WindowDesign.h"

namespace pinxel {
QRect MisspeltPaintArea() { return DesignRect<"PB2">(); }
}  // namespace pinxel
