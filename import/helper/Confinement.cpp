/*
 * Shuts the helper in and quiets standard error: ConfineHelper applies Landlock first, but only
 * the system-call filter's result decides what it returns.
 */
#include "import/helper/Confinement.h"

#include "import/client/Sanitizers.h"
#include "import/helper/FileAccess.h"
#include "import/helper/SystemCallFilter.h"

#include <fcntl.h>
#include <unistd.h>

namespace pinxel {

bool ConfineHelper() {
  ConfineFileAccess();
  return ConfineSystemCalls();
}

int QuietStandardError() {
  if (kAddressSanitized || kThreadSanitized) return STDERR_FILENO;
  const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  // The copy is placed at descriptor 3 or above, so it never takes standard input, output or
  // error; if any step fails, standard error is kept and the copy closed.
  const int copy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  int answer = STDERR_FILENO;
  if (quiet >= 0 && copy >= 0 && ::dup2(quiet, STDERR_FILENO) == STDERR_FILENO) answer = copy;
  if (quiet >= 0) ::close(quiet);
  if (answer == STDERR_FILENO && copy >= 0) ::close(copy);
  return answer;
}

}  // namespace pinxel
