#pragma once
#include <QString>

namespace pinxel {

// The family's Czech words for a failed read or write, from the system's error number
// (errno), in place of the system's English text. A sentence ending with a full stop.
QString SystemErrorText(int error);

}  // namespace pinxel
