#pragma once
// The colouring core's C interface: what the browser edition calls in the WebAssembly module
// (and what the native reference tool calls, so both run the same code).
//
// Pixels are RGBA bytes in the order of a canvas's ImageData (R, G, B, A per pixel), rows
// `stride` bytes apart (0 means width * 4). Every function writes alpha 255 where it writes a
// pixel. Colours are 0xRRGGBB. Rectangles are four int32 (x, y, width, height), points two
// (x, y), written to the caller's memory. Nothing here keeps state between calls.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Memory in the module for pixels, rectangles and random states; null when there is none.
void* pinxel_alloc(int32_t bytes);
void pinxel_free(void* pointer);

// What a fill at (x, y) would do: the window plays the colour's name for all but Outside and
// Border, and changes nothing for SameColour.
enum {
  PINXEL_FILL_OUTSIDE = 0,
  PINXEL_FILL_BORDER = 1,       // border black (0,0,0): refused
  PINXEL_FILL_SAME_COLOUR = 2,  // the pixel already has the colour
  PINXEL_FILL_FILLABLE = 3,
};
int32_t pinxel_fill_start(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t x, int32_t y,
                          uint32_t rgb);

// Paints every pixel 4-connected to (x, y) that is not border black with rgb. Returns 1 and
// writes the painted pixels' bounding rectangle to rectOut; 0 (nothing painted) when (x, y)
// lies outside or on border black.
int32_t pinxel_fill(uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t x, int32_t y, uint32_t rgb,
                    int32_t* rectOut);

// The pencil's pen width in pixels (the same at every window size).
int32_t pinxel_pencil_width(void);
// One pencil segment as the desktop draws it between two pointer positions: pure black, round
// ends, no antialiasing, cut at the edges. Returns 1 and writes the changed rectangle, 0 when
// nothing was drawn (a segment from a point to itself draws nothing).
int32_t pinxel_pencil_segment(uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t fromX,
                              int32_t fromY, int32_t toX, int32_t toY, int32_t* rectOut);

// A colouring shown at another size (a resize of the window, a colouring saved at another
// screen size): every border-black line stays pure black and closed, the colours around the
// lines are resampled. Returns 1, or 0 for sizes below 1x1 or when memory is short.
int32_t pinxel_rescale_colouring(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourceStride,
                                 uint8_t* target, int32_t targetWidth, int32_t targetHeight, int32_t targetStride);
// Plain bilinear resampling (pixel centres aligned, edges clamped). Returns as above.
int32_t pinxel_rescale_bilinear(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourceStride,
                                uint8_t* target, int32_t targetWidth, int32_t targetHeight, int32_t targetStride);

// The shade scale's colour at a row of a scale `height` rows high whose top colour is topRgb
// (its bottom is white).
uint32_t pinxel_shade(uint32_t topRgb, int32_t row, int32_t height);

// The random colour choice. The caller keeps the generator's state in module memory:
// pinxel_random_state_size() bytes, seeded by pinxel_random_seed; pinxel_random_colour draws
// the next colour (each channel 0..254, never white), the same sequence as the desktop's for
// the same seed.
int32_t pinxel_random_state_size(void);
void pinxel_random_seed(void* state, uint32_t seed);
uint32_t pinxel_random_colour(void* state);

// The keyboard fill's target: the leftmost pure-white pixel of the lowest row that holds one.
// Returns 1 and writes it to pointOut; 0 and (-1, -1) when there is no white pixel.
int32_t pinxel_lowest_white(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t* pointOut);

#ifdef __cplusplus
}
#endif
