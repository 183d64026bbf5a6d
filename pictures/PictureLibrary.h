#pragma once
#include <QString>
#include <QStringList>

namespace pinxel {

// The pictures a child can page through, in display order, and one text for every entry
// that could not be read (the scan carries on without it).
struct PictureLibrary {
  QStringList pictures;
  QStringList errors;
};

// Lists the picture files (names ending in ".pinx", any letter case) of `dataFolder`:
// ordinary pictures (kind 0 or 1 in the header's low byte) of this edition sorted by name
// in the user's collation, then the new-picture page (kind 3; the last one listed wins).
// Entries shorter than a header are skipped, and so are FIFOs, sockets and devices (never
// opened). A missing folder gives an empty library.
PictureLibrary ScanPictureLibrary(const QString& dataFolder);

// Whether picture file `a` comes before `b` in that order of names.
bool PictureNameBefore(const QString& a, const QString& b);

// Where an ordinary picture `picture` takes its place among `pictures` listed as
// ScanPictureLibrary lists them (the new-picture page, if there is one, stays last).
qsizetype SortedPlace(const QStringList& pictures, const QString& picture);

}  // namespace pinxel
