#include "app/ErrorReport.h"

#include <QMessageBox>

namespace {
ErrorReporter& Reporter() {
  static ErrorReporter reporter;
  return reporter;
}
}  // namespace

void ReportError(QWidget* parent, const QString& text) {
  if (Reporter()) {
    Reporter()(parent, text);
    return;
  }
  QMessageBox::critical(parent, QStringLiteral("Pinxel – chyba"), text);
}

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
  ErrorReporter previous = std::move(Reporter());
  Reporter() = std::move(reporter);
  return previous;
}
