#include "import/helper/FileAccess.h"

#include <cstdint>
#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pinxel {

namespace {
// Newer rights than the system's headers may know; each is handled only where the kernel's ABI has it.
constexpr uint64_t kRefer = 1ULL << 13;                                         // ABI 2
constexpr uint64_t kTruncate = 1ULL << 14;                                      // ABI 3
constexpr uint64_t kIoctlDev = 1ULL << 15;                                      // ABI 5
constexpr uint64_t kBindTcp = 1ULL << 0, kConnectTcp = 1ULL << 1;               // ABI 4
constexpr uint64_t kScopeAbstractSocket = 1ULL << 0, kScopeSignal = 1ULL << 1;  // ABI 6
constexpr uint64_t kAbi1Rights = (1ULL << 13) - 1;
constexpr uint64_t kReadFile = LANDLOCK_ACCESS_FS_READ_FILE, kReadDir = LANDLOCK_ACCESS_FS_READ_DIR;

// struct landlock_ruleset_attr as the newest kernels read it; older ones are given its first part.
struct RulesetAttributes {
  uint64_t handledAccessFs = 0;
  uint64_t handledAccessNet = 0;
  uint64_t scoped = 0;
};

// What the helper reads once confined: the libraries and the toolkit's plugins (Qt loads an
// image or platform plugin when a file first needs it), fonts and their configuration for text
// in SVG files, /usr/share (the face detector, the fonts), the links through which Debian picks
// a library's implementation, and its own /proc entries and the processor list (OpenCV's
// thread count, the allocator).
constexpr const char* kReadable[] = {"/usr",
                                     "/lib",
                                     "/lib64",
                                     "/lib32",
                                     "/libx32",
                                     "/etc/fonts",
                                     "/etc/ld.so.cache",
                                     "/etc/alternatives",
                                     "/etc/localtime",
                                     "/var/cache/fontconfig",
                                     "/proc/self",
                                     "/sys/devices/system/cpu",
                                     "/sys/fs/cgroup",
                                     "/sys/kernel/mm/transparent_hugepage",
                                     "/proc/meminfo",
                                     "/proc/sys/vm/nr_hugepages",
                                     "/dev/null",
                                     "/dev/urandom"};

long CreateRuleset(const RulesetAttributes* attributes, size_t size, uint32_t flags) {
  return ::syscall(SYS_landlock_create_ruleset, attributes, size, flags);
}

class Fd {
public:
  explicit Fd(int fd) : m_fd(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int get() const { return m_fd; }

private:
  int m_fd;
};
}  // namespace

int LandlockAbi() {
  const long abi = CreateRuleset(nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  return abi > 0 ? int(abi) : 0;
}

bool ConfineFileAccess() {
  const int abi = LandlockAbi();
  if (abi < 1) return false;
  RulesetAttributes attributes;
  attributes.handledAccessFs = kAbi1Rights;
  if (abi >= 2) attributes.handledAccessFs |= kRefer;
  if (abi >= 3) attributes.handledAccessFs |= kTruncate;
  if (abi >= 5) attributes.handledAccessFs |= kIoctlDev;
  if (abi >= 4) attributes.handledAccessNet = kBindTcp | kConnectTcp;
  if (abi >= 6) attributes.scoped = kScopeAbstractSocket | kScopeSignal;
  const size_t size = abi >= 6 ? sizeof(RulesetAttributes) : abi >= 4 ? 2 * sizeof(uint64_t) : sizeof(uint64_t);
  const Fd ruleset(int(CreateRuleset(&attributes, size, 0)));
  if (ruleset.get() < 0) return false;
  for (const char* path : kReadable) {
    const Fd place(::open(path, O_PATH | O_CLOEXEC));
    struct stat status {};
    if (place.get() < 0 || ::fstat(place.get(), &status) != 0) continue;  // not on this system
    landlock_path_beneath_attr rule{};
    rule.allowed_access = S_ISDIR(status.st_mode) ? kReadFile | kReadDir : kReadFile;
    rule.parent_fd = place.get();
    if (::syscall(SYS_landlock_add_rule, ruleset.get(), LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0) return false;
  }
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  return ::syscall(SYS_landlock_restrict_self, ruleset.get(), 0) == 0;
}

}  // namespace pinxel
