#include "import/client/ImportHelper.h"

#include "import/client/HelperProtocol.h"
#include "import/client/HelperSandbox.h"
#include "import/client/Sanitizers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pinxel {

namespace {
// Sanitizers reserve terabytes of address space: an address-space limit would stop every
// helper built with them at its start.
constexpr bool kSanitized = kAddressSanitized || kThreadSanitized;

// A picture file is at most a BMP of the largest picture plus its header; more is not a picture.
constexpr qsizetype kMostOutput = qsizetype(8192) * 8192 * 3 + (1 << 20);
constexpr qsizetype kMostErrorText = 64 * 1024;
// Exit statuses above this come from the sandbox for a helper ended by signal (128 + N).
constexpr int kSignalStatus = 128;

QString Quoted(const QString& text) { return QStringLiteral("„%1“").arg(text); }

// A file descriptor closed on every way out.
class Descriptor {
public:
  explicit Descriptor(int fd = -1) : m_fd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int get() const { return m_fd; }
  void Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }
  void Release() { m_fd = -1; }

private:
  int m_fd;
};

// The helper and its process group, also before the child has made its session (then the
// group is not there yet, and the child alone is killed).
void KillHelper(pid_t child) {
  ::kill(-child, SIGKILL);
  ::kill(child, SIGKILL);
}

void SetLimit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit limit{soft, hard};
  ::setrlimit(resource, &limit);
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void StartChild(int input, int output, int errors, pid_t parent, const HelperLimits& limits,
                             char* const* argv, char* const* envp) {
  // A session of its own: no controlling terminal to push keystrokes into (TIOCSTI), and a
  // process group whose every member goes when the helper ends.
  if (::setsid() < 0) ::_exit(helper::ExitNotStarted);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(helper::ExitNotStarted);
  if (::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(errors, 2) < 0) ::_exit(helper::ExitNotStarted);
  // Nothing of the parent's (the Data folder, the display, sound) beyond the three.
  if (::syscall(SYS_close_range, 3U, ~0U, 0U) != 0)
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
  if (!kSanitized && limits.addressSpace > 0) SetLimit(RLIMIT_AS, limits.addressSpace, limits.addressSpace);
  // The soft limit sends SIGXCPU; the hard one, a little later, SIGKILL.
  SetLimit(RLIMIT_CPU, limits.cpuSeconds, limits.cpuSeconds + 2);
  SetLimit(RLIMIT_CORE, 0, 0);
  SetLimit(RLIMIT_FSIZE, limits.fileSize, limits.fileSize);
  // A few descriptors are all the decoders need; a taken-over helper cannot hoard more.
  // RLIMIT_NPROC is left alone: it counts every process and thread of the user, so no value
  // both lets the decoders' threads start and stops a new process; the helper's system-call
  // filter refuses any process instead (import/helper/SystemCallFilter.cpp).
  SetLimit(RLIMIT_NOFILE, limits.openFiles, limits.openFiles);
  ::execve(argv[0], argv, envp);
  ::_exit(helper::ExitNotStarted);
}

// Reads what is there now; false at the end of the stream (or an error).
bool ReadSome(int fd, QByteArray& into, qsizetype most) {
  char buffer[65536];
  const ssize_t count = ::read(fd, buffer, sizeof buffer);
  if (count < 0) return errno == EINTR || errno == EAGAIN;
  if (count == 0) return false;
  if (into.size() < most) into.append(buffer, std::min<qsizetype>(count, most - into.size()));
  return true;
}

// Reads what is left without waiting.
void Drain(int fd, QByteArray& into, qsizetype most) {
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    if (into.size() < most) into.append(buffer, std::min<qsizetype>(count, most - into.size()));
  }
}

// The bytes of the open file `fd` (read to its end, at most helper::MostInputBytes) in a file
// of memory no one can change any more, positioned at its start; -1 when that fails.
// `tooLarge` tells a file that grew past the limit while it was read.
int SealedCopy(int fd, bool& tooLarge) {
  Descriptor copy(::memfd_create("pinxel-import-input", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (copy.get() < 0) return -1;
  char buffer[65536];
  qint64 total = 0;
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return -1;
    if (count == 0) break;
    total += count;
    if (total > helper::MostInputBytes) {
      tooLarge = true;
      return -1;
    }
    for (ssize_t done = 0; done < count;) {
      const ssize_t written = ::write(copy.get(), buffer + done, size_t(count - done));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return -1;
      done += written;
    }
  }
  if (::fcntl(copy.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0 ||
      ::lseek(copy.get(), 0, SEEK_SET) != 0)
    return -1;
  const int result = copy.get();
  copy.Release();
  return result;
}

QStringList Lines(const QByteArray& text) {
  QStringList lines;
  for (const QString& line : QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts))
    if (!line.trimmed().isEmpty()) lines << line.trimmed();
  return lines;
}
}  // namespace

