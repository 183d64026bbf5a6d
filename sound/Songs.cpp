/*
 * Picks the next song from the *.mid entries of the Media folder, which is listed again on each
 * call. It takes the entry after the current song, wrapping round, or a random entry when the
 * current song is not in the listing. ChangedVolume keeps a volume step within 0..255.
 */
#include "sound/Songs.h"

#include "sound/MediaFolder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace pinxel {

QString ChooseSong(const QString& current, const QString& programFolder, std::mt19937& random) {
  const QString folder = MediaFolder(programFolder);
  const QStringList songs = ListMatchingEntries(folder, QStringLiteral("*.mid"));
  const int count = static_cast<int>(songs.size());
  if (count == 0) {
    const QString text =
        QStringLiteral("Ve složce \"%1\" není žádná skladba (*.mid).").arg(QDir::toNativeSeparators(folder));
    throw std::runtime_error(text.toStdString());
  }
  const QString currentName = current.isEmpty() ? QString() : QFileInfo(current).fileName();
  // Compared by file name alone and exactly, so a song renamed or removed gives -1 and a random
  // pick.
  const int found = currentName.isEmpty() ? -1 : static_cast<int>(songs.indexOf(currentName));
  int index = 0;
  if (found < 0) {
    // The last entry of the listing is never drawn here.
    index = count >= 2 ? std::uniform_int_distribution<int>(0, count - 2)(random) : 0;
  } else {
    // With 3 songs, found 2 wraps to 0 and found 0 moves to 1.
    index = found < count - 1 ? found + 1 : 0;
  }
  return JoinPath(folder, songs[index]);
}

int ChangedVolume(int level, int step) { return std::clamp(level + step, 0, 255); }

}  // namespace pinxel
