#pragma once
#include <QImage>
#include <QString>

namespace pinxel {

// The path with the extension of its file-name part replaced by ".jpg" (appended when there is
// none); dots in folder names are not touched.
QString JpegFileName(const QString& path);

// Writes the bitmap as a baseline JFIF colour JPEG of quality 90 (libjpeg defaults otherwise)
// to JpegFileName(path), returning that name. The file appears only when it is complete; an
// existing file is replaced. Throws std::runtime_error with a message naming the file.
QString WriteJpeg(const QImage& bitmap, const QString& path);

// The encoder alone: the JPEG bytes of the bitmap. Throws when there is no picture.
QByteArray EncodeJpeg(const QImage& bitmap);

}  // namespace pinxel
