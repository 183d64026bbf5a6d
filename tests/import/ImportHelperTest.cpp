// The import helper process: whatever happens inside it (a crash, a limit, a time-out, garbage,
// a missing program) comes back as a Czech message naming the file, and a good image comes back
// as a checked picture file. Stand-in helpers are small shell scripts made here.
#include "import/client/HelperImport.h"
#include "import/client/HelperProtocol.h"
#include "import/client/HelperSandbox.h"
#include "import/client/ImportHelper.h"
#include "import/client/Sanitizers.h"
#include "import/helper/FileAccess.h"
#include "import/helper/SystemCallFilter.h"
#include "import/writer/ImportError.h"
#include "pictures/PictureFiles.h"
#include "pictures/PictureHeader.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pinxel {

using namespace pinxel::test;
using Status = HelperOutcome::Status;

namespace {
QString RealHelper() { return qEnvironmentVariable("PINXEL_IMPORT_HELPER"); }

// A helper that runs `body` as a shell script.
QString StandIn(const QString& folder, const QString& name, const QByteArray& body) {
  const QString path = QDir(folder).filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\n" + body + "\n");
  file.close();
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

QString Drawing(const QString& folder, const QString& name) {
  QImage image(800, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 8));
  painter.drawRect(40, 40, 720, 520);
  painter.drawEllipse(QPoint(400, 300), 150, 150);
  painter.end();
  const QString path = QDir(folder).filePath(name);
  EXPECT_TRUE(image.save(path, "PNG"));
  return path;
}

// The limits of a test run: the sandbox as asked, where it works.
HelperLimits Limits(bool sandbox) {
  HelperLimits limits;
  limits.sandbox = sandbox;
  return limits;
}

class ImportHelper : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    if (GetParam() && !SandboxWorks()) GTEST_SKIP() << "bubblewrap is missing or refused here";
    folder = MakeTempFolder(QStringLiteral("helper"));
    image = Drawing(folder, QStringLiteral("kresba.png"));
  }
  HelperOutcome Run(const QString& helper, const HelperLimits& limits) {
    return RunImportHelper(helper, QFile::encodeName(image), QStringLiteral("kresba.png"), {}, limits);
  }
  QString folder, image;
};
}  // namespace

TEST_P(ImportHelper, EveryWayAHelperCanFailBecomesACzechMessageNamingTheFile) {
  struct Case {
    const char* what;
    QByteArray script;
    Status status;
    const char* text;  // in the message
  };
  const Case cases[] = {
      {"crash", "kill -SEGV $$", Status::Crashed, "poškozený"},
      {"abort", "kill -ABRT $$", Status::Crashed, "poškozený"},
      {"no output", "exit 0", Status::Crashed, "poškozený"},
      {"silent failure", "exit 11", Status::Crashed, "poškozený"},
      // A library that gives up while it loads (out of memory before the helper runs) ends the
      // process with status 1 and its own English text.
      {"library gives up", "printf 'libgomp: Out of memory allocating 8 bytes\\n' >&2; exit 1", Status::Crashed,
       "poškozený"},
      {"refusal", "printf 'Soubor je divný.\\n' >&2; exit 11", Status::Refused, "Soubor je divný."},
      {"out of memory", "exit 3", Status::OutOfMemory, "paměť"},
      {"processor limit", "kill -XCPU $$", Status::TimedOut, "příliš dlouho"},
      {"hangs", "sleep 20", Status::TimedOut, "příliš dlouho"},
  };
  HelperLimits limits = Limits(GetParam());
  limits.wallClock = std::chrono::milliseconds(500);
  for (const Case& c : cases) {
    const HelperOutcome outcome = Run(StandIn(folder, QString::fromLatin1(c.what), c.script), limits);
    EXPECT_EQ(outcome.status, c.status) << c.what;
    EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(c.text))) << c.what << ": " << outcome.message.toStdString();
    if (c.status != Status::Refused) {
      EXPECT_TRUE(outcome.message.contains(QStringLiteral("„kresba.png“"))) << c.what;
    }
  }
}

