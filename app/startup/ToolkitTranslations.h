#pragma once
#include <QTranslator>

#include <memory>

namespace pinxel {

// Qt's own Czech texts (the print, file and message dialogs' buttons and labels), from Qt's
// translations folder (Debian's qt6-translations-l10n), installed on the application whatever
// the user's language: the whole program speaks Czech. Removed when the answer is destroyed;
// null when the catalogue is missing (the dialogs then speak English).
std::unique_ptr<QTranslator> InstallToolkitTranslations();

}  // namespace pinxel
