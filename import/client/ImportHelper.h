#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pinxel {

// The limits one run of the import helper gets. They are set in the child before the helper
// reads a byte, so no image, however hostile, takes more than this.
struct HelperLimits {
  quint64 addressSpace = quint64(1536) << 20;   // bytes of address space (a bigger image gets bad_alloc)
  quint64 cpuSeconds = 30;                      // processor time, then SIGXCPU
  quint64 fileSize = quint64(1) << 20;          // the helper writes no file; standard output is a pipe
  quint64 openFiles = 64;                       // file descriptors
  std::chrono::milliseconds wallClock{30'000};  // then the helper's process group is killed
  bool sandbox = true;                          // under bubblewrap where it works
};

// The limits in force: the defaults, with the wall-clock time-out taken from
// PINXEL_IMPORT_TIMEOUT_MS and the sandbox switched off by PINXEL_IMPORT_NO_SANDBOX=1 (for tests).
HelperLimits DefaultHelperLimits();

// The environment the helper runs with: `environment` (the caller's, NAME=VALUE entries up to a
// null) with the C library's allocator told to back its large blocks with huge pages
// (GLIBC_TUNABLES glibc.malloc.hugetlb=1, added to tunables already set; a hugetlb setting of
// the caller's own stands). A fresh process first touches every page it allocates, and an
// import of a 12-megapixel image touches some 30 000 pages of 4 KB: on a virtual machine each
// such fault can cost tens of microseconds, most of the import's time.
std::vector<std::string> HelperEnvironment(char* const* environment);

// Ends a running helper from another thread (the window closing), at once and for good:
// a helper started after Cancel() is killed as soon as it starts.
class HelperCancel {
public:
  void Cancel();
  bool Cancelled() const;

  // For RunImportHelper: the process group to kill. Returns false when already cancelled.
  bool Attach(pid_t group);
  void Detach();

private:
  mutable std::mutex m_mutex;
  pid_t m_group = 0;
  bool m_cancelled = false;
};

// What one run came to.
struct HelperOutcome {
  enum class Status {
    Done,         // `output` holds the picture file; `warnings` what the helper warned of
    Refused,      // the helper refused the image; `message` is its Czech message
    Crashed,      // ended by a signal or without a word
    OutOfMemory,  // reached the address-space limit
    TimedOut,     // the processor-time limit or the wall-clock time-out
    Missing,      // the helper program is not there or cannot be started
    Unreadable,   // the image file cannot be opened
    TooLarge,     // the image file is larger than any picture (helper::MostInputBytes)
    Cancelled,    // HelperCancel::Cancel() ended it
  };
  Status status = Status::Crashed;
  QByteArray output;
  QStringList warnings;
  QString message;  // Czech, naming the file; empty only when Done
  int exitCode = -1;
  int signal = 0;
};

// The helper program: PINXEL_IMPORT_HELPER when set, else pinxel-import beside the running
// program, in lib/pinxel/ beside its folder (installed), or in the build tree's program folder.
// Empty when there is none.
QString FindImportHelper();

// Runs `helper` with `arguments` on the image file `file` (its path as bytes, so a name that is
// not UTF-8 opens too; `name` is how messages call it). Blocks until the helper ends, is killed
// by the time-out or cancelled. Safe on any thread; `cancel` may be null.
HelperOutcome RunImportHelper(const QString& helper, const QByteArray& file, const QString& name,
                              const QStringList& arguments, const HelperLimits& limits = DefaultHelperLimits(),
                              HelperCancel* cancel = nullptr);

// The Czech message for an outcome that is not Done or Refused.
QString HelperFailureMessage(HelperOutcome::Status status, const QString& name);

}  // namespace pinxel
