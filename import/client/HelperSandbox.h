#pragma once
#include <QString>

#include <string>
#include <vector>

namespace pinxel {

// The import helper runs under bubblewrap where it is installed and works (a container or a
// kernel without user namespaces may refuse it): no network, no home folder, no other
// process, nothing writable; only the system's libraries and fonts and the helper itself,
// read-only.

// Whether bwrap is there and a probe run under the same confinement succeeds (found out once).
bool SandboxWorks();

// The words that run `helper` (an absolute path) in the sandbox; the helper's own command
// line follows them.
std::vector<std::string> SandboxPrefix(const QString& helper);

}  // namespace pinxel
