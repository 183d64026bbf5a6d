#include "import/helper/SystemCallFilter.h"

#include "import/client/Sanitizers.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <memory>
#include <sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <unistd.h>

// The allow-list, found by tracing the helper (strace -f) over PNG, JPEG, BMP, GIF, WebP, SVG
// and SVGZ files with text, photos (OpenCV's thread pool and face detector) and pinx pack's
// work, and kept to what runs after the filter is in place (loading the program and its
// libraries comes before):
//
// - memory: brk, mmap, munmap, mremap, mprotect (a plugin loaded later maps its code),
//   madvise (the allocator hands memory back);
// - reading: read, pread64, readv, lseek, close, fstat, newfstatat, statx, fstatfs, statfs,
//   access, faccessat, faccessat2, getdents64, readlink, readlinkat, fadvise64 (fontconfig's
//   cache), open and openat only with flags that do not write (what may be opened at all is
//   Landlock's and bubblewrap's part; openat2, whose flags the filter cannot read, fails with
//   ENOSYS), fcntl for a descriptor's own flags and duplicates,
//   dup, dup3, getcwd;
// - the answer: write, writev (standard output and error, pipes from the caller: nothing can
//   be opened for writing);
// - threads (OpenCV's pool, Qt's own): clone only with CLONE_THREAD, never a new process;
//   clone3 fails with ENOSYS, whose flags lie behind a pointer the filter cannot read, so
//   the C library falls back to clone; futex, set_robust_list, set_tid_address, rseq,
//   sched_yield, sched_getaffinity, gettid, exit, exit_group, prctl only to name a thread
//   or read its name, prlimit64 and getrlimit only to read its own limits (the stack size);
// - signals to itself only: rt_sigaction, rt_sigprocmask, rt_sigreturn, sigaltstack,
//   restart_syscall, kill and tgkill only of its own process (abort, a thread's raise);
// - time and chance: clock_gettime, clock_getres, gettimeofday, nanosleep, clock_nanosleep,
//   getrandom (Qt's hash seed);
// - who it is: getpid, getppid, getuid, geteuid, getgid, getegid, uname, sysinfo;
// - Qt's event loop, made when an SVG needs fonts: eventfd2, pipe2, poll, ppoll;
// - ioctl only TCGETS (isatty) and FIONREAD (bytes waiting in a pipe).
//
// Refused with an error the libraries understand (they fall back or fail cleanly): opening
// for writing and every call that changes a file or its permissions (EACCES), sockets (no
// network; the C library's name-service lookup falls back to files), a new process (fork,
// vfork, clone without CLONE_THREAD, execve), a new session or group, memfd_create (memory
// outside the address-space limit), and everything unlisted (ENOSYS).
//
// Ending the helper at once (SIGSYS): what no decoder does and only a taken-over helper
// tries: another process' memory or descriptors (ptrace, process_vm_*, pidfd_*, kcmp),
// io_uring, bpf, keys, userfaultfd, perf events, namespaces and mounts, modules, personality,
// a signal to any other process, a keystroke pushed into a terminal (TIOCSTI, TIOCLINUX), a
// descriptor's signals sent elsewhere (F_SETOWN).

namespace pinxel {

namespace {
// LeakSanitizer stops the world by tracing the process' threads from a clone of it, and the
// sanitizers call what they need at any time: a sanitized helper keeps the refusals and the
// fatal list but lets the rest through.
constexpr bool kSanitized = kAddressSanitized || kThreadSanitized;

constexpr scmp_datum_t kWritingFlags = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;
constexpr scmp_datum_t kLow32 = 0xffffffffULL;  // ioctl and fcntl read their command as an int

struct FilterRelease {
  void operator()(void* filter) const { seccomp_release(filter); }
};

class Rules {
public:
  Rules(scmp_filter_ctx filter, uint32_t fallback) : m_filter(filter), m_fallback(fallback) {}

