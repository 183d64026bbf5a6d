#pragma once
// One table of cases for the colouring core's C interface, run natively here and by the
// WebAssembly module under node (core-cases.mjs), which must give the same bytes.
#include <QImage>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace pinxel::test {

// A picture the cases start from, as RGBA bytes (a canvas's order), rows width * 4 apart.
struct CoreInput {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// What a case does (the names of core-cases.mjs):
//   fill          args x, y, rgb           values: result, rect x, y, w, h      pixels
//   fill_start    args x, y, rgb           values: result
//   pencil        args x0, y0, x1, y1, ... values: per segment result, rect     pixels
//   rescale_colouring / rescale_bilinear   args width, height   values: result  pixels
//   lowest_white                           values: result, x, y
//   shade         args top, row, height    values: colour
//   random        args seed, count         values: the colours
struct CoreCase {
  std::string name;
  std::string op;
  std::string input;  // a CoreInput's name, empty for none
  std::vector<int64_t> args;
};

struct CoreResult {
  std::vector<int64_t> values;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // the pixels after the case (empty for none)
};

// The inputs: drawn here, and one bundled line drawing (from `bundledPicture`).
std::vector<CoreInput> CoreInputs(const QString& bundledPicture);
std::vector<CoreCase> CoreCaseTable();
// Runs a case through the C interface on a copy of its input.
CoreResult RunCoreCase(const CoreCase& c, const std::vector<CoreInput>& inputs);
const CoreInput* FindInput(const std::vector<CoreInput>& inputs, const std::string& name);

QImage ToImage(const CoreInput& input);
std::vector<uint8_t> ToRgba(const QImage& image);

}  // namespace pinxel::test
