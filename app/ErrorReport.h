#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include <concepts>
#include <functional>
#include <utility>

namespace pinxel {

// Every error the user must see goes through here: a critical message box with the
// error's text by default. Tests install their own reporter to collect the texts.
using ErrorReporter = std::function<void(QWidget* parent, const QString& text)>;

void ReportError(QWidget* parent, const QString& text);
// The same with `details` (a long list) in a scrolling area the box opens on request; an
// installed reporter gets `text` only.
void ReportError(QWidget* parent, const QString& text, const QString& details);
// Returns the reporter that was installed before.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// Reports the exception being handled; call it only inside a catch block. A standard
// exception shows its text, anything else a general message.
void ReportCurrentException(QWidget* parent);

// A handler for connect() that reports whatever the wrapped handler throws. Qt does not
// let an exception pass through its signal delivery, so every handler that can fail is
// connected through this; the program then goes on with the next event.
template <typename Handler>
class ReportingHandler {
public:
  ReportingHandler(QWidget* parent, Handler handler) : m_parent(parent), m_handler(std::move(handler)) {}

  // Constrained, so Qt can find out how many of a signal's arguments the handler takes.
  template <typename... Args>
  requires std::invocable<Handler&, Args...>
  void operator()(Args&&... args) {
    try {
      std::invoke(m_handler, std::forward<Args>(args)...);
    } catch (...) {
      ReportCurrentException(m_parent.data());
    }
  }

private:
  QPointer<QWidget> m_parent;
  Handler m_handler;
};

// ReportingHandler with its type deduced: connect(button, &X::clicked, this, Reported(this, [this] { ... })).
template <typename Handler>
ReportingHandler<std::decay_t<Handler>> Reported(QWidget* parent, Handler&& handler) {
  return {parent, std::forward<Handler>(handler)};
}

}  // namespace pinxel
