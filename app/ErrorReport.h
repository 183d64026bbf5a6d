#pragma once
#include <QString>
#include <functional>

class QWidget;

// Every error the user must see goes through here: a critical message box with the
// error's text by default. Tests install their own reporter to collect the texts.
using ErrorReporter = std::function<void(QWidget* parent, const QString& text)>;

void ReportError(QWidget* parent, const QString& text);
// Returns the reporter that was installed before.
ErrorReporter SetErrorReporter(ErrorReporter reporter);
