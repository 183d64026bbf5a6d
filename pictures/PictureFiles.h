#pragma once
#include "pictures/PictureHeader.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <random>

class QIODevice;

namespace pinxel {

// Block size of the compressed stream inside picture files.
constexpr uint32_t PictureBlockSize = 4096;

// Reads 120 bytes at the device's position into `header` and checks them: "Wrong file type!"
// for a wrong signature or fewer than 120 bytes, then "Wrong file version!" for a version
// above 1. `header` keeps what was read (zeros past a short read) even when rejected.
void ReadPictureHeader(QIODevice& stream, PictureHeader& header);

// The picture's colouring-state file: the extension of the file-name part replaced by
// ".pinxv" (appended when the name has none). Dots in folder names are not extensions.
QString ColouringStateFileName(const QString& pictureFileName);

// Replaces `bitmap` (always Format_RGB32 afterwards) with the picture of `pictureFileName`,
// or of its colouring-state file when `preferColouringState` is set and that file exists.
// Only regular files are read: a FIFO, socket or device gives the file error at once.
// `header` receives the header read; `loadStream` holds the decompressed picture or the
// whole colouring-state file. Throws std::runtime_error with the message text on failure;
// `bitmap` is then unchanged.
void LoadPicture(QImage& bitmap, const QString& pictureFileName, bool preferColouringState, PictureHeader& header,
                 QByteArray& loadStream);

// The two halves of LoadPicture, over data already at hand (also used by the fuzz targets).
// A picture file from an open device at position 0:
void LoadPictureFile(QIODevice& file, QImage& bitmap, PictureHeader& header, QByteArray& loadStream);
// A colouring-state file whose bytes `loadStream` already holds:
void LoadColouringState(QImage& bitmap, PictureHeader& header, QByteArray& loadStream);
// A colouring-state file from an open device: reads no more of it than its BMP headers
// allow (the rest could not be part of the picture), then LoadColouringState.
void LoadColouringStateFile(QIODevice& file, QImage& bitmap, PictureHeader& header, QByteArray& loadStream);

// Writes a colouring-state file for `bitmap`: header, two random bytes (0..65534, drawn
// from `random`) in place of "BM", then the rest of a 24-bit BMP. The file is written
// beside the old one and renamed over it only when complete, so a failed write leaves the
// old file as it was. Throws std::runtime_error naming the file on failure.
void WriteColouringStateFile(const QString& fileName, const QImage& bitmap, std::mt19937& random);

}  // namespace pinxel
