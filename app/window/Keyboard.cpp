/*
 * Maps a key and its Shift, Ctrl and Alt state to a command: bare arrows move between pictures and
 * change the volume, and Ctrl with F1 or P opens the settings.
 */
#include "app/window/Keyboard.h"

namespace pinxel {

KeyCommand DispatchKey(int key, Qt::KeyboardModifiers modifiers, bool keyboardFillMode) {
  const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (held == Qt::NoModifier) {
    switch (key) {
      case Qt::Key_Right: return KeyCommand::NextPicture;
      case Qt::Key_Left: return KeyCommand::PreviousPicture;
      case Qt::Key_Up: return KeyCommand::VolumeUp;
      case Qt::Key_Down: return KeyCommand::VolumeDown;
      // Any other bare key fills only while keyboard fill mode is on.
      default: return keyboardFillMode ? KeyCommand::KeyboardFill : KeyCommand::None;
    }
  }
  if ((held & Qt::ControlModifier) && (key == Qt::Key_F1 || key == Qt::Key_P)) return KeyCommand::OpenSettings;
  return KeyCommand::None;
}

}  // namespace pinxel