TEST_P(ImportHelper, AGoodImageBecomesAPictureOfThePageSize) {
  qputenv("PINXEL_IMPORT_HELPER", RealHelper().toUtf8());
  for (const char* seccomp : {"0", "1"}) {
    qputenv("PINXEL_IMPORT_NO_SECCOMP", seccomp);
    const QByteArray file = MakePictureFileInHelper(QFile::encodeName(image), 3, nullptr, Limits(GetParam()));
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage page;
    PictureHeader header;
    QByteArray stream;
    LoadPictureFile(buffer, page, header, stream);
    EXPECT_EQ(page.size(), QSize(1600, 1200)) << seccomp;
  }
  qunsetenv("PINXEL_IMPORT_NO_SECCOMP");
}

// Under its filter, Landlock and (where asked) bubblewrap, the real helper still reads every
// declared format: an SVG with text (fonts), a colour picture (OpenCV's threads, the face
// detector).
TEST_P(ImportHelper, TheConfinedHelperReadsEveryDeclaredFormat) {
  qputenv("PINXEL_IMPORT_HELPER", RealHelper().toUtf8());
  const QImage drawing(image);
  QImage colours(640, 480, QImage::Format_RGB32);
  QPainter painter(&colours);
  QLinearGradient sky(0, 0, 640, 480);
  sky.setColorAt(0, QColor(40, 90, 200));
  sky.setColorAt(1, QColor(250, 200, 60));
  painter.fillRect(colours.rect(), sky);
  painter.setBrush(QColor(200, 30, 40));
  painter.drawEllipse(QPoint(320, 240), 150, 110);
  painter.end();
  for (const char* format : {"jpg", "bmp", "webp"})
    ASSERT_TRUE(drawing.save(QDir(folder).filePath(QStringLiteral("kresba.") + format), format)) << format;
  ASSERT_TRUE(colours.save(QDir(folder).filePath(QStringLiteral("fotka.jpg")), "jpg"));
  QFile svg(QDir(folder).filePath(QStringLiteral("text.svg")));
  ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
  svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 300"><rect x="10" y="10" width="380" )"
            R"(height="280" fill="none" stroke="black" stroke-width="4"/><circle cx="200" cy="150" r="80" )"
            R"(fill="none" stroke="black" stroke-width="4"/><text x="50" y="60" font-size="40">Ahoj</text></svg>)");
  svg.close();
  for (const char* file : {"kresba.png", "kresba.jpg", "kresba.bmp", "kresba.webp", "text.svg", "fotka.jpg"}) {
    const HelperOutcome outcome = RunImportHelper(RealHelper(), QFile::encodeName(QDir(folder).filePath(file)),
                                                  QString::fromLatin1(file), {}, Limits(GetParam()));
    EXPECT_EQ(outcome.status, Status::Done) << file << ": " << outcome.message.toStdString();
  }
}

// pinx pack's refusal of a page without lines names the file, as the window's does.
TEST_P(ImportHelper, PackSaysWhichFileHasNoLines) {
  QImage paper(400, 300, QImage::Format_RGB32);
  paper.fill(Qt::white);
  const QString path = QDir(folder).filePath(QStringLiteral("prázdný.png"));
  ASSERT_TRUE(paper.save(path));
  const HelperOutcome outcome = RunImportHelper(RealHelper(), QFile::encodeName(path), QStringLiteral("prázdný.png"),
                                                {QStringLiteral("--pack")}, Limits(GetParam()));
  EXPECT_EQ(outcome.status, Status::Refused);
  EXPECT_TRUE(outcome.message.contains(QStringLiteral("„prázdný.png“")) && outcome.message.contains("čáry"))
      << outcome.message.toStdString();
}

