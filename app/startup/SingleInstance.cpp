#include "app/startup/SingleInstance.h"

#include "files/PrivateFolder.h"
#include "pictures/PictureHeader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace pinxel {

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The answers on the wire: one byte.
constexpr char Accepted = 'y';
constexpr char Refused = 'n';
// How long the running copy waits for a message it has been connected for, and how many
// later starts it serves at once; more are turned away.
constexpr int ReadPatienceMs = 10'000;
constexpr int MaxConnections = 16;
// How long a later start waits for the running copy's answer once its message is sent: the
// answer comes from the event loop, which a copy still starting runs only after its window.
constexpr auto AnswerPatience = 30s;
constexpr auto RetryPause = 50ms;

// The end of a message: an empty record (no record of the message is empty).
constexpr QByteArrayView MessageEnd("\0\0", 2);

// A socket descriptor that closes itself.
class Descriptor {
public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }

private:
  int m_fd;
};

bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer &&
         peer.uid == ::geteuid();
}

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? int(left) : 0;
}

enum class Answer { Accepted, Refused, NoCopy, NoAnswer };

// Hands `message` to the copy listening at `path` and waits for its answer. Plain system
// calls: there is no application object and no event loop yet.
Answer SendToRunningCopy(const QByteArray& path, const QByteArray& message) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= qsizetype(sizeof address.sun_path)) return Answer::NoCopy;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.get() < 0) return Answer::NoCopy;
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return Answer::NoCopy;
  // Only this user's copy, never a socket someone else put there.
  if (!PeerIsThisUser(socket.get())) return Answer::NoCopy;
  const Clock::time_point deadline = Clock::now() + AnswerPatience;
  qsizetype sent = 0;
  while (sent < message.size()) {
    pollfd writable{socket.get(), POLLOUT, 0};
    if (::poll(&writable, 1, RemainingMs(deadline)) <= 0) return Answer::NoAnswer;
    const ssize_t written =
        ::send(socket.get(), message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
    if (written < 0 && errno != EINTR && errno != EAGAIN) return Answer::NoAnswer;
    if (written > 0) sent += written;
  }
  for (;;) {
    pollfd readable{socket.get(), POLLIN, 0};
    const int ready = ::poll(&readable, 1, RemainingMs(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return Answer::NoAnswer;
    char answer = 0;
    const ssize_t got = ::recv(socket.get(), &answer, 1, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) return Answer::NoAnswer;  // closed without answering: it is ending
    return answer == Accepted ? Answer::Accepted : Answer::Refused;
  }
}
}  // namespace

SingleInstance::SingleInstance(const QString& runtimeFolder)
    : m_lockPath(QDir(runtimeFolder).filePath(QStringLiteral("Pinxel%1MutexNazev").arg(EditionNumber))),
      m_lock(m_lockPath) {
  m_lock.setStaleLockTime(0);  // held for the program's life: stale only when its process is gone
  const QString folder = QDir(runtimeFolder).filePath(QStringLiteral("pinxel"));
  if (MakePrivateFolder(folder)) m_socketPath = QDir(folder).filePath(QStringLiteral("instance%1").arg(EditionNumber));
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::RuntimeFolder() { return UserRuntimeFolder(); }

SingleInstance::Start SingleInstance::ClaimOrHandOver(const InstanceRequest& request,
                                                      std::chrono::milliseconds patience) {
  const QByteArray message = EncodeInstanceRequest(request);
  const Clock::time_point deadline = Clock::now() + patience;
  for (;;) {
    if (m_lock.tryLock(0)) {
      m_first = true;
      return Start::First;
    }
    // A folder the lock cannot be made in: no copy can hold it, so none is waited for.
    if (m_lock.error() != QLockFile::LockFailedError) return Start::Alone;
    if (!m_socketPath.isEmpty() && !message.isEmpty()) {
      switch (SendToRunningCopy(QFile::encodeName(m_socketPath), message)) {
        case Answer::Accepted: return Start::HandedOver;
        case Answer::Refused: return Start::Refused;
        case Answer::NoCopy:  // not listening yet, or ended meanwhile
        case Answer::NoAnswer: break;
      }
    }
    if (Clock::now() >= deadline) return Start::Alone;
    std::this_thread::sleep_for(RetryPause);
  }
}

bool SingleInstance::Listen() {
  if (!m_first || m_socketPath.isEmpty() || m_server) return m_server != nullptr;
  // The lock is ours, so a socket there is one a copy that died left behind.
  QLocalServer::removeServer(m_socketPath);
  auto* server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  server->setMaxPendingConnections(MaxConnections);
  if (!server->listen(m_socketPath)) {
    std::fprintf(stderr, "pinxel: další spuštění nepředá soubory tomuto oknu: %s\n", qPrintable(server->errorString()));
    delete server;
    return false;
  }
  m_server = server;
  connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::Accept);
  // Once the window has closed, a later start waits for the lock instead of an answer.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
    m_server->close();
    for (QLocalSocket* socket : findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly)) socket->abort();
  });
  return true;
}