std::vector<std::string> HelperEnvironment(char* const* environment) {
  constexpr std::string_view kName = "GLIBC_TUNABLES=";
  constexpr std::string_view kHugePages = "glibc.malloc.hugetlb=1";
  std::vector<std::string> result;
  std::string tunables = std::string(kName) + std::string(kHugePages);
  for (char* const* entry = environment; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    if (!text.starts_with(kName)) {
      result.emplace_back(text);
    } else if (text.find("glibc.malloc.hugetlb=") != std::string_view::npos || text.size() == kName.size()) {
      tunables = text;  // the caller's own choice stands (an empty value included)
    } else {
      tunables = std::string(text) + ':' + std::string(kHugePages);
    }
  }
  result.push_back(tunables);
  return result;
}

HelperLimits DefaultHelperLimits() {
  HelperLimits limits;
  bool ok = false;
  const int timeout = qEnvironmentVariableIntValue("PINXEL_IMPORT_TIMEOUT_MS", &ok);
  if (ok && timeout > 0) limits.wallClock = std::chrono::milliseconds(timeout);
  if (qEnvironmentVariable("PINXEL_IMPORT_NO_SANDBOX") == QLatin1String("1")) limits.sandbox = false;
  return limits;
}

void HelperCancel::Cancel() {
  std::lock_guard lock(m_mutex);
  m_cancelled = true;
  if (m_group > 0) KillHelper(m_group);
}

bool HelperCancel::Cancelled() const {
  std::lock_guard lock(m_mutex);
  return m_cancelled;
}

bool HelperCancel::Attach(pid_t group) {
  std::lock_guard lock(m_mutex);
  m_group = group;
  return !m_cancelled;
}

void HelperCancel::Detach() {
  std::lock_guard lock(m_mutex);
  m_group = 0;
}

QString FindImportHelper() {
  const QString set = qEnvironmentVariable("PINXEL_IMPORT_HELPER");
  if (!set.isEmpty()) return set;
  const QString name = QString::fromLatin1(helper::ProgramName);
  const QDir programs(QCoreApplication::applicationDirPath());
  // Beside the program; installed, lib/pinxel/ beside bin/; in the build tree, the window's folder.
  for (const QString& candidate : {programs.filePath(name), programs.filePath(QStringLiteral("../lib/pinxel/") + name),
                                   programs.filePath(QStringLiteral("../../app/") + name)}) {
    const QFileInfo info(candidate);
    if (info.isFile() && info.isExecutable()) return info.canonicalFilePath();
  }
  return {};
}

QString HelperFailureMessage(HelperOutcome::Status status, const QString& name) {
  using Status = HelperOutcome::Status;
  switch (status) {
    case Status::OutOfMemory:
      return QStringLiteral("Obrázek %1 je příliš velký: na jeho přidání nestačí paměť.").arg(Quoted(name));
    case Status::TimedOut:
      return QStringLiteral("Obrázek %1 nejde přidat: jeho čtení trvalo příliš dlouho.").arg(Quoted(name));
    case Status::Missing:
      return QStringLiteral("Obrázek %1 nejde přidat: chybí pomocný program %2. Nainstalujte prosím Pinxel znovu.")
          .arg(Quoted(name), QString::fromLatin1(helper::ProgramName));
    case Status::Unreadable: return QStringLiteral("Soubor %1 nejde otevřít.").arg(Quoted(name));
    case Status::TooLarge: return QStringLiteral("Soubor %1 je příliš velký.").arg(Quoted(name));
    case Status::Cancelled: return QStringLiteral("Přidávání obrázku %1 bylo přerušeno.").arg(Quoted(name));
    case Status::Done:
    case Status::Refused:
    case Status::Crashed: break;
  }
  return QStringLiteral("Obrázek %1 nejde přidat: soubor je poškozený nebo to není obrázek.").arg(Quoted(name));
}