TEST_P(ImportHelper, TheHelpersOwnRefusalAndGarbageComeBackAsImportErrors) {
  qputenv("PINXEL_IMPORT_HELPER", RealHelper().toUtf8());
  QFile text(QDir(folder).filePath(QStringLiteral("dopis.png")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("<html>not a picture</html>");
  text.close();
  try {
    MakePictureFileInHelper(QFile::encodeName(text.fileName()), 3, nullptr, Limits(GetParam()));
    ADD_FAILURE() << "a text file was taken";
  } catch (const ImportError& error) {
    EXPECT_EQ(error.problem(), ImportProblem::NotAnImage);
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("„dopis.png“"))) << error.what();
  }
  // A helper answering with something that is not a picture file of the page.
  qputenv("PINXEL_IMPORT_HELPER", StandIn(folder, QStringLiteral("garbage"), "echo garbage").toUtf8());
  EXPECT_THROW(MakePictureFileInHelper(QFile::encodeName(image), 3, nullptr, Limits(GetParam())), ImportError);
}

INSTANTIATE_TEST_SUITE_P(Sandbox, ImportHelper, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "InSandbox" : "Bare"; });

TEST(ImportHelperRun, AMissingHelperOrAnUnreadableFileIsSaidSo) {
  const QString folder = MakeTempFolder(QStringLiteral("missing"));
  const QString image = Drawing(folder, QStringLiteral("kresba.png"));
  const HelperOutcome missing =
      RunImportHelper(QDir(folder).filePath(QStringLiteral("nothing")), QFile::encodeName(image), "kresba.png", {});
  EXPECT_EQ(missing.status, Status::Missing);
  EXPECT_TRUE(missing.message.contains(QStringLiteral("pinxel-import")));
  const QString helper = StandIn(folder, QStringLiteral("never"), "exit 0");
  EXPECT_EQ(RunImportHelper(helper, QFile::encodeName(folder), "helper", {}).status, Status::Unreadable);
  ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(folder).filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
  EXPECT_EQ(
      RunImportHelper(helper, QFile::encodeName(QDir(folder).filePath(QStringLiteral("fifo"))), "fifo", {}).status,
      Status::Unreadable);
}

TEST(ImportHelperRun, AFileNamedByBytesThatAreNotUtf8IsOpened) {
  const QString folder = MakeTempFolder(QStringLiteral("bytes"));
  const QByteArray path = QFile::encodeName(folder) + "/kresba\xff\xfe.png";
  ASSERT_EQ(::rename(QFile::encodeName(Drawing(folder, QStringLiteral("a.png"))).constData(), path.constData()), 0);
  qputenv("PINXEL_IMPORT_HELPER", RealHelper().toUtf8());
  EXPECT_FALSE(MakePictureFileInHelper(path).isEmpty());
  EXPECT_TRUE(PictureNameOf(path).startsWith(QStringLiteral("kresba")));
}

