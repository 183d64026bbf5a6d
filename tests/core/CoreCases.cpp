/*
 * Builds the shared pictures and the table of cases for the colouring core's C interface, and runs
 * one case natively on a copy of its input's RGBA bytes. CoreInputs loads the bundled drawing and
 * draws the others, and CoreCaseTable names each case's op, input and arguments. RunCoreCase finds
 * the input by name with FindInput, calls the matching pinxel_ function and collects its return
 * values, any out rectangle and, where the pixels change, the resulting pixels. ToRgba and ToImage
 * convert between a QImage and tightly packed RGBA rows.
 */
#include "tests/core/CoreCases.h"

#include "core/wasm/pinxel_core.h"
#include "pictures/PictureFiles.h"

#include <QByteArray>
#include <QPainter>
#include <stdexcept>

namespace pinxel::test {

namespace {

CoreInput FromImage(std::string name, const QImage& image) {
  return {std::move(name), image.width(), image.height(), ToRgba(image)};
}

// Pencil rings and lines a fill must respect, one of them cut by the edge, and a diagonal
// line one pixel wide (closed for a 4-connected fill).
QImage Rings() {
  QImage image(320, 240, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 4));
  painter.drawEllipse(QPoint(80, 80), 50, 40);
  painter.drawEllipse(QPoint(300, 200), 40, 60);
  painter.setPen(QPen(Qt::black, 1));
  // A 1-pixel diagonal touches its neighbours only at corners, so a 4-connected fill must not
  // cross it.
  painter.drawLine(160, 0, 319, 159);
  // Its colour is 0xc8285a (200, 40, 90), the colour the rings-start-same case asks for.
  painter.fillRect(0, 180, 100, 60, QColor(200, 40, 90));
  painter.end();
  // The bottom row is made black over the red rectangle, so (0, 239) lies on a line and (5, 239)
  // sits on a border.
  for (int x = 0; x < 320; ++x) image.setPixel(x, 239, qRgb(0, 0, 0));
  return image;
}

QImage Filled(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

}  // namespace

// Each scan line is copied on its own into a buffer with rows exactly width * 4 apart; the 1x9
// column, for example, gives 36 bytes.
std::vector<uint8_t> ToRgba(const QImage& image) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  std::vector<uint8_t> bytes(std::size_t(rgba.width()) * rgba.height() * 4);
  for (int y = 0; y < rgba.height(); ++y)
    std::copy_n(rgba.constScanLine(y), rgba.width() * 4, bytes.begin() + std::ptrdiff_t(y) * rgba.width() * 4);
  return bytes;
}

// Expects input.rgba to hold at least width * height * 4 bytes.
QImage ToImage(const CoreInput& input) {
  QImage rgba(input.width, input.height, QImage::Format_RGBA8888);
  for (int y = 0; y < input.height; ++y)
    std::copy_n(input.rgba.begin() + std::ptrdiff_t(y) * input.width * 4, input.width * 4, rgba.scanLine(y));
  return rgba.convertToFormat(QImage::Format_RGB32);
}

std::vector<CoreInput> CoreInputs(const QString& bundledPicture) {
  QImage drawing;
  PictureHeader header;
  QByteArray stream;
  LoadPicture(drawing, bundledPicture, false, header, stream);
  // Without the bundled picture the drawing cases cannot run, so the whole table is refused rather
  // than run on an empty image.
  if (drawing.isNull()) throw std::runtime_error("no bundled picture");
  return {
      FromImage("drawing", drawing),
      FromImage("rings", Rings()),
      FromImage("black", Filled(40, 30, qRgb(0, 0, 0))),
      FromImage("column", Filled(1, 9, qRgb(10, 200, 30))),
  };
}

std::vector<CoreCase> CoreCaseTable() {
  return {
      {"drawing-fill-background", "fill", "drawing", {20, 20, 0x2a9d8f}},
      {"drawing-fill-middle", "fill", "drawing", {800, 600, 0xe76f51}},
      {"drawing-fill-outside", "fill", "drawing", {1600, 10, 0xe76f51}},
      {"rings-fill-inside", "fill", "rings", {80, 80, 0xff0000}},
      {"rings-fill-cut-ring", "fill", "rings", {300, 200, 0x00ff00}},
      {"rings-fill-over-colour", "fill", "rings", {10, 200, 0x123456}},
      {"rings-fill-on-line", "fill", "rings", {0, 239, 0x123456}},
      {"rings-start-outside", "fill_start", "rings", {-1, 5, 0x123456}},
      {"rings-start-border", "fill_start", "rings", {5, 239, 0x123456}},
      {"rings-start-same", "fill_start", "rings", {10, 200, 0xc8285a}},
      {"rings-start-fillable", "fill_start", "rings", {10, 10, 0x123456}},
      {"rings-pencil", "pencil", "rings", {10, 10, 60, 130, 60, 130, 60, 130, 318, 5, 400, -20, 150, 120}},
      {"drawing-colouring-1920", "rescale_colouring", "drawing", {1920, 1080}},
      {"drawing-colouring-640", "rescale_colouring", "drawing", {640, 480}},
      {"drawing-colouring-tiny", "rescale_colouring", "drawing", {37, 23}},
      {"rings-colouring-grow", "rescale_colouring", "rings", {1000, 700}},
      {"rings-colouring-1x1", "rescale_colouring", "rings", {1, 1}},
      {"column-colouring", "rescale_colouring", "column", {5, 5}},
      {"drawing-bilinear-1920", "rescale_bilinear", "drawing", {1920, 1080}},
      {"drawing-bilinear-748", "rescale_bilinear", "drawing", {748, 554}},
      {"column-bilinear", "rescale_bilinear", "column", {3, 20}},
      {"drawing-lowest-white", "lowest_white", "drawing", {}},
      {"rings-lowest-white", "lowest_white", "rings", {}},
      {"black-lowest-white", "lowest_white", "black", {}},
      {"shade-top", "shade", "", {0xff0000, 0, 300}},
      {"shade-middle", "shade", "", {0x3366cc, 150, 300}},
      {"shade-bottom", "shade", "", {0x3366cc, 299, 300}},
      {"shade-short-scale", "shade", "", {0x80ff00, 3, 7}},
      {"random", "random", "", {12345, 40}},
  };
}

