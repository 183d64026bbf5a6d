/*
 * Table-drives DispatchKey, which maps a key, its modifiers and whether fill mode is on to one
 * command, or to None.
 */
#include "app/window/Keyboard.h"

#include <gtest/gtest.h>

namespace pinxel {

TEST(Keyboard, DispatchTable) {
  using K = KeyCommand;
  const auto None = Qt::NoModifier, Shift = Qt::ShiftModifier, Ctrl = Qt::ControlModifier, Alt = Qt::AltModifier;
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    bool fillMode;
    KeyCommand expected;
  };
  // Plain arrows page and change the volume in either mode, but an added Shift or Ctrl cancels
  // them. Ctrl+P and Ctrl+Alt+F1 open the settings with or without Shift. P, F1, Space and Escape
  // fill only in fill mode, and Shift+P and plain Alt+F1 do nothing.
  const Case cases[] = {
      {Qt::Key_Right, None, false, K::NextPicture},
      {Qt::Key_Left, None, true, K::PreviousPicture},
      {Qt::Key_Up, None, false, K::VolumeUp},
      {Qt::Key_Down, None, true, K::VolumeDown},
      {Qt::Key_Right, Shift, false, K::None},
      {Qt::Key_Right, Ctrl, true, K::None},
      {Qt::Key_P, Ctrl, false, K::OpenSettings},
      {Qt::Key_P, Ctrl | Shift, false, K::OpenSettings},
      {Qt::Key_F1, Ctrl | Alt, true, K::OpenSettings},
      {Qt::Key_F1, Ctrl | Shift | Alt, false, K::OpenSettings},
      {Qt::Key_P, Shift, true, K::None},
      {Qt::Key_F1, Alt, true, K::None},
      {Qt::Key_P, None, true, K::KeyboardFill},
      {Qt::Key_P, None, false, K::None},
      {Qt::Key_F1, None, true, K::KeyboardFill},
      {Qt::Key_F1, None, false, K::None},
      {Qt::Key_A, None, false, K::None},
      {Qt::Key_Space, None, true, K::KeyboardFill},
      {Qt::Key_Return, None, false, K::None},
      {Qt::Key_Escape, None, true, K::KeyboardFill},
      {Qt::Key_5, None, false, K::None},
      {Qt::Key_A, Shift, true, K::None},
      {Qt::Key_Shift, Shift, true, K::None},
      // The keypad flag is not a modifier: the arrows of the number pad page as well.
      {Qt::Key_Right, Qt::KeypadModifier, false, K::NextPicture},
      {Qt::Key_7, Qt::KeypadModifier, true, K::KeyboardFill},
  };
  // The key is printed in hex and the modifiers as an integer, so a failing row can be matched to
  // the table.
  for (const Case& c : cases)
    EXPECT_EQ(DispatchKey(c.key, c.mods, c.fillMode), c.expected)
        << "key " << std::hex << c.key << " mods " << c.mods.toInt() << " fill " << c.fillMode;
}

}  // namespace pinxel
