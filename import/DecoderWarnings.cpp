#include "import/DecoderWarnings.h"

#include <QtGlobal>
#include <cstring>
#include <mutex>

namespace pinxel {

namespace {
thread_local DecoderWarnings* t_current = nullptr;
QtMessageHandler g_previous = nullptr;

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Only the image readers' own category: a colour profile Qt cannot use (qt.gui.icc) is
  // no damage, the pixels are read all the same.
  if (t_current && (type == QtWarningMsg || type == QtCriticalMsg) && context.category &&
      std::strncmp(context.category, "qt.gui.imageio", 14) == 0)
    t_current->Add(message);
  if (g_previous) g_previous(type, context, message);
}
}  // namespace

DecoderWarnings::DecoderWarnings() : m_outer(t_current) {
  static std::once_flag installed;
  std::call_once(installed, [] { g_previous = qInstallMessageHandler(Collect); });
  t_current = this;
}

DecoderWarnings::~DecoderWarnings() { t_current = m_outer; }

}  // namespace pinxel
