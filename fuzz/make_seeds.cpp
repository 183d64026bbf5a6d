// Writes the crafted picture files of the tests (every size field a header can set, pushed
// too far) as seeds for the fuzz targets, each behind the mode byte its target reads:
//   fuzz_seeds TARGET FOLDER
#include "tests/pictures/CraftedPictures.h"

#include "pictures/PictureHeader.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace pinxel {

namespace {
constexpr qsizetype kMaxSeed = 16384;  // the longest input run.sh lets the fuzzers make
}

}  // namespace pinxel

using namespace pinxel;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds fuzz_load_picture|fuzz_block_stream FOLDER\n");
    return 2;
  }
  const bool blockStream = std::strcmp(argv[1], "fuzz_block_stream") == 0;
  const QString folder = QString::fromLocal8Bit(argv[2]);
  int index = 0;
  for (const auto& crafted : pinxel::test::CraftedPictures(8)) {
    ++index;
    QByteArray file = crafted.bytes + QByteArray(qsizetype(std::min<qint64>(crafted.zeroTail, kMaxSeed)), '\0');
    QByteArray seed;
    if (blockStream) {
      if (crafted.colouringState) continue;
      seed = QByteArray(1, '\0') + file.mid(PictureHeader::Size);  // block size 4096, direct sink
    } else {
      seed = QByteArray(1, crafted.colouringState ? '\1' : '\0') + file;  // picture or colouring-state file
    }
    QFile out(QStringLiteral("%1/seed-crafted-%2").arg(folder).arg(index));
    if (!out.open(QIODevice::WriteOnly) || out.write(seed.left(kMaxSeed)) != seed.left(kMaxSeed).size()) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
      return 1;
    }
  }
  return 0;
}
