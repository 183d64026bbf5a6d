#pragma once
#include "import/ImportError.h"

#include <QString>

namespace pinxel {

// A file's name as the messages quote it.
inline QString Quoted(const QString& text) { return QStringLiteral("„%1“").arg(text); }

[[noreturn]] inline void FailImport(ImportProblem problem, const QString& message) {
  throw ImportError(problem, message.toStdString());
}

}  // namespace pinxel
