#include "app/Version.h"

#include <QLocale>

QString ProgramVersionText() {
  return QLocale::system().toString(ProgramVersion, 'g', QLocale::FloatingPointShortest);
}
