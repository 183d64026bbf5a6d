/*
 * Implements pinx list. It checks that DIR is a folder and scans it as a picture library. Scan
 * errors go to stderr, then the pictures' file names go to stdout in the order the library holds
 * them.
 */
#include "pictures/PictureLibrary.h"
#include "tools/pinx/Commands.h"
#include "tools/pinx/PackOptions.h"

#include <QFileInfo>
#include <cstdio>

namespace pinxel {

namespace {
const char* const kUsage =
    "usage: pinx list DIR\n"
    "  The picture library of DIR in display order, one file name a line; entries that\n"
    "  cannot be read are reported on stderr.\n";
}

int RunList(const QStringList& args) {
  const CommandLine line = ParseCommandLine(args, {});
  if (!line.error.isEmpty()) return UsageError(kUsage, line.error);
  if (line.positional.size() != 1) return UsageError(kUsage);
  const QString& folder = line.positional[0];
  if (!QFileInfo(folder).isDir()) return CommandError(QStringLiteral("Folder \"%1\" does not exist.").arg(folder));
  const PictureLibrary library = ScanPictureLibrary(folder);
  for (const QString& error : library.errors) std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
  for (const QString& picture : library.pictures)
    std::printf("%s\n", QFileInfo(picture).fileName().toLocal8Bit().constData());
  // Unreadable entries make the exit code 1 even though every readable picture was listed.
  return library.errors.isEmpty() ? 0 : 1;
}

}  // namespace pinxel