// Returns null for a name matching no input, which is what the shade and random cases rely on with
// their empty input name.
const CoreInput* FindInput(const std::vector<CoreInput>& inputs, const std::string& name) {
  for (const CoreInput& input : inputs)
    if (input.name == name) return &input;
  return nullptr;
}

CoreResult RunCoreCase(const CoreCase& c, const std::vector<CoreInput>& inputs) {
  CoreResult result;
  const CoreInput* input = FindInput(inputs, c.input);
  // The case works on a copy, so every case starts from the same unchanged input; with no input
  // the size is 0 by 0 and the buffer is empty.
  std::vector<uint8_t> pixels = input ? input->rgba : std::vector<uint8_t>();
  const int width = input ? input->width : 0, height = input ? input->height : 0;
  // at() throws std::out_of_range when a case has too few arguments; each argument is narrowed to
  // 32 bits.
  const auto arg = [&](std::size_t i) { return int32_t(c.args.at(i)); };
  // Receives the changed rectangle as x, y, w, h, or just x, y for lowest_white.
  int32_t out[4] = {0, 0, 0, 0};
  auto& values = result.values;
  if (c.op == "fill") {
    values.push_back(pinxel_fill(pixels.data(), width, height, 0, arg(0), arg(1), uint32_t(arg(2)), out));
    values.insert(values.end(), out, out + 4);
  } else if (c.op == "fill_start") {
    values.push_back(pinxel_fill_start(pixels.data(), width, height, 0, arg(0), arg(1), uint32_t(arg(2))));
  } else if (c.op == "pencil") {
    // Consecutive points share an end, so 14 arguments, which are 7 points, give the 6 segments i
    // = 0, 2, …, 10, each adding its result and then its rectangle.
    for (std::size_t i = 0; i + 3 < c.args.size(); i += 2) {
      values.push_back(
          pinxel_pencil_segment(pixels.data(), width, height, 0, arg(i), arg(i + 1), arg(i + 2), arg(i + 3), out));
      values.insert(values.end(), out, out + 4);
    }
  } else if (c.op == "rescale_colouring" || c.op == "rescale_bilinear") {
    const int32_t targetWidth = arg(0), targetHeight = arg(1);
    // The output goes into a separate target buffer, and the case returns early so that the
    // reported size and pixels are the target's rather than the input's.
    std::vector<uint8_t> target(std::size_t(targetWidth) * targetHeight * 4);
    // Both rescalers share one signature, so a single function pointer serves either op.
    const auto rescale = c.op == "rescale_colouring" ? pinxel_rescale_colouring : pinxel_rescale_bilinear;
    values.push_back(rescale(pixels.data(), width, height, 0, target.data(), targetWidth, targetHeight, 0));
    result.width = targetWidth;
    result.height = targetHeight;
    result.rgba = std::move(target);
    return result;
  } else if (c.op == "lowest_white") {
    values.push_back(pinxel_lowest_white(pixels.data(), width, height, 0, out));
    values.insert(values.end(), out, out + 2);
  } else if (c.op == "shade") {
    values.push_back(pinxel_shade(uint32_t(arg(0)), arg(1), arg(2)));
  } else if (c.op == "random") {
    // The core says how large its state is; seeding fills it, and each colour drawn afterwards
    // advances it.
    std::vector<uint8_t> state(static_cast<std::size_t>(pinxel_random_state_size()));
    pinxel_random_seed(state.data(), uint32_t(c.args.at(0)));
    for (int i = 0; i < arg(1); ++i) values.push_back(pinxel_random_colour(state.data()));
  } else {
    throw std::invalid_argument("unknown case " + c.op);
  }
  // Only fill and pencil change the input's pixels in place, so only these ops report the pixels;
  // the other ops leave rgba empty.
  if (input && (c.op == "fill" || c.op == "pencil")) {
    result.width = width;
    result.height = height;
    result.rgba = std::move(pixels);
  }
  return result;
}

}  // namespace pinxel::test
