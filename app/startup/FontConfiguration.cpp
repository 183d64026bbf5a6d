#include "app/startup/FontConfiguration.h"

#include "app/BackgroundThread.h"

#include <dlfcn.h>

namespace pinxel {

void LoadFontConfiguration() {
  RunBehindInteractiveThreads();
  // The library comes with the toolkit's own; looked up rather than linked, so the program
  // needs nothing of it at build time. Initialising it twice is allowed (the second time
  // finds it done), from any thread.
  using Init = int (*)();
  if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) (void)init();
}

}  // namespace pinxel
