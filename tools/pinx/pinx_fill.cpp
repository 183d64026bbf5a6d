#include "tools/pinx/Commands.h"

#include <cstdio>

int RunFill(const QStringList&) {
  std::fputs("pinx fill: not built yet\n", stderr);
  return 1;
}
