#pragma once

namespace pinxel {

// Shuts the helper in, first thing after it starts and before any thread: Landlock where the
// kernel has it (import/helper/FileAccess.h), then the system-call allow-list
// (import/helper/SystemCallFilter.h). False when the allow-list could not be installed: the
// helper must not read the image then. Landlock missing is not a failure (an older kernel);
// the filter and, where it works, bubblewrap still hold.
bool ConfineHelper();

}  // namespace pinxel
