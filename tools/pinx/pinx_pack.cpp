#include "tools/pinx/Commands.h"

#include <cstdio>

int RunPack(const QStringList&) {
  std::fputs("pinx pack: not built yet\n", stderr);
  return 1;
}
