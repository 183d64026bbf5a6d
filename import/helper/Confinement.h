#pragma once

namespace pinxel {

// Shuts the helper in, first thing after it starts and before any thread: Landlock where the
// kernel has it (import/helper/FileAccess.h), then the system-call allow-list
// (import/helper/SystemCallFilter.h). False when the allow-list could not be installed: the
// helper must not read the image then. Landlock missing is not a failure (an older kernel);
// the filter and, where it works, bubblewrap still hold.
bool ConfineHelper();

// What a library prints on standard error itself ("libpng error: …", a TIFF warning) must
// not read as the helper's answer: standard error becomes /dev/null, and the answer goes to
// the descriptor returned, a copy of the one standard error was. A sanitizer build keeps
// standard error for its reports (and returns it). Call before ConfineHelper.
int QuietStandardError();

}  // namespace pinxel
