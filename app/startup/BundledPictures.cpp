#include "app/startup/BundledPictures.h"

#include "app/settings/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>

#include <memory>
#include <vector>

#include <unistd.h>

namespace pinxel {

BundleOffer PlanBundleOffer(const QStringList& bundle, const QStringList& offered, const QStringList& present) {
  const QSet<QString> known(offered.begin(), offered.end());
  const QSet<QString> there(present.begin(), present.end());
  BundleOffer offer;
  for (const QString& name : bundle) {
    if (known.contains(name) || offer.copy.contains(name) || offer.remember.contains(name)) continue;
    (there.contains(name) ? offer.remember : offer.copy) << name;
  }
  return offer;
}

QString BundledPicturesFolder() {
  if (qEnvironmentVariableIsSet("PINXEL_BUNDLED_PICTURES")) return qEnvironmentVariable("PINXEL_BUNDLED_PICTURES");
  // Installed: <prefix>/lib/pinxel/pinxel and <prefix>/share/pinxel/pictures.
  // Build tree: build/app/pinxel and build/art/pictures.
  for (const char* relative : {"../../share/pinxel/pictures", "../art/pictures"}) {
    const QString folder = QDir::cleanPath(ProgramFolder() + QLatin1String(relative));
    if (QFileInfo(folder).isDir()) return folder;
  }
  return {};
}

std::optional<QStringList> ReadOfferedRecord(const QString& recordFile) {
  QFile file(recordFile);
  if (!file.exists()) return QStringList();
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QStringList names;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QString name = QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line);
    if (!name.isEmpty() && !name.startsWith(QLatin1Char('#'))) names << name;
  }
  return names;
}

namespace {
// A copy written beside its target under a temporary name, not yet in place. The temporary
// name does not end in ".pinx", so a library scan never lists it; it is removed unless placed.
struct PendingCopy {
  QString name;
  std::unique_ptr<QTemporaryFile> temp;
};

// Writes `source` into a temporary file in `dataFolder`. "" on success.
QString WriteTemporaryCopy(const QString& source, const QString& dataFolder, PendingCopy& copy) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return in.errorString();
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) return in.errorString();
  copy.temp = std::make_unique<QTemporaryFile>(JoinPath(dataFolder, QStringLiteral(".pinxel-copy-XXXXXX")));
  if (!copy.temp->open()) return copy.temp->errorString();
  if (copy.temp->write(bytes) != bytes.size() || !copy.temp->flush()) return copy.temp->errorString();
  return {};
}

// Renames the copy to its name, never over an existing file. "" on success.
QString PlaceCopy(PendingCopy& copy, const QString& dataFolder) {
  const QString target = JoinPath(dataFolder, copy.name);
  if (!copy.temp->rename(target)) {
    // Someone put a file of that name there meanwhile: it stays as it is.
    if (QFileInfo::exists(target)) return {};
    return copy.temp->errorString();
  }
  copy.temp->setAutoRemove(false);
  return {};
}

bool WriteRecord(const QString& recordFile, QStringList names) {
  names.sort();
  QSaveFile file(recordFile);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray text =
      "# Pictures that came with Pinxel and were already offered to the Data folder.\n"
      "# Delete a line to have that picture copied again at the next start.\n";
  for (const QString& name : names) text += name.toUtf8() + '\n';
  file.write(text);
  return file.commit();
}
}  // namespace

QStringList OfferBundledPictures(const QString& bundleFolder, const QString& dataFolder, const QString& recordFile) {
  if (bundleFolder.isEmpty()) return {};
  QStringList bundle = QDir(bundleFolder).entryList({QStringLiteral("*.pinx")}, QDir::Files | QDir::Readable);
  if (bundle.isEmpty()) return {};
  bundle.sort();
  const std::optional<QStringList> record = ReadOfferedRecord(recordFile);
  // Without the record, a picture the parent deleted could come back: offer nothing.
  if (!record) return {QStringLiteral("Nelze přečíst soubor %1.").arg(QDir::toNativeSeparators(recordFile))};
  QStringList offered = *record;
  // The usual start: everything was offered before, so the Data folder need not be listed.
  if (PlanBundleOffer(bundle, offered, {}).copy.isEmpty()) return {};

  const QStringList present =
      QDir(dataFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  const BundleOffer offer = PlanBundleOffer(bundle, offered, present);
  QStringList problems;
  const auto report = [&](const QString& name, const QString& error) {
    // One line says it: the rest would fail the same way, and are offered again next time.
    problems << QStringLiteral("Obrázky dodané s programem se nepodařilo zkopírovat do složky %1 (%2: %3).")
                    .arg(QDir::toNativeSeparators(dataFolder), name, error);
  };
  // Every copy is written whole, all reach the disk together (one sync, not one a file),
  // and only then do they get their names: a crash leaves whole pictures or none.
  std::vector<PendingCopy> copies;
  for (const QString& name : offer.copy) {
    PendingCopy copy{name, nullptr};
    const QString error = WriteTemporaryCopy(JoinPath(bundleFolder, name), dataFolder, copy);
    if (!error.isEmpty()) {
      report(name, error);
      break;
    }
    copies.push_back(std::move(copy));
  }
  if (!copies.empty()) ::syncfs(copies.front().temp->handle());
  offered << offer.remember;
  for (PendingCopy& copy : copies) {
    const QString error = PlaceCopy(copy, dataFolder);
    if (!error.isEmpty()) {
      if (problems.isEmpty()) report(copy.name, error);
      continue;
    }
    offered << copy.name;
  }
  if (!WriteRecord(recordFile, offered))
    problems << QStringLiteral("Nelze zapsat soubor %1.").arg(QDir::toNativeSeparators(recordFile));
  return problems;
}

}  // namespace pinxel
