#include "tools/pinx/Commands.h"

#include <cstdio>

int RunScale(const QStringList&) {
  std::fputs("pinx scale: not built yet\n", stderr);
  return 1;
}
