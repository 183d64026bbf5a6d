#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

// Each bundled drawing's level, from the list beside the drawings: one line per drawing,
// "<level> <file name>" (the name may hold spaces), blank lines and lines starting with '#'
// ignored. Level 1 is for the youngest (big simple shapes), 2 for preschoolers, 3 for
// older children (detailed pages).
struct DrawingLevels {
  QMap<QString, int> levels;  // file name (with its extension) -> level
  QStringList problems;       // malformed or repeated lines, for messages
};

DrawingLevels ParseDrawingLevels(const QString& text);
DrawingLevels ReadDrawingLevels(const QString& path);

// How many areas a drawing of a level has, both ends included.
struct AreaRange {
  int least = 0;
  int most = 0;
};
AreaRange AreasOfLevel(int level);
