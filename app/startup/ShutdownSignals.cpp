#include "app/startup/ShutdownSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace pinxel {

namespace {
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Read by the signal handler: only a descriptor and a flag, nothing that could be half changed.
volatile std::sig_atomic_t g_writeEnd = -1;
volatile std::sig_atomic_t g_pending = 0;

// Read by the exit handler, on the thread that called exit(). Constructed before the handler is
// registered, so exit() runs the handler before it destroys this.
std::function<void()> g_saveAtExit;
bool g_saveAtExitArmed = false;

void OnSignal(int signal) {
  const int savedErrno = errno;
  if (g_pending) {
    // The loop has not taken the first one: it does not answer, so this one ends the program.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  g_pending = 1;
  const char byte = char(signal);
  if (g_writeEnd >= 0) (void)!::write(g_writeEnd, &byte, 1);
  errno = savedErrno;
}

void OnExit() {
  if (std::exchange(g_saveAtExitArmed, false) && g_saveAtExit) g_saveAtExit();
}
}  // namespace

ShutdownSignals::ShutdownSignals(std::function<void()> close, std::function<void()> saveAtExit, QObject* parent)
    : QObject(parent), m_close(std::move(close)) {
  static bool exitHandlerSet = false;
  if (!std::exchange(exitHandlerSet, true)) std::atexit(OnExit);
  g_saveAtExit = std::move(saveAtExit);
  g_saveAtExitArmed = true;

  if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { Received(); });
  g_pending = 0;
  g_writeEnd = m_pipe[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

ShutdownSignals::~ShutdownSignals() {
  g_saveAtExitArmed = false;
  g_saveAtExit = nullptr;
  if (m_pipe[1] < 0) return;
  for (const int signal : kSignals) std::signal(signal, SIG_DFL);
  g_writeEnd = -1;
  m_notifier.reset();
  ::close(m_pipe[0]);
  ::close(m_pipe[1]);
}

void ShutdownSignals::Received() {
  char bytes[16];
  while (::read(m_pipe[0], bytes, sizeof bytes) > 0) {
  }
  g_pending = 0;
  if (m_close) m_close();
}

}  // namespace pinxel
