// Must not compile: the paint area "PB1" is made as a paint box, never as a picture button, and
// a control's type comes from its row alone. The test control_type_checked expects the
// compiler's refusal.
#include "app/window/ControlKinds.h"

namespace pinxel {
TImageButton* PaintAreaAsButton(ControlType<"PB1">* paintArea) { return paintArea; }
}  // namespace pinxel
