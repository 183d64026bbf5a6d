#pragma once
#include <QByteArray>
#include <QString>

namespace pinxel {

// What an SVG may hold before Qt's renderer is given it. Qt's renderer follows every
// reference it meets and has no bound on the work a file asks for, so the file is checked
// (and rewritten) here first.
struct SvgLimits {
  qint64 maxBytes = 20 * 1024 * 1024;     // the file, and a .svgz once inflated
  qint64 maxElements = 100'000;           // elements in the file
  qint64 maxDrawnElements = 200'000;      // elements once every <use> is expanded
  int maxDepth = 100;                     // nesting of elements, <use> references included
  int maxStopsPerGradient = 1'000;        // the renderer's work grows with the square of the stops
  qint64 maxEmbeddedPixels = 50'000'000;  // all embedded images together
};

// The SVG text of the file `bytes` (gzip-compressed or not) that Qt's renderer may be given:
// - an <image> keeps only an embedded raster image (a base64 `data:` URI of PNG, JPEG, GIF,
//   BMP or WebP whose header states its size); any other reference (a path, `file:`, a URL,
//   an embedded SVG) is dropped with its element, never followed;
// - a <use> keeps only a reference into the same file ("#id"), as does any other element
//   (a gradient taking another's stops); references to elsewhere are dropped;
// - a file past any of `limits` is refused: ImportError TooLarge for bytes and embedded
//   pixels, TooComplex for elements, nesting, stops and cycles of references; Damaged for a broken
//   .svgz or XML cut short, NotAnImage for other XML errors. `name` is the file's name for the
//   messages.
QByteArray GuardSvg(const QByteArray& bytes, const QString& name, const SvgLimits& limits = {});

}  // namespace pinxel
