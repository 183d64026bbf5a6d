#pragma once

namespace pinxel {

// Reads the system's font configuration (fontconfig: many small XML files, parsed) into the
// library the toolkit draws text with, as the toolkit would at its first text. Meant for a
// helper thread from the very start of the program, before the toolkit exists: the splash's
// lines are the first text drawn. Does nothing where the library is not loaded.
void LoadFontConfiguration();

}  // namespace pinxel
