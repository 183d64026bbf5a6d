/*
 * Wraps each event delivery in a catch-all that reports the exception over the active window.
 */
#include "app/startup/ErrorReportingApplication.h"

#include "app/ErrorReport.h"

namespace pinxel {

ErrorReportingApplication::ErrorReportingApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ErrorReportingApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportCurrentException(activeWindow());
  }
  // Reached only after a caught exception: the event counts as unhandled.
  return false;
}

}  // namespace pinxel
