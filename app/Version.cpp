/*
 * Formats ProgramVersion with the system locale's separator, shortest digits.
 */
#include "app/Version.h"

#include <QLocale>

namespace pinxel {

QString ProgramVersionText() { return QLocale::system().toString(ProgramVersion, 'g', QLocale::FloatingPointShortest); }

}  // namespace pinxel
