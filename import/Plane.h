#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pinxel {

// One byte a pixel, row after row: a darkness map (0 paper .. 255 black) or a mask (0/1).
struct Plane {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> data;

  Plane() = default;
  Plane(int w, int h, uint8_t value = 0) : width(w), height(h), data(size_t(w) * size_t(h), value) {}
  uint8_t* row(int y) { return data.data() + size_t(y) * width; }
  const uint8_t* row(int y) const { return data.data() + size_t(y) * width; }
  uint8_t& at(int x, int y) { return data[size_t(y) * width + x]; }
  uint8_t at(int x, int y) const { return data[size_t(y) * width + x]; }
};

}  // namespace pinxel
