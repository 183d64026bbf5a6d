#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace pinxel {

// The pictures that come with the program are offered to each user's Data folder once: a
// name never offered before is copied there, nothing there is ever overwritten, and a
// picture the parent deleted is not brought back. A small text file beside the settings
// remembers which names were offered, so a later version adds only its new pictures.

struct BundleOffer {
  QStringList copy;      // bundled names to copy into the Data folder
  QStringList remember;  // names to add to the record without copying (already there)
};

// Pure: what to do for the bundled picture names `bundle`, the names in the record
// `offered`, and the names already in the Data folder `present`.
BundleOffer PlanBundleOffer(const QStringList& bundle, const QStringList& offered, const QStringList& present);

// The folder of the bundled pictures, found relative to the program file: the installed
// share folder, else the build tree's packed pictures; "" when neither exists.
// PINXEL_BUNDLED_PICTURES, when set, names it instead (empty: no bundle).
QString BundledPicturesFolder();

// The record of offered names: one name a line; '#' starts a comment line. No file gives no
// names; a file that cannot be read gives nothing.
std::optional<QStringList> ReadOfferedRecord(const QString& recordFile);

// Offers the pictures of `bundleFolder` to `dataFolder`, remembering them in `recordFile`.
// Each copy is written to a temporary file and renamed into place, never over an existing
// name. A missing or unreadable bundle folder is no error. Returns the problems met, in
// Czech, for one report (empty on success); a name not copied is offered again next time.
QStringList OfferBundledPictures(const QString& bundleFolder, const QString& dataFolder, const QString& recordFile);

}  // namespace pinxel
