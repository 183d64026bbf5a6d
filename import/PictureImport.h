#pragma once
#include "import/CleanPage.h"

#include <QByteArray>

#include <QImage>
#include <QString>
#include <cstdint>

namespace pinxel {

// The way a family's own image becomes a picture in the Data folder:
//   ImportPictureFile(path, dataFolder)
// = ReadPictureSource -> CleanLinePage -> WritePictureIntoFolder.
// Every function throws ImportError (import/ImportError.h) with a Czech message for the
// family; on any error nothing is written. All are safe to run on a worker thread.

// Images with more pixels than this are refused before their pixels are decoded.
constexpr qint64 MaxImportPixels = 50'000'000;

// Reads a PNG, JPEG, BMP, GIF or WebP (whatever Qt's image readers know) or an SVG file.
// The pixel count comes from the file's header and is checked before decoding. An SVG is
// drawn at up to 3200x2400, keeping its proportions. Transparent parts become white paper.
// Result Format_RGB32 or Format_Grayscale8.
QImage ReadPictureSource(const QString& path, qint64 maxPixels = MaxImportPixels);

// The bytes of a picture file (PictureKind `kind`, this edition) holding `page`.
QByteArray EncodePictureFile(const QImage& page, uint32_t kind = 0);

// Writes the picture file `pictureFile` (as made by EncodePictureFile) named `name`.pinx into
// `folder` (made if missing), under the same rules as WritePictureIntoFolder.
QString WritePictureFileIntoFolder(const QByteArray& pictureFile, const QString& folder, const QString& name);

// Writes `page` as a picture file (PictureKind `kind`, this edition) named `name`.pinx into
// `folder` (made if missing). When that name, or a colouring of that name, is there already
// (letter case ignored), the name gets " (2)", " (3)" ... The file appears whole or not at
// all, and an existing file is never replaced. Characters a file name cannot hold are
// dropped from `name`. Returns the path written.
QString WritePictureIntoFolder(const QImage& page, const QString& folder, const QString& name, uint32_t kind = 0);

// The whole import of the image file at `path`: the picture is named after the file.
// Returns the path of the picture file written.
QString ImportPictureFile(const QString& path, const QString& folder, const CleanOptions& options = {});

}  // namespace pinxel