  void Add(uint32_t action, int call, std::initializer_list<scmp_arg_cmp> conditions = {}) {
    // A call this machine does not have (libseccomp's negative numbers) needs no rule; one
    // that would do what the default does cannot have one.
    if (call < 0 || action == m_fallback) return;
    if (seccomp_rule_add_array(m_filter, action, call, unsigned(conditions.size()), std::data(conditions)) != 0)
      m_ok = false;
  }
  void Add(uint32_t action, std::initializer_list<int> calls) {
    for (const int call : calls) Add(action, call);
  }
  bool Ok() const { return m_ok; }

private:
  scmp_filter_ctx m_filter;
  uint32_t m_fallback;
  bool m_ok = true;
};

scmp_arg_cmp Equal(unsigned index, scmp_datum_t value) { return {index, SCMP_CMP_EQ, value, 0}; }
scmp_arg_cmp NotEqual(unsigned index, scmp_datum_t value) { return {index, SCMP_CMP_NE, value, 0}; }
scmp_arg_cmp Masked(unsigned index, scmp_datum_t mask, scmp_datum_t value) {
  return {index, SCMP_CMP_MASKED_EQ, mask, value};
}

void AllowReading(Rules& rules) {
  rules.Add(SCMP_ACT_ALLOW, {SCMP_SYS(read),     SCMP_SYS(pread64),    SCMP_SYS(readv),      SCMP_SYS(lseek),
                             SCMP_SYS(close),    SCMP_SYS(fstat),      SCMP_SYS(newfstatat), SCMP_SYS(stat),
                             SCMP_SYS(lstat),    SCMP_SYS(statx),      SCMP_SYS(fstatfs),    SCMP_SYS(statfs),
                             SCMP_SYS(access),   SCMP_SYS(faccessat),  SCMP_SYS(faccessat2), SCMP_SYS(getdents64),
                             SCMP_SYS(readlink), SCMP_SYS(readlinkat), SCMP_SYS(fadvise64),  SCMP_SYS(dup),
                             SCMP_SYS(dup3),     SCMP_SYS(getcwd),     SCMP_SYS(write),      SCMP_SYS(writev)});
  for (const auto& [call, flags] : {std::pair{SCMP_SYS(open), 1U}, std::pair{SCMP_SYS(openat), 2U}}) {
    rules.Add(SCMP_ACT_ALLOW, call, {Masked(flags, kWritingFlags, 0)});
    for (const scmp_datum_t flag : {scmp_datum_t(O_WRONLY), scmp_datum_t(O_RDWR), scmp_datum_t(O_CREAT),
                                    scmp_datum_t(O_TRUNC), scmp_datum_t(O_APPEND)})
      rules.Add(SCMP_ACT_ERRNO(EACCES), call, {Masked(flags, flag, flag)});
  }
  for (const scmp_datum_t command : {F_GETFD, F_SETFD, F_GETFL, F_SETFL, F_DUPFD, F_DUPFD_CLOEXEC})
    rules.Add(SCMP_ACT_ALLOW, SCMP_SYS(fcntl), {Masked(1, kLow32, command)});
  for (const scmp_datum_t command : {F_SETOWN, F_SETOWN_EX, F_SETSIG, F_SETLEASE, F_NOTIFY})
    rules.Add(SCMP_ACT_KILL_PROCESS, SCMP_SYS(fcntl), {Masked(1, kLow32, command)});
  // Its flags lie behind a pointer too; the C library falls back to openat. Said outright, so
  // a sanitized helper (which lets unlisted calls through) cannot open for writing by it either.
  rules.Add(SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(openat2));
  rules.Add(SCMP_ACT_ERRNO(EACCES),
            {SCMP_SYS(creat),     SCMP_SYS(truncate),  SCMP_SYS(ftruncate), SCMP_SYS(rename),    SCMP_SYS(renameat),
             SCMP_SYS(renameat2), SCMP_SYS(unlink),    SCMP_SYS(unlinkat),  SCMP_SYS(mkdir),     SCMP_SYS(mkdirat),
             SCMP_SYS(rmdir),     SCMP_SYS(link),      SCMP_SYS(linkat),    SCMP_SYS(symlink),   SCMP_SYS(symlinkat),
             SCMP_SYS(chmod),     SCMP_SYS(fchmod),    SCMP_SYS(fchmodat),  SCMP_SYS(chown),     SCMP_SYS(fchown),
             SCMP_SYS(lchown),    SCMP_SYS(fchownat),  SCMP_SYS(mknod),     SCMP_SYS(mknodat),   SCMP_SYS(utimensat),
             SCMP_SYS(setxattr),  SCMP_SYS(fsetxattr), SCMP_SYS(lsetxattr), SCMP_SYS(fallocate), SCMP_SYS(flock)});
  rules.Add(SCMP_ACT_ERRNO(EACCES), {SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect), SCMP_SYS(bind),
                                     SCMP_SYS(listen), SCMP_SYS(accept), SCMP_SYS(accept4)});
}

void AllowThreadsAndMemory(Rules& rules, pid_t self) {
  rules.Add(SCMP_ACT_ALLOW, {SCMP_SYS(brk),
                             SCMP_SYS(mmap),
                             SCMP_SYS(munmap),
                             SCMP_SYS(mremap),
                             SCMP_SYS(mprotect),
                             SCMP_SYS(madvise),
                             SCMP_SYS(futex),
                             SCMP_SYS(set_robust_list),
                             SCMP_SYS(set_tid_address),
                             SCMP_SYS(rseq),
                             SCMP_SYS(sched_yield),
                             SCMP_SYS(sched_getaffinity),
                             SCMP_SYS(gettid),
                             SCMP_SYS(exit),
                             SCMP_SYS(exit_group),
                             SCMP_SYS(rt_sigaction),
                             SCMP_SYS(rt_sigprocmask),
                             SCMP_SYS(rt_sigreturn),
                             SCMP_SYS(sigaltstack),
                             SCMP_SYS(restart_syscall),
                             SCMP_SYS(clock_gettime),
                             SCMP_SYS(clock_getres),
                             SCMP_SYS(gettimeofday),
                             SCMP_SYS(nanosleep),
                             SCMP_SYS(clock_nanosleep),
                             SCMP_SYS(getrandom),
                             SCMP_SYS(getpid),
                             SCMP_SYS(getppid),
                             SCMP_SYS(getuid),
                             SCMP_SYS(geteuid),
                             SCMP_SYS(getgid),
                             SCMP_SYS(getegid),
                             SCMP_SYS(uname),
                             SCMP_SYS(sysinfo),
                             SCMP_SYS(eventfd2),
                             SCMP_SYS(pipe2),
                             SCMP_SYS(poll),
                             SCMP_SYS(ppoll),
                             SCMP_SYS(getrlimit)});
  // A thread shares everything with the helper; a process would not (fork is clone without it).
  rules.Add(SCMP_ACT_ALLOW, SCMP_SYS(clone), {Masked(0, CLONE_THREAD, CLONE_THREAD)});
  if (kSanitized)  // LeakSanitizer's tracer shares the memory but is no thread
    rules.Add(SCMP_ACT_ALLOW, SCMP_SYS(clone), {Masked(0, CLONE_THREAD | CLONE_VM, CLONE_VM)});
  rules.Add(SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), {Masked(0, CLONE_THREAD | CLONE_VM, 0)});
  rules.Add(SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3));
  rules.Add(SCMP_ACT_ERRNO(EPERM), {SCMP_SYS(fork), SCMP_SYS(vfork), SCMP_SYS(execve), SCMP_SYS(execveat),
                                    SCMP_SYS(setsid), SCMP_SYS(setpgid), SCMP_SYS(memfd_create), SCMP_SYS(tkill)});
  for (const scmp_datum_t option : {PR_SET_NAME, PR_GET_NAME})
    rules.Add(SCMP_ACT_ALLOW, SCMP_SYS(prctl), {Equal(0, option)});
  rules.Add(SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), {Equal(0, 0), Equal(2, 0)});
  rules.Add(SCMP_ACT_ALLOW, SCMP_SYS(kill), {Equal(0, scmp_datum_t(self))});
  rules.Add(SCMP_ACT_KILL_PROCESS, SCMP_SYS(kill), {NotEqual(0, scmp_datum_t(self))});
  rules.Add(SCMP_ACT_ALLOW, SCMP_SYS(tgkill), {Equal(0, scmp_datum_t(self))});
  rules.Add(SCMP_ACT_KILL_PROCESS, SCMP_SYS(tgkill), {NotEqual(0, scmp_datum_t(self))});
  for (const scmp_datum_t request : {scmp_datum_t(TCGETS), scmp_datum_t(FIONREAD)})
    rules.Add(SCMP_ACT_ALLOW, SCMP_SYS(ioctl), {Masked(1, kLow32, request)});
  for (const scmp_datum_t request : {scmp_datum_t(TIOCSTI), scmp_datum_t(TIOCLINUX)})
    rules.Add(SCMP_ACT_KILL_PROCESS, SCMP_SYS(ioctl), {Masked(1, kLow32, request)});
}

