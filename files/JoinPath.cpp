/*
 * Joins a folder and a name with exactly one slash between them.
 */
#include "files/JoinPath.h"

namespace pinxel {

QString JoinPath(const QString& folder, const QString& name) {
  qsizetype end = folder.size();
  while (end > 0 && folder[end - 1] == QLatin1Char('/')) --end;
  qsizetype begin = 0;
  while (begin < name.size() && name[begin] == QLatin1Char('/')) ++begin;
  // "a//" and "/b" give "a/b"; an empty folder gives "/b".
  return folder.left(end) + QLatin1Char('/') + name.mid(begin);
}

}  // namespace pinxel
