#include "tools/pinx/Commands.h"

#include <QGuiApplication>
#include <cstdio>
#include <map>

namespace pinxel {

namespace {
const char* const kUsage =
    "usage:\n"
    "  pinx info FILE...\n"
    "  pinx unpack FILE OUT.png|OUT.bmp [--repeat N]\n"
    "  pinx pack IN OUT.pinx [--kind K] [--edition E] [--size WxH] [--raw [--threshold T] [--keep-colours]]\n"
    "  pinx list DIR\n"
    "  pinx fill IN OUT X Y RRGGBB [--repeat N]\n"
    "  pinx scale IN OUT W H [--repeat N]\n";

// Qt's own chatter (a missing runtime folder, font warnings) would stand before the tool's message;
// only real failures may reach stderr, and those the commands print themselves.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}
}  // namespace

}  // namespace pinxel

using namespace pinxel;

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietQtMessages);
  // SVG rendering and image codecs need a Gui application, but never a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::map<QString, int (*)(const QStringList&)> commands = {{"info", RunInfo}, {"unpack", RunUnpack},
                                                                   {"pack", RunPack}, {"list", RunList},
                                                                   {"fill", RunFill}, {"scale", RunScale}};
  const auto command = commands.find(args.takeFirst());
  if (command == commands.end()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return command->second(args);
}
