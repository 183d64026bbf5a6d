#pragma once
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace pinxel {

// Size of the bundled pictures; an SVG without its own width and height is drawn at it.
constexpr int DefaultPictureWidth = 1600;
constexpr int DefaultPictureHeight = 1200;

// Reads a PNG, JPEG, BMP, GIF or WebP file as an import reads it (ReadPictureSource: a damaged,
// empty or too large one, or one of nothing but ink, is refused with ImportError), or renders an
// SVG or .svgz (at `svgSize` when valid, else at the width and height the SVG gives, else at
// 1600x1200, its view box fitted and centred on white). An SVG is first checked and rewritten
// as an import does (GuardSvg: references to other files dropped, its work bounded). Throws
// std::runtime_error naming the file when it cannot be read (ImportError, one of them, when the
// image is refused).
QImage LoadLineDrawing(const QString& path, QSize svgSize = {});
// The same from a file open for reading; `path` names it in messages and tells an SVG.
QImage LoadLineDrawing(QIODevice& file, const QString& path, QSize svgSize = {});

// Line art for colouring: every pixel darker than `threshold` (luminance 0..255) becomes the
// border black (0,0,0); every other pixel becomes white, or keeps its colour when
// `keepColours` is set (it is then never exactly black). Result Format_RGB32.
QImage MakeLineArt(const QImage& drawing, int threshold, bool keepColours);

}  // namespace pinxel
