#include "import/DecoderWarnings.h"

#include <QtGlobal>
#include <mutex>

namespace pinxel {

namespace {
thread_local DecoderWarnings* t_current = nullptr;
QtMessageHandler g_previous = nullptr;

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (t_current && (type == QtWarningMsg || type == QtCriticalMsg)) t_current->Add(message);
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
