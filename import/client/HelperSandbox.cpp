/*
 * Builds the bubblewrap command words that confine the import helper. SandboxWorks finds bwrap on
 * the PATH and runs /usr/bin/true under the same words once per process, keeping the answer.
 * SandboxPrefix builds the words again on each call, looking bwrap up anew. Callers check
 * SandboxWorks first, as RunImportHelper does.
 */
#include "import/client/HelperSandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pinxel {

namespace {
std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::vector<std::string> Prefix(const QString& bwrap, const QString& helper) {
  // Every namespace is unshared and the child dies with its parent. Only /usr is bound read-only,
  // with a fresh /proc, /dev, an empty /tmp and / as working folder.
  std::vector<std::string> words{Bytes(bwrap),    "--unshare-all", "--die-with-parent",
                                 "--new-session", "--ro-bind",     "/usr",
                                 "/usr",          "--proc",        "/proc",
                                 "--dev",         "/dev",          "--tmpfs",
                                 "/tmp",          "--chdir",       "/"};
  // The top-level folders that are links into /usr on a merged system, else folders of their own.
  for (const char* top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
    const QFileInfo info(QString::fromLatin1(top));
    // A link is recreated as a link to the same target, so on a merged system /bin resolves
    // through the /usr bind.
    if (info.isSymLink())
      words.insert(words.end(), {"--symlink", Bytes(info.symLinkTarget()), top});
    else if (info.isDir())
      words.insert(words.end(), {"--ro-bind", top, top});
  }
  // Fonts for text in SVG files; the library cache so the helper starts as fast as outside;
  // the links through which Debian picks a library's implementation (OpenCV's LAPACK and BLAS).
  for (const char* shared : {"/etc/fonts", "/etc/ld.so.cache", "/var/cache/fontconfig", "/etc/alternatives"})
    words.insert(words.end(), {"--ro-bind-try", shared, shared});
  // A helper under /usr is already visible through the /usr bind; one elsewhere is bound read-only
  // at its own path so the same path works inside.
  if (!helper.startsWith(QLatin1String("/usr/")))
    words.insert(words.end(), {"--ro-bind", Bytes(helper), Bytes(helper)});
  // Ends bwrap's options; the program and its arguments follow.
  words.push_back("--");
  return words;
}

bool Probe(const QString& bwrap) {
  std::vector<std::string> words = Prefix(bwrap, QStringLiteral("/usr/bin/true"));
  words.push_back("/usr/bin/true");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // bwrap's own complaints go to /dev/null, so a failing probe prints nothing.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Any failure to exit 0, such as bwrap being refused user namespaces, counts as a sandbox that
  // does not work.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QString Bwrap() { return QStandardPaths::findExecutable(QStringLiteral("bwrap")); }
}  // namespace

bool SandboxWorks() {
  static std::once_flag once;
  static bool works = false;
  // call_once keeps concurrent first callers to a single probe.
  std::call_once(once, [] {
    const QString bwrap = Bwrap();
    works = !bwrap.isEmpty() && QFileInfo::exists(QStringLiteral("/usr/bin/true")) && Probe(bwrap);
  });
  return works;
}

std::vector<std::string> SandboxPrefix(const QString& helper) { return Prefix(Bwrap(), helper); }

}  // namespace pinxel
