#pragma once

namespace pinxel {

// Confines the helper once it has started: from here on it may make only the system calls
// the decoders (Qt's image plugins, Qt SVG, libpng, libjpeg, libwebp), OpenCV's thread pool
// and the page maker need (the list, and why each is there, is in SystemCallFilter.cpp).
// Every other call fails with ENOSYS, so a library probing a newer call falls back as on an
// older kernel; a call only a taken-over helper makes (another process' memory or
// descriptors, io_uring, a signal to another process, a keystroke into a terminal) ends the
// helper at once. A second line behind the sandbox, and with Landlock the only one where
// bubblewrap is missing. Must run before a thread is started. False when the kernel or the
// library refuses the filter.
bool ConfineSystemCalls();

}  // namespace pinxel
