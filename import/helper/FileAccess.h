#pragma once

namespace pinxel {

// The newest Landlock ABI the kernel offers, or 0 without Landlock (an old kernel, or one
// built or booted without it).
int LandlockAbi();

// Where the kernel has Landlock: from here on this process (and every thread it starts) may
// open only the system's libraries, the toolkit's plugins, fonts, shared data (the face
// detector) and its own /proc entries, and only for reading; nothing anywhere for writing,
// no TCP (Landlock 4) and no signal to a process outside (Landlock 6). So the family's home
// folder is out of reach with or without bubblewrap. Must run before a thread is started.
// False when Landlock is missing or refused the rules (the helper runs on without them).
bool ConfineFileAccess();

}  // namespace pinxel
