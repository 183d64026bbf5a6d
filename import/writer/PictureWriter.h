#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

namespace pinxel {

// Making and placing picture files. Every function throws ImportError (import/writer/ImportError.h)
// with a Czech message for the family; on any error nothing is written.

// The bytes of a picture file (PictureKind `kind`, this edition) holding `page`.
QByteArray EncodePictureFile(const QImage& page, uint32_t kind = 0);

// Writes the picture file `pictureFile` (as made by EncodePictureFile) named `name`.pinx into
// `folder` (made if missing). When that name, or a colouring of that name, is there already
// (letter case ignored), the name gets " (2)", " (3)" ... The file appears whole or not at
// all, and an existing file is never replaced. Characters a file name cannot hold (and
// bytes of a file name that were not UTF-8) are dropped from `name`, which is shortened
// between characters. Failures of the system are said in Czech. Returns the path written.
QString WritePictureFileIntoFolder(const QByteArray& pictureFile, const QString& folder, const QString& name);

// Removes the temporary files (.pinxel-import-*.tmp) an import that was killed while
// writing left in `folder` (WritePictureFileIntoFolder does so first); a file a live
// writer still holds (locked) stays.
void RemoveImportLeftovers(const QString& folder);

// EncodePictureFile, then WritePictureFileIntoFolder.
QString WritePictureIntoFolder(const QImage& page, const QString& folder, const QString& name, uint32_t kind = 0);

}  // namespace pinxel