HelperOutcome RunImportHelper(const QString& helperPath, const QByteArray& file, const QString& name,
                              const QStringList& arguments, const HelperLimits& limits, HelperCancel* cancel) {
  using Status = HelperOutcome::Status;
  HelperOutcome outcome;
  const auto fail = [&](Status status) {
    outcome.status = status;
    outcome.message = HelperFailureMessage(status, name);
    return outcome;
  };
  const QFileInfo program(helperPath);
  if (helperPath.isEmpty() || !program.isFile() || !program.isExecutable()) return fail(Status::Missing);

  // Opened here, by its bytes, without waiting on a FIFO; only a regular file goes in.
  Descriptor original(::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat status {};
  if (original.get() < 0 || ::fstat(original.get(), &status) != 0 || !S_ISREG(status.st_mode))
    return fail(Status::Unreadable);
  if (status.st_size > helper::MostInputBytes) return fail(Status::TooLarge);
  // The helper gets a sealed copy of the bytes, never the family's own file: a taken-over helper
  // could change its permissions or (through /proc) reopen it.
  bool tooLarge = false;
  Descriptor input(SealedCopy(original.get(), tooLarge));
  original.Close();
  if (tooLarge) return fail(Status::TooLarge);
  if (input.get() < 0) return fail(Status::Unreadable);

  std::vector<std::string> words;
  if (limits.sandbox && SandboxWorks()) words = SandboxPrefix(program.absoluteFilePath());
  words.push_back(QFile::encodeName(program.absoluteFilePath()).toStdString());
  words.push_back("--name");
  words.push_back(name.toStdString());
  for (const QString& argument : arguments) words.push_back(argument.toStdString());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = HelperEnvironment(environ);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  int outPipe[2], errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return fail(Status::Missing);
  Descriptor outRead(outPipe[0]), outWrite(outPipe[1]);
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return fail(Status::Missing);
  Descriptor errRead(errPipe[0]), errWrite(errPipe[1]);

  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) return fail(Status::Missing);
  if (child == 0) StartChild(input.get(), outWrite.get(), errWrite.get(), parent, limits, argv.data(), envp.data());
  input.Close();
  outWrite.Close();
  errWrite.Close();
  const bool attached = !cancel || cancel->Attach(child);
  if (!attached) KillHelper(child);

  const auto deadline = std::chrono::steady_clock::now() + limits.wallClock;
  bool timedOut = false;
  QByteArray errors;
  pollfd streams[2] = {{outRead.get(), POLLIN, 0}, {errRead.get(), POLLIN, 0}};
  int open = 2;
  int wait = 0;
  for (;;) {
    int done = ::waitpid(child, &wait, WNOHANG);
    if (done == child) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      KillHelper(child);
      ::waitpid(child, &wait, 0);
      break;
    }
    // With both streams closed, the helper's end is looked for every few milliseconds.
    const int ready = ::poll(streams, 2, open > 0 ? int(std::min<qint64>(left.count(), 1000)) : 5);
    if (ready <= 0) continue;
    if (streams[0].revents && !ReadSome(streams[0].fd, outcome.output, kMostOutput + 1)) {
      streams[0].fd = -1;
      --open;
    }
    if (streams[1].revents && !ReadSome(streams[1].fd, errors, kMostErrorText)) {
      streams[1].fd = -1;
      --open;
    }
    // A helper writing more than any picture file is not making one.
    if (outcome.output.size() > kMostOutput) KillHelper(child);
  }
  // Whatever the helper left behind in its group goes with it.
  ::kill(-child, SIGKILL);
  if (cancel) cancel->Detach();
  // What was written before the end is still in the pipes.
  for (pollfd& stream : streams) {
    if (stream.fd < 0) continue;
    ::fcntl(stream.fd, F_SETFL, O_NONBLOCK);
    const bool isOutput = stream.fd == outRead.get();
    Drain(stream.fd, isOutput ? outcome.output : errors, isOutput ? kMostOutput + 1 : kMostErrorText);
  }

  if (WIFEXITED(wait)) {
    outcome.exitCode = WEXITSTATUS(wait);
    if (outcome.exitCode > kSignalStatus && outcome.exitCode < kSignalStatus + 65)
      outcome.signal = outcome.exitCode - kSignalStatus;
  } else if (WIFSIGNALED(wait)) {
    outcome.signal = WTERMSIG(wait);
  }
  if ((cancel && cancel->Cancelled()) || !attached) return fail(Status::Cancelled);
  if (timedOut || outcome.signal == SIGXCPU) return fail(Status::TimedOut);
  if (outcome.signal != 0) return fail(Status::Crashed);
  switch (outcome.exitCode) {
    case helper::ExitDone:
      if (outcome.output.isEmpty() || outcome.output.size() > kMostOutput) return fail(Status::Crashed);
      outcome.status = Status::Done;
      outcome.warnings = Lines(errors);
      return outcome;
    case helper::ExitOutOfMemory: return fail(Status::OutOfMemory);
    case helper::ExitNotStarted: return fail(Status::Missing);
    default: break;
  }
  const QString message = QString::fromUtf8(errors).trimmed();
  if ((outcome.exitCode == helper::ExitFailed || outcome.exitCode >= helper::ExitProblemBase) && !message.isEmpty()) {
    outcome.status = Status::Refused;
    outcome.message = message;
    return outcome;
  }
  return fail(Status::Crashed);
}

}  // namespace pinxel
