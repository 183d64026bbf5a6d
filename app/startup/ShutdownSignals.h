#pragma once
#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace pinxel {

// The ways the system ends the program without closing its window, each led to the save a
// clean close does:
// - SIGTERM (shutdown or logout without session management), SIGHUP (the terminal went away)
//   and SIGINT (Ctrl+C): the handler only writes a byte into a pipe, whose other end the event
//   loop watches and then runs `close` there, like any other event. A second signal before the
//   loop took the first ends the program at once (a loop that does not answer).
// - The display connection breaks: Qt's X11 plugin ends the process with exit() from inside
//   the event loop, with no event that could be handled first, so `saveAtExit` runs from an
//   exit handler (the window and its state still stand then). A crash that aborts is left to
//   the background write of the colouring.
// Both only while this object lives; one at a time.
class ShutdownSignals : public QObject {
public:
  ShutdownSignals(std::function<void()> close, std::function<void()> saveAtExit, QObject* parent = nullptr);
  ~ShutdownSignals() override;

private:
  void Received();

  std::function<void()> m_close;
  int m_pipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace pinxel
