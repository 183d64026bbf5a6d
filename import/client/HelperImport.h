#pragma once
#include "import/client/ImportHelper.h"

#include <QByteArray>
#include <QString>

namespace pinxel {

// The window's import of one image file through the helper: the helper makes the picture file
// (a cleaned page, `detail` 1..5), and it is taken only when it loads as a picture of this
// edition of the page size. Returns the picture file's bytes, ready for
// WritePictureFileIntoFolder; throws ImportError with a Czech message naming the file.
// `file` is the path as bytes (a name that is not UTF-8 opens too).
QByteArray MakePictureFileInHelper(const QByteArray& file, int detail = 3, HelperCancel* cancel = nullptr,
                                   const HelperLimits& limits = DefaultHelperLimits());

// The name shown for `file` and the picture's name made of it (the file's name without its
// ending); bytes that are not UTF-8 show as replacement characters.
QString DisplayNameOf(const QByteArray& file);
QString PictureNameOf(const QByteArray& file);

}  // namespace pinxel
