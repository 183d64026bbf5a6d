/*
 * Runs a callback in a forked child, which sends its result string up a pipe. The parent reads
 * until the child closes the pipe or the guard time runs out, and kills the child on timeout. It
 * then reaps the child with wait4 to get its peak memory.
 */
#include "tests/support/ChildProcess.h"

#include <exception>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace pinxel {

namespace test {
ChildResult RunInChild(const std::function<std::string()>& work, int guardSeconds) {
  ChildResult result;
  int pipeEnds[2];
  // Without a pipe or a fork, the default result is returned, with finished false.
  if (pipe(pipeEnds) != 0) return result;
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return result;
  }
  if (pid == 0) {
    close(pipeEnds[0]);
    std::string text;
    try {
      text = work();
    } catch (const std::exception& error) {
      text = std::string("exception: ") + error.what();
    }
    for (size_t done = 0; done < text.size();) {
      const ssize_t count = write(pipeEnds[1], text.data() + done, text.size() - done);
      if (count <= 0) break;
      done += size_t(count);
    }
    // _exit skips the exit handlers and stdio flushing inherited from the parent.
    _exit(0);
  }
  close(pipeEnds[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds);
  bool ended = false;
  while (!ended) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd poller{pipeEnds[0], POLLIN, 0};
    // A timed-out or interrupted poll loops back to recheck the deadline.
    if (poll(&poller, 1, int(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
    if (count > 0)
      result.output.append(buffer, size_t(count));
    else
      ended = true;  // the child closed its end: it has exited
  }
  close(pipeEnds[0]);
  if (!ended) kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  // Finished requires end of output plus a normal exit with status 0.
  result.finished = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.peakKiB = usage.ru_maxrss;
  return result;
}
}  // namespace test

}  // namespace pinxel
