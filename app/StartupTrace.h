#pragma once

namespace pinxel {

// Stamps of the start-up's steps, for finding where the time goes. Off unless the
// environment variable PINXEL_STARTUP_TRACE is set; then each stamp prints one line to
// stderr, "startup_stamp_us=<microseconds since the epoch> <what>", from any thread. The
// start-up benchmark's timeline script turns them into a time line from exec on.
// Costs one load of a flag when off.
void StartupStamp(const char* what);

}  // namespace pinxel
