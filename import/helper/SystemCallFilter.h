#pragma once

namespace pinxel {

// Confines the helper once it has started: from here on it cannot open a file for writing,
// change or remove files, start a program, open a socket or trace another process. A second
// line behind the sandbox, and the only one where bubblewrap is missing. False when the kernel
// or the library refuses the filter (the helper then runs on without it).
bool ConfineSystemCalls();

}  // namespace pinxel
