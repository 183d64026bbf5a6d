/*
 * Sends each user-facing error either to the reporter installed by SetErrorReporter or to a
 * critical message box. The reporter is kept in a single function-local static, so a swap affects
 * every later call. When a reporter is set, the detailed and exception forms both end in the plain
 * form.
 */
#include "app/ErrorReport.h"

#include <QMessageBox>

#include <exception>

namespace pinxel {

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

void ReportError(QWidget* parent, const QString& text, const QString& details) {
  if (details.isEmpty() || Reporter()) {
    ReportError(parent, text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Pinxel – chyba"), text, QMessageBox::Ok, parent);
  box.setDetailedText(details);
  box.exec();
}

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
  ErrorReporter previous = std::move(Reporter());
  Reporter() = std::move(reporter);
  return previous;
}

void ReportCurrentException(QWidget* parent) {
  try {
    // Rethrows the exception being handled so that its type can be matched; outside a catch block
    // this calls std::terminate.
    throw;
  } catch (const std::exception& error) {
    ReportError(parent, QString::fromUtf8(error.what()));
  } catch (...) {
    ReportError(parent, QStringLiteral("Neznámá chyba."));
  }
}

}  // namespace pinxel
