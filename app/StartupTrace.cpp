#include "app/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace pinxel {

namespace {
// Read once, before main's first stamp; the stamps of other threads come later.
const bool TraceOn = std::getenv("PINXEL_STARTUP_TRACE") != nullptr;
}  // namespace

void StartupStamp(const char* what) {
  if (!TraceOn) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const long long us = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  // One call per line: lines of several threads do not mix.
  std::fprintf(stderr, "startup_stamp_us=%lld %s\n", us, what);
}

}  // namespace pinxel
