#include "tools/pinx/Commands.h"

#include <cstdio>

int RunUnpack(const QStringList&) {
  std::fputs("pinx unpack: not built yet\n", stderr);
  return 1;
}
