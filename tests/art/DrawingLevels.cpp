/*
 * Turns the level list into a map from name to level, plus readable problem lines.
 * ReadDrawingLevels feeds a file's UTF-8 text to the parser, and AreasOfLevel gives the area range
 * for each level.
 */
#include "tests/art/DrawingLevels.h"

#include <QFile>

DrawingLevels ParseDrawingLevels(const QString& text) {
  DrawingLevels result;
  const QStringList lines = text.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const qsizetype space = line.indexOf(u' ');
    bool number = false;
    // A line with no space has no name and no number, so it is reported. A level outside 1 to 3 is
    // also reported. A repeated name keeps its first level.
    const int level = space > 0 ? line.left(space).toInt(&number) : 0;
    const QString name = space > 0 ? line.mid(space + 1).trimmed() : QString();
    const QString where = QStringLiteral("line %1: \"%2\"").arg(i + 1).arg(line);
    if (!number || level < 1 || level > 3 || name.isEmpty())
      result.problems << where + QStringLiteral(" is not \"<level 1-3> <file name>\"");
    else if (result.levels.contains(name))
      result.problems << where + QStringLiteral(" repeats a drawing");
    else
      result.levels.insert(name, level);
  }
  return result;
}

DrawingLevels ReadDrawingLevels(const QString& path) {
  QFile file(path);
  // An unreadable file gives an empty map with one problem line.
  if (!file.open(QIODevice::ReadOnly)) {
    DrawingLevels result;
    result.problems << QStringLiteral("cannot read %1").arg(path);
    return result;
  }
  return ParseDrawingLevels(QString::fromUtf8(file.readAll()));
}

AreaRange AreasOfLevel(int level) {
  switch (level) {
    case 1: return {6, 12};
    case 2: return {12, 30};
    case 3: return {30, 80};
    default: return {};
  }
}