void EndOnHostileCalls(Rules& rules) {
  rules.Add(SCMP_ACT_KILL_PROCESS, {SCMP_SYS(process_vm_readv),
                                    SCMP_SYS(process_vm_writev),
                                    SCMP_SYS(pidfd_open),
                                    SCMP_SYS(pidfd_getfd),
                                    SCMP_SYS(pidfd_send_signal),
                                    SCMP_SYS(kcmp),
                                    SCMP_SYS(process_madvise),
                                    SCMP_SYS(io_uring_setup),
                                    SCMP_SYS(io_uring_enter),
                                    SCMP_SYS(io_uring_register),
                                    SCMP_SYS(bpf),
                                    SCMP_SYS(keyctl),
                                    SCMP_SYS(add_key),
                                    SCMP_SYS(request_key),
                                    SCMP_SYS(userfaultfd),
                                    SCMP_SYS(perf_event_open),
                                    SCMP_SYS(rt_sigqueueinfo),
                                    SCMP_SYS(rt_tgsigqueueinfo),
                                    SCMP_SYS(unshare),
                                    SCMP_SYS(setns),
                                    SCMP_SYS(mount),
                                    SCMP_SYS(umount2),
                                    SCMP_SYS(pivot_root),
                                    SCMP_SYS(chroot),
                                    SCMP_SYS(open_tree),
                                    SCMP_SYS(move_mount),
                                    SCMP_SYS(fsopen),
                                    SCMP_SYS(fsmount),
                                    SCMP_SYS(init_module),
                                    SCMP_SYS(finit_module),
                                    SCMP_SYS(delete_module),
                                    SCMP_SYS(kexec_load),
                                    SCMP_SYS(kexec_file_load),
                                    SCMP_SYS(personality),
                                    SCMP_SYS(setuid),
                                    SCMP_SYS(setgid),
                                    SCMP_SYS(setreuid),
                                    SCMP_SYS(setregid),
                                    SCMP_SYS(setresuid),
                                    SCMP_SYS(setresgid),
                                    SCMP_SYS(name_to_handle_at),
                                    SCMP_SYS(open_by_handle_at)});
  if (!kSanitized) rules.Add(SCMP_ACT_KILL_PROCESS, SCMP_SYS(ptrace));
}
}  // namespace

bool ConfineSystemCalls() {
  const uint32_t fallback = kSanitized ? SCMP_ACT_ALLOW : SCMP_ACT_ERRNO(ENOSYS);
  const std::unique_ptr<void, FilterRelease> owned(seccomp_init(fallback));
  const scmp_filter_ctx filter = owned.get();
  if (!filter) return false;
  Rules rules(filter, fallback);
  AllowReading(rules);
  AllowThreadsAndMemory(rules, ::getpid());
  EndOnHostileCalls(rules);
  if (!rules.Ok()) return false;
  // A call of another architecture (32-bit ones through int 0x80) ends the helper: libseccomp's
  // default for an architecture not added.
  return seccomp_load(filter) == 0;
}

}  // namespace pinxel