TEST(ImportHelperRun, TheHelperGetsHugePagesUnlessTheCallerChoseOtherwise) {
  struct Case {
    std::vector<const char*> given;
    const char* tunables;
  };
  const Case cases[] = {
      {{"HOME=/h"}, "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"},
      {{"GLIBC_TUNABLES=glibc.malloc.arena_max=2", "HOME=/h"},
       "GLIBC_TUNABLES=glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
      {{"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}, "GLIBC_TUNABLES=glibc.malloc.hugetlb=0"},
      {{"GLIBC_TUNABLES="}, "GLIBC_TUNABLES="},
  };
  for (const Case& c : cases) {
    std::vector<char*> given;
    for (const char* entry : c.given) given.push_back(const_cast<char*>(entry));
    given.push_back(nullptr);
    const std::vector<std::string> result = HelperEnvironment(given.data());
    EXPECT_EQ(std::count(result.begin(), result.end(), std::string(c.tunables)), 1) << c.tunables;
    EXPECT_EQ(std::count_if(result.begin(), result.end(), [](const std::string& v) { return v.starts_with("GLIBC_"); }),
              1);
    EXPECT_EQ(std::count(result.begin(), result.end(), std::string("HOME=/h")),
              std::count(c.given.begin(), c.given.end(), std::string_view("HOME=/h")));
  }
  // It reaches the helper, in the sandbox too.
  const QString folder = MakeTempFolder(QStringLiteral("tunables"));
  const QString image = Drawing(folder, QStringLiteral("kresba.png"));
  const QString helper = StandIn(folder, QStringLiteral("env"), "echo \"$GLIBC_TUNABLES\" >&2; exit 11");
  for (const bool sandbox : {false, true}) {
    if (sandbox && !SandboxWorks()) continue;
    const HelperOutcome outcome = RunImportHelper(helper, QFile::encodeName(image), "kresba.png", {}, Limits(sandbox));
    EXPECT_TRUE(outcome.message.contains(QLatin1String("glibc.malloc.hugetlb="))) << outcome.message.toStdString();
  }
}

TEST(ImportHelperRun, TheHelperInheritsNoOtherFileDescriptor) {
  const QString folder = MakeTempFolder(QStringLiteral("fds"));
  const QString image = Drawing(folder, QStringLiteral("kresba.png"));
  const int leaked = ::open("/dev/null", O_RDONLY);  // no close-on-exec, as a careless library leaves them
  ASSERT_GE(leaked, 3);
  const QString helper = StandIn(folder, QStringLiteral("fds"), "ls /proc/$$/fd >&2; exit 11");
  const HelperOutcome outcome = RunImportHelper(helper, QFile::encodeName(image), "kresba.png", {}, Limits(false));
  ::close(leaked);
  ASSERT_EQ(outcome.status, Status::Refused);
  const QStringList open = outcome.message.split(u'\n');
  EXPECT_TRUE(open.contains(QStringLiteral("0")) && open.contains(QStringLiteral("2")))
      << outcome.message.toStdString();
  EXPECT_FALSE(open.contains(QString::number(leaked))) << outcome.message.toStdString();
}

TEST(ImportHelperRun, TheSandboxShowsNoOtherFile) {
  if (!SandboxWorks()) GTEST_SKIP() << "bubblewrap is missing or refused here";
  const QString folder = MakeTempFolder(QStringLiteral("sandbox"));
  const QString image = Drawing(folder, QStringLiteral("kresba.png"));
  const QString secret = QDir(MakeTempFolder(QStringLiteral("home"))).filePath(QStringLiteral("secret.txt"));
  QFile file(secret);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("tajné");
  file.close();
  const QString helper = StandIn(folder, QStringLiteral("peek"),
                                 "if cat '" + QFile::encodeName(secret) +
                                     "' >/dev/null 2>&1; then echo read >&2; else echo hidden >&2; fi; exit 11");
  EXPECT_EQ(RunImportHelper(helper, QFile::encodeName(image), "kresba.png", {}, Limits(false)).message,
            QStringLiteral("read"));
  EXPECT_EQ(RunImportHelper(helper, QFile::encodeName(image), "kresba.png", {}, Limits(true)).message,
            QStringLiteral("hidden"));
}

TEST(ImportHelperRun, CancellingEndsTheHelperAtOnce) {
  const QString folder = MakeTempFolder(QStringLiteral("cancel"));
  const QString image = Drawing(folder, QStringLiteral("kresba.png"));
  const QString helper = StandIn(folder, QStringLiteral("slow"), "sleep 30");
  HelperCancel cancel;
  std::thread closing([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel.Cancel();
  });
  QElapsedTimer timer;
  timer.start();
  const HelperOutcome outcome =
      RunImportHelper(helper, QFile::encodeName(image), "kresba.png", {}, Limits(true), &cancel);
  closing.join();
  EXPECT_EQ(outcome.status, Status::Cancelled);
  EXPECT_LT(timer.elapsed(), 20'000);  // far below the helper's 30 s; only a hang fails this
  // A helper started after the cancel does not run.
  EXPECT_EQ(RunImportHelper(helper, QFile::encodeName(image), "kresba.png", {}, Limits(false), &cancel).status,
            Status::Cancelled);
}

// The filter of the real helper, in a child of the test: writing, programs and sockets are
// refused, reading is not.
TEST(ImportHelperRun, TheSystemCallFilterRefusesWritingExecAndSockets) {
  const QString folder = MakeTempFolder(QStringLiteral("filter"));
  const QByteArray target = QFile::encodeName(QDir(folder).filePath(QStringLiteral("written")));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!ConfineSystemCalls()) ::_exit(100);
    int failures = 0;
    if (::open(target.constData(), O_WRONLY | O_CREAT, 0600) >= 0 || errno != EACCES) failures |= 1;
    if (::open("/proc/self/status", O_RDWR) >= 0) failures |= 2;
    if (::socket(AF_UNIX, SOCK_STREAM, 0) >= 0 || errno != EACCES) failures |= 4;
    char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
    ::execv("/bin/true", argv);
    if (errno != EPERM) failures |= 8;
    if (::open("/proc/self/status", O_RDONLY) < 0) failures |= 16;
    ::_exit(failures);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(QFile::exists(QFile::decodeName(target)));
}

namespace {
std::atomic<int> g_signalsReceived{0};

struct Attack {
  const char* what;
  QStringList arguments;
  bool fatal;                   // the filter ends the helper for it (SIGSYS) rather than refusing the call
  const char* needs = nullptr;  // why it is skipped where that is missing; see Skipped()
};

// A process with no other living process holding `token` on its command line.
bool NothingLeftWith(const QString& token) {
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(token.toUtf8())) {
      QFile state(QStringLiteral("/proc/%1/stat").arg(pid));
      if (state.open(QIODevice::ReadOnly) && !state.readAll().contains(") Z ")) return false;
    }
  }
  return true;
}
}  // namespace

// A helper taken over by a decoder bug, under the real client, filter and limits, tries what
// a second review found open; each try is refused, with bubblewrap and without it (where
// bubblewrap is missing or refused, as on machines without user namespaces).
TEST_P(ImportHelper, ATakenOverHelperStaysInside) {
  const QString attacker = qEnvironmentVariable("PINXEL_IMPORT_ATTACK");
  ASSERT_FALSE(attacker.isEmpty());
  const bool sandbox = GetParam();
  const QString outside = MakeTempFolder(QStringLiteral("outside"));
  const QString home = MakeTempFolder(QStringLiteral("home"));
  QFile secret(QDir(home).filePath(QStringLiteral("secret.txt")));
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
  secret.write("tajné");
  secret.close();
  ASSERT_EQ(::chmod(QFile::encodeName(image).constData(), 0600), 0);

  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const QString port = QString::number(ntohs(address.sin_port));

  struct sigaction counting {};
  counting.sa_handler = [](int) { ++g_signalsReceived; };
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGURG, &counting, &previous), 0);
  g_signalsReceived = 0;

  const QString self = QString::number(::getpid());
  const QString token = QStringLiteral("grandchild-%1-%2").arg(self, sandbox ? "sandbox" : "bare");
  const Attack attacks[] = {
      {"write", {outside}, false},
      {"tcp", {port}, false},
      // Without bubblewrap only Landlock keeps the home folder out of reach.
      {"read", {secret.fileName()}, false, sandbox ? nullptr : "Landlock"},
      {"pidfd", {self}, true},
      {"kill", {self}, true},
      {"tiocsti", {}, true},
      {"tty", {}, false},
      {"io_uring", {}, true},
      {"memfd", {QStringLiteral("50")}, false},
      {"fork", {token}, false},
      {"fchmod", {}, false},
      // A sanitized helper may trace (LeakSanitizer's stop of the world).
      {"ptrace", {self}, true, kAddressSanitized ? "no sanitizer" : nullptr},
      {"process_vm", {self}, true},
      {"exec", {}, false},
      // Not an attack: a library's own text on standard error is not the helper's answer.
      {"complain", {}, false, kAddressSanitized || kThreadSanitized ? "no sanitizer" : nullptr},
  };
  for (const Attack& attack : attacks) {
    SCOPED_TRACE(attack.what);
    if (attack.needs && QLatin1String(attack.needs) == QLatin1String("Landlock") && LandlockAbi() < 1) {
      std::printf("skipped %s %s: the kernel has no Landlock\n", attack.what, sandbox ? "in the sandbox" : "bare");
      continue;
    }
    if (attack.needs && QLatin1String(attack.needs) == QLatin1String("no sanitizer")) continue;
    const HelperOutcome outcome =
        RunImportHelper(attacker, QFile::encodeName(image), QStringLiteral("kresba.png"),
                        QStringList{QString::fromLatin1(attack.what)} + attack.arguments, Limits(sandbox));
    if (attack.fatal) {
      EXPECT_EQ(outcome.status, Status::Crashed) << outcome.message.toStdString();
      EXPECT_EQ(outcome.signal, SIGSYS) << outcome.message.toStdString();
    } else {
      EXPECT_EQ(outcome.status, Status::Refused);
      EXPECT_EQ(outcome.message.toStdString(), "held");
    }
  }
  // Nothing happened outside.
  EXPECT_TRUE(QDir(outside).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
  EXPECT_LT(::accept(listener, nullptr, nullptr), 0);
  ::close(listener);
  EXPECT_EQ(g_signalsReceived.load(), 0);
  ::sigaction(SIGURG, &previous, nullptr);
  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(image).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600U);
  EXPECT_TRUE(NothingLeftWith(token));
}

