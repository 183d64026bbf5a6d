#include "tools/pinx/Commands.h"

#include <cstdio>

int RunInfo(const QStringList&) {
  std::fputs("pinx info: not built yet\n", stderr);
  return 1;
}
