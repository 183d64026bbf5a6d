#pragma once
#include "app/ProgramInfo.h"

#include <QString>

namespace pinxel {

// The version in its shortest decimal form with the user's decimal separator ("3,01").
QString ProgramVersionText();

}  // namespace pinxel
