#pragma once

namespace pinxel {

// The wait cursor over every window of the program for as long as it lives.
class WaitCursor {
public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace pinxel
