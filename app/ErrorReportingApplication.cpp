/*
 * Catches whatever an event handler throws inside QApplication::notify and reports its text over
 * the active window; returning false marks the event as unhandled.
 */
#include "app/ErrorReportingApplication.h"

#include "app/ErrorReport.h"

#include <exception>

ErrorReportingApplication::ErrorReportingApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ErrorReportingApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportError(activeWindow(), QString::fromUtf8(error.what()));
  } catch (...) {
    ReportError(activeWindow(), QStringLiteral("Neznámá chyba."));
  }
  return false;
}
