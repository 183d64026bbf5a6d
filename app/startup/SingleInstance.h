#pragma once
#include "app/startup/InstanceMessage.h"

#include <QByteArray>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace pinxel {

// One copy of the program per user. The first start holds the lock file (the named mutex,
// "Pinxel7MutexNazev") and listens on a local socket in a folder only this user may enter; a
// later start hands its request (files, `P`) over that socket and ends. A copy that died
// leaves a lock file naming a process that no longer runs, which the next start takes over,
// and a socket nobody listens on, which it replaces.
class SingleInstance : public QObject {
  Q_OBJECT

public:
  enum class Start {
    First,       // this copy holds the lock: it runs and listens
    HandedOver,  // the running copy took the request: this start ends
    Refused,     // the running copy refused the request as malformed: this start ends
    Alone,       // no running copy could be reached in time: this copy runs, without the lock
  };

  // `runtimeFolder`: the user's runtime folder; the lock file lies in it, the socket in a
  // folder of its own inside that.
  explicit SingleInstance(const QString& runtimeFolder);
  ~SingleInstance() override;

  // The user's runtime folder (the temporary folder when there is none). Works before the
  // application object exists.
  static QString RuntimeFolder();

  // Takes the lock, or hands `request` to the copy holding it. A copy that is still starting
  // up is waited for, up to `patience` for its socket and a while longer for its answer. Needs
  // no application object and no event loop.
  Start ClaimOrHandOver(const InstanceRequest& request, std::chrono::milliseconds patience = std::chrono::seconds(10));

  // With the application object made, as the first copy: listens for later starts. Returns
  // whether it does.
  bool Listen();

  // Requests of later starts are handed to `receiver` from the event loop; those that came
  // before it was set follow at once (queued).
  void SetReceiver(std::function<void(const InstanceRequest&)> receiver);

  QString SocketPath() const { return m_socketPath; }
  QString LockPath() const { return m_lockPath; }

private:
  void Accept();
  void Read(QLocalSocket* socket, QByteArray& buffer);
  void Deliver(const InstanceRequest& request);

  QString m_lockPath;
  QString m_socketPath;
  QLockFile m_lock;
  bool m_first = false;
  QLocalServer* m_server = nullptr;  // a child
  std::function<void(const InstanceRequest&)> m_receiver;
  QList<InstanceRequest> m_waiting;
};

// This start's claim: the lock, or its command line (as the system gave it) handed to the
// running copy. The exit code when this start ends here (the running copy has its request, or
// refused it); nothing when this copy runs. What went wrong is said on stderr.
std::optional<int> ClaimOrHandOverCommandLine(SingleInstance& instance, int argc, char** argv);

}  // namespace pinxel
