#pragma once
#include <QApplication>

namespace pinxel {

// The program's application object. The last resort: an exception escaping an event
// handler is shown to the user with its text, and the program goes on with the next event.
// Handlers reached through connections report their own errors (ErrorReport.h).
class ErrorReportingApplication : public QApplication {
public:
  ErrorReportingApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace pinxel
