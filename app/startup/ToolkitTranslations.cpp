/*
 * Installs Qt's Czech catalogue on the application, handing the caller its translator.
 */
#include "app/startup/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace pinxel {

std::unique_ptr<QTranslator> InstallToolkitTranslations() {
  auto translator = std::make_unique<QTranslator>();
  // Either failure frees the translator on return, so the caller gets null.
  if (!translator->load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator.get()))
    return nullptr;
  return translator;
}

}  // namespace pinxel
