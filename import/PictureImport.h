#pragma once
#include "import/CleanPage.h"
#include "import/writer/PictureWriter.h"

#include <QIODevice>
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

// Reads a PNG, JPEG, BMP, GIF, WebP or SVG (.svgz too) file, told by its signature, never by
// its name: anything else (a TIFF, XPM, ICO or MNG named .png) is refused as NotAnImage before
// a decoder sees it, and each is read by its own reader only. The pixel count comes from the
// file's header (a GIF's logical screen) and is checked before decoding; an image so narrow
// that nothing of it would show on the page is refused as Empty. A damaged
// or truncated file (its structure, see CheckImageStructure, or any warning of Qt's
// decoder) is refused as Damaged; an image of nothing but ink as NoLines. An SVG is first
// checked and rewritten by GuardSvg, the file closed, then drawn at up to 3200x2400,
// keeping its proportions. Transparent parts become white paper.
// Result Format_RGB32 or Format_Grayscale8.
QImage ReadPictureSource(const QString& path, qint64 maxPixels = MaxImportPixels);
// The same from a file opened for reading (the import helper's standard input); `name` is the
// file's name, for messages and for telling an SVG by its ending.
QImage ReadPictureSource(QIODevice& file, const QString& name, qint64 maxPixels = MaxImportPixels);

// The page made of an image file open for reading (`name` as in ReadPictureSource): what the
// import helper does for the window.
CleanedPage MakePageFromFile(QIODevice& file, const QString& name, const CleanOptions& options = {});

// The page made of an image already read; its problems (no lines, empty) are said naming `name`.
CleanedPage MakePageFromImage(const QImage& source, const QString& name, const CleanOptions& options = {});

// The whole import of the image file at `path`: the picture is named after the file.
// Returns the path of the picture file written.
QString ImportPictureFile(const QString& path, const QString& folder, const CleanOptions& options = {});

}  // namespace pinxel
