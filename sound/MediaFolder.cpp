/*
 * Finds folder entries by name or wildcard without regard to letter case. ListEntries does the one
 * directory listing, and FindEntry picks an exact spelling first, then any case-insensitive match,
 * from that listing.
 */
#include "sound/MediaFolder.h"

#include <QDir>

namespace pinxel {

namespace {

QStringList ListEntries(const QString& folder, const QString& pattern) {
  QDir dir(folder);
  if (!dir.exists()) return {};
  // Without QDir::CaseSensitive the name filter matches in any letter case, so a plain name such
  // as "Media" also finds "media".
  return dir.entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Unsorted);
}

}  // namespace

QString FindEntry(const QString& folder, const QString& name) {
  const QStringList matches = ListEntries(folder, name);
  // The exact spelling wins even when other spellings also exist.
  if (matches.contains(name)) return JoinPath(folder, name);
  for (const QString& entry : matches) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return JoinPath(folder, entry);
  }
  // With no match the plain join is returned, and that path may not exist.
  return JoinPath(folder, name);
}

QString MediaFolder(const QString& programFolder) { return FindEntry(programFolder, QStringLiteral("Media")); }

QStringList ListMatchingEntries(const QString& folder, const QString& pattern) { return ListEntries(folder, pattern); }

}  // namespace pinxel