void SingleInstance::Accept() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    socket->setParent(this);
    const int open = int(findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly).size());
    if (open > MaxConnections || !PeerIsThisUser(int(socket->socketDescriptor()))) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] { Read(socket, *buffer); });
    // A start that connects and then says nothing is not waited for.
    QTimer::singleShot(ReadPatienceMs, socket, [socket] { socket->abort(); });
    Read(socket, *buffer);
  }
}

void SingleInstance::Read(QLocalSocket* socket, QByteArray& buffer) {
  buffer += socket->read(InstanceMessageLimits::MaxBytes + 1 - buffer.size());
  const qsizetype end = buffer.indexOf(MessageEnd);
  if (end < 0 && buffer.size() <= InstanceMessageLimits::MaxBytes) return;  // more to come
  // Exactly one message, ended where the first empty record stands; nothing after it.
  std::optional<InstanceRequest> request;
  if (end >= 0 && end + MessageEnd.size() == buffer.size() && socket->bytesAvailable() == 0)
    request = DecodeInstanceRequest(buffer);
  buffer.clear();
  disconnect(socket, &QLocalSocket::readyRead, this, nullptr);  // one answer per connection
  socket->write(request ? &Accepted : &Refused, 1);
  socket->disconnectFromServer();
  if (request) Deliver(*request);
}

void SingleInstance::Deliver(const InstanceRequest& request) {
  if (!m_receiver) {
    m_waiting << request;
    return;
  }
  QTimer::singleShot(0, this, [this, request] {
    if (m_receiver) m_receiver(request);
  });
}

void SingleInstance::SetReceiver(std::function<void(const InstanceRequest&)> receiver) {
  m_receiver = std::move(receiver);
  for (const InstanceRequest& request : std::exchange(m_waiting, {})) Deliver(request);
}

std::optional<int> ClaimOrHandOverCommandLine(SingleInstance& instance, int argc, char** argv) {
  QList<QByteArray> arguments;
  for (int i = 0; i < argc; ++i) arguments << QByteArray(argv[i]);
  const InstanceRequest request = RequestOfCommandLine(arguments);
  if (EncodeInstanceRequest(request).isEmpty()) {
    std::fputs("pinxel: Tolik souborů najednou Pinxel nepřevezme.\n", stderr);
    return 2;
  }
  switch (instance.ClaimOrHandOver(request)) {
    case SingleInstance::Start::First: return std::nullopt;
    case SingleInstance::Start::HandedOver: return 0;
    case SingleInstance::Start::Refused: std::fputs("pinxel: Spuštěný Pinxel požadavek nepřijal.\n", stderr); return 1;
    case SingleInstance::Start::Alone:
      std::fputs("pinxel: Spuštěný Pinxel neodpovídá, spouští se další okno.\n", stderr);
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace pinxel
