#include "app/BackgroundThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pinxel {

void RunBehindInteractiveThreads() {
  // On Linux a thread's nice value is its own; failing to set it changes nothing else.
  (void)setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
}

}  // namespace pinxel
