#pragma once
#include <Qt>

namespace pinxel {

// What a key press in the main window asks for. Only Shift, Ctrl and Alt count as
// modifiers; the keypad and meta flags are ignored.
enum class KeyCommand {
  None,
  NextPicture,      // right arrow
  PreviousPicture,  // left arrow
  VolumeUp,         // up arrow
  VolumeDown,       // down arrow
  OpenSettings,     // Ctrl (+ Shift / Alt) with F1 or P
  KeyboardFill,     // any other key without modifiers, while the keyboard fill mode is on
};

KeyCommand DispatchKey(int key, Qt::KeyboardModifiers modifiers, bool keyboardFillMode);

}  // namespace pinxel
