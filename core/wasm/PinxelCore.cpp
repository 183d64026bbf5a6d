// The C interface over the core, for the WebAssembly module (and the native reference tool).
#include "core/wasm/pinxel_core.h"

#include "core/ColouringRescale.h"
#include "core/FloodFill.h"
#include "core/Pencil.h"
#include "core/RandomColour.h"
#include "core/Resample.h"
#include "core/Shades.h"
#include "core/WhitePixel.h"

#include <cstdlib>
#include <new>

using namespace pinxel::core;

namespace {

// Turns caller memory into a view, or into an empty view when the pointer is null, a size is not
// positive, or the stride is shorter than a row or not a multiple of 4; callers pass that empty
// view on or test it and return 0.
PixelView Canvas(uint8_t* pixels, int32_t width, int32_t height, int32_t stride) {
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  // E.g. width 100 gives rowBytes 400: a stride of 0 becomes 400, while 396 or 402 is refused.
  const std::ptrdiff_t rowBytes = std::ptrdiff_t(width) * 4;
  if (stride == 0) stride = int32_t(rowBytes);
  if (stride < rowBytes || stride % 4 != 0) return {};
  return {pixels, width, height, stride, PixelFormat::Rgba};
}

ConstPixelView ConstCanvas(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride) {
  // The const_cast only lets this share Canvas's checks; AsConst turns the result back into a
  // read-only view.
  return AsConst(Canvas(const_cast<uint8_t*>(pixels), width, height, stride));
}

// A null out pointer means the caller does not want the rectangle.
void WriteRect(const Rect& rect, int32_t* out) {
  if (out == nullptr) return;
  out[0] = rect.x;
  out[1] = rect.y;
  out[2] = rect.width;
  out[3] = rect.height;
}

}  // namespace

extern "C" {

// Sizes of zero or less give null without calling malloc.
void* pinxel_alloc(int32_t bytes) { return bytes > 0 ? std::malloc(std::size_t(bytes)) : nullptr; }
void pinxel_free(void* pointer) { std::free(pointer); }

int32_t pinxel_fill_start(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t x, int32_t y,
                          uint32_t rgb) {
  // Masking drops the top byte so only 0xRRGGBB reaches the core.
  switch (ClassifyFillStart(ConstCanvas(pixels, width, height, stride), {x, y}, rgb & 0xffffffu)) {
    case FillStart::Outside: return PINXEL_FILL_OUTSIDE;
    case FillStart::Border: return PINXEL_FILL_BORDER;
    case FillStart::SameColour: return PINXEL_FILL_SAME_COLOUR;
    case FillStart::Fillable: return PINXEL_FILL_FILLABLE;
  }
  // Any value the switch does not list counts as Outside.
  return PINXEL_FILL_OUTSIDE;
}

int32_t pinxel_fill(uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t x, int32_t y, uint32_t rgb,
                    int32_t* rectOut) {
  // Running out of memory during the fill is caught, so no C++ exception crosses the C interface;
  // the caller sees 0 and an empty rectangle.
  try {
    const Rect changed = FloodFill(Canvas(pixels, width, height, stride), {x, y}, rgb & 0xffffffu);
    WriteRect(changed, rectOut);
    return changed.Empty() ? 0 : 1;
  } catch (const std::bad_alloc&) {
    WriteRect({}, rectOut);
    return 0;
  }
}

int32_t pinxel_pencil_width(void) { return PencilWidth; }

int32_t pinxel_pencil_segment(uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t fromX,
                              int32_t fromY, int32_t toX, int32_t toY, int32_t* rectOut) {
  const Rect changed = DrawPencilSegment(Canvas(pixels, width, height, stride), {fromX, fromY}, {toX, toY});
  WriteRect(changed, rectOut);
  return changed.Empty() ? 0 : 1;
}

int32_t pinxel_rescale_colouring(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourceStride,
                                 uint8_t* target, int32_t targetWidth, int32_t targetHeight, int32_t targetStride) {
  const ConstPixelView from = ConstCanvas(source, sourceWidth, sourceHeight, sourceStride);
  const PixelView to = Canvas(target, targetWidth, targetHeight, targetStride);
  // Bad sizes or strides return 0 here, before the resampler is reached.
  if (from.Empty() || to.Empty()) return 0;
  try {
    RescaleColouring(from, to);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int32_t pinxel_rescale_bilinear(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourceStride,
                                uint8_t* target, int32_t targetWidth, int32_t targetHeight, int32_t targetStride) {
  const ConstPixelView from = ConstCanvas(source, sourceWidth, sourceHeight, sourceStride);
  const PixelView to = Canvas(target, targetWidth, targetHeight, targetStride);
  if (from.Empty() || to.Empty()) return 0;
  try {
    ResampleBilinear(from, to);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

uint32_t pinxel_shade(uint32_t topRgb, int32_t row, int32_t height) {
  // Bits above 0xRRGGBB in topRgb are dropped before shading.
  return ShadeAtRow(topRgb & 0xffffffu, row, height);
}

// The caller allocates this many bytes, e.g. with pinxel_alloc, and seeds them before the first
// draw.
int32_t pinxel_random_state_size(void) { return int32_t(sizeof(ColourRandom)); }

void pinxel_random_seed(void* state, uint32_t seed) {
  // Placement new constructs the generator inside caller-owned memory; seeding again builds a
  // fresh state there.
  if (state != nullptr) new (state) ColourRandom(seed);
}

uint32_t pinxel_random_colour(void* state) {
  // A null state gives 0 rather than a colour.
  if (state == nullptr) return 0;
  return RandomColour(*static_cast<ColourRandom*>(state));
}

int32_t pinxel_lowest_white(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t* pointOut) {
  const Point found = FindLastWhitePixel(ConstCanvas(pixels, width, height, stride));
  if (pointOut != nullptr) {
    pointOut[0] = found.x;
    pointOut[1] = found.y;
  }
  // Only a found pixel has x >= 0, so the return value agrees with pointOut.
  return found.x >= 0 ? 1 : 0;
}

}  // extern "C"
