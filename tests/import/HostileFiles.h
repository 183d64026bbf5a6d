#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

namespace pinxel {

// Hostile and damaged image files for the import, made small where the fault shows at a
// small size (the benchmark-sized ones are made by the same functions with bigger numbers).

// `bytes` gzip-compressed, as an .svgz holds them.
QByteArray Gzip(const QByteArray& bytes);
// `image` as a file of `format` ("png", "jpg", ...).
QByteArray Encoded(const QImage& image, const char* format, int quality = -1);
// An .svgz that inflates to an SVG of a circle and `inflatedBytes` of spaces (made in
// pieces: a bomb of a gigabyte needs no gigabyte of memory).
QByteArray SvgzBomb(qint64 inflatedBytes);
// An SVG of a circle with `extra` inside its root element.
QByteArray SvgWith(const QByteArray& extra);
// A linear gradient of `stops` stops filling the page.
QByteArray SvgGradient(int stops);
// `levels` groups each drawing the one before `fanOut` times through <use>.
QByteArray SvgUseBomb(int levels, int fanOut);
// `count` embedded PNGs of `side`x`side` pixels.
QByteArray SvgWithEmbeddedPngs(int count, int side);
// A JPEG of `image` followed by `scans` more (empty) scans before its end marker.
QByteArray JpegWithScans(const QImage& image, int scans);
// A GIF of `width`x`height` whose only frame holds no pixel data.
QByteArray GifWithEmptyFrame(int width, int height);
// `image` as a GIF (Qt has no GIF writer).
QByteArray Gif(const QImage& image);
// `image` as a run-length coded BMP of 8 bits a pixel (black or white by the pixel's lightness).
QByteArray BmpRle8(const QImage& image);
// `png` with a zTXt chunk after its header that inflates to `inflatedBytes` of zeros.
QByteArray PngWithCompressedText(const QByteArray& png, qint64 inflatedBytes);
// A 16-bit-per-channel PNG of the test drawing at `size`.
QByteArray Png16(QSize size);

}  // namespace pinxel
