#include "pictures/PictureLibrary.h"

#include "pictures/PictureHeader.h"
#include "pictures/RegularFile.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace pinxel {

namespace {
constexpr uint8_t kOrdinaryPicture = 0, kOrdinaryPictureToo = 1, kNewPicturePage = 3;

QString InFolder(const QString& folder, const QString& name) {
  return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}
}  // namespace

namespace {
// The user's collation, ignoring case; made per use (costly, so once per sort), since the
// user's locale may change while the program runs.
QCollator NameCollator() {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

bool NameBefore(const QCollator& collator, const QString& a, const QString& b) {
  const int order = collator.compare(a, b);
  // Names that differ only in case keep a fixed order.
  return order != 0 ? order < 0 : a < b;
}
}  // namespace

bool PictureNameBefore(const QString& a, const QString& b) { return NameBefore(NameCollator(), a, b); }

qsizetype SortedPlace(const QStringList& pictures, const QString& picture) {
  qsizetype ordinary = pictures.size();
  if (!pictures.isEmpty()) {
    // Only the last entry can be the new-picture page; its header says.
    QFile file;
    QString reason;
    char bytes[PictureHeader::Size];
    if (OpenRegularFile(file, pictures.last(), reason) == OpenedFile::Regular &&
        file.read(bytes, PictureHeader::Size) == PictureHeader::Size &&
        uint8_t(PictureHeader::FromBytes(bytes).PictureKind & 0xff) == kNewPicturePage)
      --ordinary;
  }
  const QCollator collator = NameCollator();
  return std::upper_bound(pictures.begin(), pictures.begin() + ordinary, picture,
                          [&collator](const QString& a, const QString& b) { return NameBefore(collator, a, b); }) -
         pictures.begin();
}

PictureLibrary ScanPictureLibrary(const QString& dataFolder) {
  PictureLibrary library;
  QString newPicturePage;
  const QDir folder(dataFolder);
  const QStringList names =
      folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString& name : names) {
    if (!name.endsWith(QLatin1String(".pinx"), Qt::CaseInsensitive)) continue;
    const QString path = InFolder(dataFolder, name);
    QFile file;
    QString reason;
    const OpenedFile opened = OpenRegularFile(file, path, reason);
    // FIFOs, sockets and devices are not pictures: passed over without a word, and unopened.
    if (opened == OpenedFile::Special) continue;
    if (opened != OpenedFile::Regular) {
      library.errors << QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
      continue;
    }
    char bytes[PictureHeader::Size];
    const qint64 count = file.read(bytes, PictureHeader::Size);
    if (count < 0) {
      library.errors << QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString());
      continue;
    }
    // An incomplete header says nothing about the file.
    if (count < PictureHeader::Size) continue;
    const PictureHeader header = PictureHeader::FromBytes(bytes);
    const auto kind = uint8_t(header.PictureKind & 0xff);
    if (kind == kOrdinaryPicture || kind == kOrdinaryPictureToo) {
      if (header.Edition == uint32_t(EditionNumber)) library.pictures << path;
    } else if (kind == kNewPicturePage) {
      newPicturePage = path;
    }
  }

  const QCollator collator = NameCollator();
  std::sort(library.pictures.begin(), library.pictures.end(),
            [&collator](const QString& a, const QString& b) { return NameBefore(collator, a, b); });
  if (!newPicturePage.isEmpty()) library.pictures << newPicturePage;
  return library;
}

}  // namespace pinxel
