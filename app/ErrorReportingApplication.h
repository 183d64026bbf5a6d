#pragma once
#include <QApplication>

// The program's application object. An exception escaping an event handler is shown to
// the user with its text, and the program goes on with the next event.
class ErrorReportingApplication : public QApplication {
public:
  ErrorReportingApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
