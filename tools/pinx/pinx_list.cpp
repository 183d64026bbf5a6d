#include "tools/pinx/Commands.h"

#include <cstdio>

int RunList(const QStringList&) {
  std::fputs("pinx list: not built yet\n", stderr);
  return 1;
}