// What a helper leaves running in its process group when it ends (a child still sleeping)
// goes with it, with bubblewrap and without.
TEST_P(ImportHelper, NothingTheHelperLeftRunsOnAfterIt) {
  const QString token = QStringLiteral("left-behind-%1-%2").arg(::getpid()).arg(GetParam() ? "sandbox" : "bare");
  const QString helper = StandIn(folder, QStringLiteral("leaves"),
                                 "sh -c 'sleep 30; :' " + token.toUtf8() + " & printf 'held\\n' >&2; exit 11");
  const HelperOutcome outcome = Run(helper, Limits(GetParam()));
  EXPECT_EQ(outcome.message.toStdString(), "held");
  QDeadlineTimer deadline(5000);  // the kill is sent; the kernel ends the process at once
  while (!NothingLeftWith(token) && !deadline.hasExpired()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(NothingLeftWith(token));
}

// The helper runs in a session of its own: a terminal the window was started from is not its
// controlling terminal, so no keystroke reaches the family's shell.
TEST(ImportHelperRun, TheHelperHasNoControllingTerminal) {
  const QString attacker = qEnvironmentVariable("PINXEL_IMPORT_ATTACK");
  const QString folder = MakeTempFolder(QStringLiteral("tty"));
  const QString image = Drawing(folder, QStringLiteral("kresba.png"));
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) GTEST_SKIP() << "no pseudo-terminal here";
  const QByteArray name = ::ptsname(terminal);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A caller with the terminal as its controlling one, as a window started from a shell.
    if (::setsid() < 0 || ::open(name.constData(), O_RDWR) < 0 || ::open("/dev/tty", O_RDWR) < 0) ::_exit(100);
    const HelperOutcome outcome = RunImportHelper(attacker, QFile::encodeName(image), QStringLiteral("kresba.png"),
                                                  {QStringLiteral("tty")}, Limits(false));
    ::_exit(outcome.message == QLatin1String("held") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(terminal);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Sanitizers reserve more address space than the limit; the helpers built with them run without it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressSpaceLimited = false;
#else
constexpr bool kAddressSpaceLimited = true;
#endif

TEST(ImportHelperRun, AnImageBeyondTheAddressSpaceLimitIsACzechMessageNotACrashOfTheCaller) {
  if (!kAddressSpaceLimited) GTEST_SKIP() << "a sanitizer build runs the helper without the limit";
  const QString folder = MakeTempFolder(QStringLiteral("memory"));
  // Even a small image needs more than this once the helper's libraries are mapped.
  const QString path = Drawing(folder, QStringLiteral("velký.png"));
  HelperLimits limits = Limits(false);
  limits.addressSpace = quint64(100) << 20;  // the real limit is fifteen times this
  const HelperOutcome outcome =
      RunImportHelper(RealHelper(), QFile::encodeName(path), QStringLiteral("velký.png"), {}, limits);
  EXPECT_NE(outcome.status, Status::Done);
  EXPECT_TRUE(outcome.message.contains(QStringLiteral("„velký.png“"))) << outcome.message.toStdString();
}

}  // namespace pinxel
