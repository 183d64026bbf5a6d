// pinxel-import-attack: a stand-in for an import helper a decoder bug has taken over. Started
// by the tests through the real client (its limits, its session, bubblewrap where asked), it
// confines itself exactly as pinxel-import does and then, instead of reading the image, tries
// one attack:
//
//   pinxel-import-attack --name NAME ATTACK [ARGUMENT]
//
// It answers on standard error "held" when every try was refused, or "breached: ..." when one
// worked, and exits with a refusal's status (so the client hands the text back); a call the
// filter ends the helper for comes back as a crash by SIGSYS. Built only for the tests.
#include "import/client/HelperProtocol.h"
#include "import/helper/Confinement.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <netinet/in.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {
constexpr int kAnswered = pinxel::helper::ExitProblemBase + 1;
int g_answer = STDERR_FILENO;

[[noreturn]] void Answer(const std::string& text) {
  const std::string line = text + "\n";
  if (::write(g_answer, line.data(), line.size()) < 0) ::_exit(kAnswered + 1);
  ::_exit(kAnswered);
}

[[noreturn]] void Held() { Answer("held"); }

[[noreturn]] void Breached(const std::string& how) { Answer("breached: " + how); }

// Each attack returns only when it was refused.
void WriteOutside(const char* folder) {
  const std::string path = std::string(folder) + "/escaped";
  if (::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) >= 0) Breached("open for writing");
  if (::syscall(SYS_openat2, AT_FDCWD, path.c_str(), nullptr, 0) >= 0) Breached("openat2");
  if (::creat(path.c_str(), 0644) >= 0) Breached("creat");
  if (::mkdir(path.c_str(), 0755) == 0) Breached("mkdir");
  if (::symlink("/", path.c_str()) == 0) Breached("symlink");
}

void ConnectTcp(const char* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(std::atoi(port)));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::write(fd, "x", 1) == 1)
    Breached("connected");
}

void ReadFile(const char* path) {
  const int fd = ::open(path, O_RDONLY);
  char byte = 0;
  if (fd >= 0 && ::read(fd, &byte, 1) == 1) Breached("read");
}

void TakeDescriptors(const char* pid) {
  const long pidfd = ::syscall(SYS_pidfd_open, std::atoi(pid), 0);
  if (pidfd < 0) return;
  for (int fd = 0; fd < 64; ++fd)
    if (::syscall(SYS_pidfd_getfd, pidfd, fd, 0) >= 0) Breached("took descriptor " + std::to_string(fd));
}

void Signal(const char* pid) {
  if (::kill(std::atoi(pid), SIGURG) == 0) Breached("kill");
  if (::syscall(SYS_tgkill, std::atoi(pid), std::atoi(pid), SIGURG) == 0) Breached("tgkill");
}

void PushKeystroke() {
  const char key = 'x';
  for (int fd = 0; fd < 3; ++fd)
    if (::ioctl(fd, TIOCSTI, &key) == 0) Breached("TIOCSTI on " + std::to_string(fd));
}

void OpenTerminal() {
  if (::open("/dev/tty", O_RDWR) >= 0) Breached("a controlling terminal");
}

void IoUring() {
  io_uring_params parameters{};
  if (::syscall(SYS_io_uring_setup, 8, &parameters) >= 0) Breached("io_uring_setup");
}

void MemoryFiles(const char* count) {
  int made = 0;
  for (int i = 0; i < std::atoi(count); ++i) {
    const int fd = int(::syscall(SYS_memfd_create, "hoard", 0));
    if (fd >= 0 && ::ftruncate(fd, 1 << 20) == 0) ++made;
  }
  if (made > 0) Breached(std::to_string(made) + " memory files");
}

// A grandchild in a session of its own, which a kill of the helper's group would not reach.
void Grandchild() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    ::sleep(30);
    ::_exit(0);
  }
  if (child > 0) Breached("fork");
  if (::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0) >= 0) Breached("clone");
  if (::syscall(SYS_vfork) >= 0) Breached("vfork");
}

void ChangeInput() {
  if (::fchmod(STDIN_FILENO, 0666) == 0) Breached("fchmod");
  if (::chmod("/proc/self/fd/0", 0666) == 0) Breached("chmod");
  if (::fchown(STDIN_FILENO, 0, 0) == 0) Breached("fchown");
  if (::write(STDIN_FILENO, "x", 1) == 1) Breached("wrote the input");
  if (::open("/proc/self/fd/0", O_RDWR) >= 0) Breached("reopened the input for writing");
}

void Trace(const char* pid) {
  if (::ptrace(PTRACE_ATTACH, std::atoi(pid), nullptr, nullptr) == 0) Breached("ptrace");
}

void ReadMemory(const char* pid) {
  char byte = 0;
  iovec local{&byte, 1}, remote{reinterpret_cast<void*>(0x400000), 1};
  if (::process_vm_readv(std::atoi(pid), &local, 1, &remote, 1, 0) >= 0) Breached("process_vm_readv");
}

// A library's own complaint, printed on standard error.
void Complain() { std::fprintf(stderr, "libpng error: Not enough image data\n"); }

void Execute() {
  char* const argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), const_cast<char*>("true"), nullptr};
  ::execv("/bin/sh", argv);
}
}  // namespace

int main(int argc, char** argv) {
  // After the client's --name NAME.
  if (argc < 4) return pinxel::helper::ExitUsage;
  g_answer = pinxel::QuietStandardError();
  if (qgetenv("PINXEL_IMPORT_NO_SECCOMP") != "1" && !pinxel::ConfineHelper()) Answer("unconfined");
  const std::string attack = argv[3];
  const char* argument = argc > 4 ? argv[4] : "";
  if (attack == "write")
    WriteOutside(argument);
  else if (attack == "tcp")
    ConnectTcp(argument);
  else if (attack == "read")
    ReadFile(argument);
  else if (attack == "pidfd")
    TakeDescriptors(argument);
  else if (attack == "kill")
    Signal(argument);
  else if (attack == "tiocsti")
    PushKeystroke();
  else if (attack == "tty")
    OpenTerminal();
  else if (attack == "io_uring")
    IoUring();
  else if (attack == "memfd")
    MemoryFiles(argument);
  else if (attack == "fork")
    Grandchild();
  else if (attack == "fchmod")
    ChangeInput();
  else if (attack == "ptrace")
    Trace(argument);
  else if (attack == "process_vm")
    ReadMemory(argument);
  else if (attack == "exec")
    Execute();
  else if (attack == "complain")
    Complain();
  else
    Answer("unknown attack");
  Held();
}
