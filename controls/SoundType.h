#pragma once

namespace pinxel {

// What an image button reports to its owner's sound handler: the pointer entering it,
// a mouse button going down on it, and that button coming up again.
enum tSoundType { tMouseMove = 0, tMouseDown = 1, tMouseUp = 2 };

}  // namespace pinxel
