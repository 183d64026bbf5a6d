#include "import/helper/SystemCallFilter.h"

#include "import/client/Sanitizers.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <seccomp.h>

namespace pinxel {

namespace {
// LeakSanitizer stops the world at exit by tracing the process' threads.
constexpr bool kSanitized = kAddressSanitized;

struct FilterRelease {
  void operator()(void* filter) const { seccomp_release(filter); }
};

bool Refuse(scmp_filter_ctx filter, int call, int error) {
  return seccomp_rule_add(filter, SCMP_ACT_ERRNO(error), call, 0) == 0;
}

// Refuses `call` when its flags argument `index` asks for any of the writing flags.
bool RefuseWritingOpen(scmp_filter_ctx filter, int call, unsigned index) {
  for (const scmp_datum_t flag : {scmp_datum_t(O_WRONLY), scmp_datum_t(O_RDWR), scmp_datum_t(O_CREAT),
                                  scmp_datum_t(O_TRUNC), scmp_datum_t(O_APPEND)}) {
    const scmp_arg_cmp flags{index, SCMP_CMP_MASKED_EQ, flag, flag};
    if (seccomp_rule_add_array(filter, SCMP_ACT_ERRNO(EACCES), call, 1, &flags) != 0) return false;
  }
  return true;
}
}  // namespace

bool ConfineSystemCalls() {
  const std::unique_ptr<void, FilterRelease> owned(seccomp_init(SCMP_ACT_ALLOW));
  const scmp_filter_ctx filter = owned.get();
  if (!filter) return false;
  bool ok = RefuseWritingOpen(filter, SCMP_SYS(open), 1) && RefuseWritingOpen(filter, SCMP_SYS(openat), 2);
  // Its flags lie behind a pointer the filter cannot read; the C library falls back to openat.
  ok = ok && Refuse(filter, SCMP_SYS(openat2), ENOSYS);
  for (const int call :
       {SCMP_SYS(creat),    SCMP_SYS(truncate), SCMP_SYS(rename),   SCMP_SYS(renameat),  SCMP_SYS(renameat2),
        SCMP_SYS(unlink),   SCMP_SYS(unlinkat), SCMP_SYS(mkdir),    SCMP_SYS(mkdirat),   SCMP_SYS(rmdir),
        SCMP_SYS(link),     SCMP_SYS(linkat),   SCMP_SYS(symlink),  SCMP_SYS(symlinkat), SCMP_SYS(chmod),
        SCMP_SYS(fchmodat), SCMP_SYS(chown),    SCMP_SYS(fchownat), SCMP_SYS(mknod),     SCMP_SYS(mknodat)})
    ok = ok && Refuse(filter, call, EACCES);
  for (const int call : {SCMP_SYS(execve), SCMP_SYS(execveat)}) ok = ok && Refuse(filter, call, EPERM);
  for (const int call : {SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect), SCMP_SYS(bind), SCMP_SYS(listen),
                         SCMP_SYS(accept), SCMP_SYS(accept4)})
    ok = ok && Refuse(filter, call, EACCES);
  for (const int call : {SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev)})
    ok = ok && Refuse(filter, call, EPERM);
  if (!kSanitized) ok = ok && Refuse(filter, SCMP_SYS(ptrace), EPERM);
  return ok && seccomp_load(filter) == 0;
}

}  // namespace pinxel
