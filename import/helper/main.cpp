// pinxel-import: reads one image from standard input and writes the picture file made of it to
// standard output (import/client/HelperProtocol.h). Started by the window and by pinx pack
// under limits; never meant to be run by hand.
#include "import/client/HelperProtocol.h"
#include "import/helper/Confinement.h"
#include "import/helper/HelperWork.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {
bool WriteAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += count;
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // No display: should an SVG need fonts, the toolkit's application is made then
  // (EnsureTextDrawing), on the offscreen platform. Image readers load as a file needs them,
  // only for reading, which the filter allows.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Standard error carries only the answer; the toolkit's own notes would read as warnings.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  const int answer = pinxel::QuietStandardError();
  // Before anything reads the image or starts a thread. A helper that cannot shut itself in
  // reads nothing.
  if (qEnvironmentVariable("PINXEL_IMPORT_NO_SECCOMP") != QLatin1String("1") && !pinxel::ConfineHelper())
    return pinxel::helper::ExitFailed;

  QFile input;
  if (!input.open(STDIN_FILENO, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return pinxel::helper::ExitFailed;
  const pinxel::HelperReply reply = pinxel::RunHelperRequest(arguments, input);
  if (reply.exitCode == pinxel::helper::ExitDone) {
    if (!WriteAll(STDOUT_FILENO, reply.picture)) return pinxel::helper::ExitFailed;
    for (const QString& warning : reply.warnings) WriteAll(answer, warning.toUtf8() + '\n');
  } else {
    WriteAll(answer, reply.message.toUtf8() + '\n');
  }
  // Out without the toolkit's tear-down: the answer is written and nothing is left to save. A
  // sanitizer build then also skips its leak check at exit, whose suppressions file the sandbox
  // does not show.
  ::_exit(reply.exitCode);
}
