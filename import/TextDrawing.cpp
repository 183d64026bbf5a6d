#include "import/TextDrawing.h"

#include <QGuiApplication>
#include <memory>

namespace pinxel {

void EnsureTextDrawing() {
  if (QCoreApplication::instance()) return;
  // The toolkit keeps argc and argv for the application's whole life.
  static int argc = 1;
  static char program[] = "pinxel-import";
  static char* argv[] = {program, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static const auto application = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace pinxel
