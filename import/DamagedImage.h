#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace pinxel {

// Checks a raster image file's own structure before it is decoded, since Qt's readers
// draw a half-downloaded file as half a picture without a word:
// - JPEG: its segments up to the end marker; more than `maxJpegScans` scans (a progressive
//   file of thousands of empty scans decodes for minutes) is refused as TooComplex;
// - PNG: every chunk's CRC, up to IEND; compressed text and colour profile (zTXt, iTXt,
//   iCCP) inflating to more than 1 MB together is refused as TooLarge;
// - GIF: its blocks up to the end of the first frame (the one read); no frame, or a first
//   frame of no pixels or no pixel data, is Empty;
// - BMP: uncompressed pixel data as long as the header says, run-length coded data up to
//   its end-of-bitmap record;
// - WebP: as long as its RIFF header says.
// `format` is the one Qt's reader found ("jpeg", "png", ...); others pass. Throws ImportError
// (Damaged, TooComplex, Empty, TooLarge) naming the file `name`.
void CheckImageStructure(QByteArrayView bytes, const QByteArray& format, const QString& name, int maxJpegScans = 100);

// True when no pixel of `image` (Format_RGB32 or Format_Grayscale8) is lighter than ink:
// all black, or a frame the decoder filled with black.
bool NothingButInk(const QImage& image);

}  // namespace pinxel
