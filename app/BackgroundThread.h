#pragma once

namespace pinxel {

// Lowers the calling thread's scheduling priority, for helper threads that prepare what the
// windows need later: where cores are few, the thread building the windows and the servers
// it waits on (the display, the session bus) get the processor first.
void RunBehindInteractiveThreads();

}  // namespace pinxel
