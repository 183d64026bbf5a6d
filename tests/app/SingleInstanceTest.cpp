// One copy per user: the message a later start sends, and the hand-over between two claims on
// one runtime folder (the real program's is in the end-to-end session).
#include "app/settings/PinxCfg.h"
#include "app/startup/InstanceMessage.h"
#include "app/startup/LaterStart.h"
#include "app/startup/SingleInstance.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pinxel {

namespace {

using namespace std::chrono_literals;
using Limits = std::pair<const char*, QByteArray>;

// Builds a raw wire message by ending each record with a NUL and adding one more NUL to close the
// whole. For example {"pinxel-open-1", "S"} gives "pinxel-open-1\0S\0\0". The refusal tests use it
// to hand-craft messages the encoder itself would never produce.
QByteArray Message(std::initializer_list<QByteArrayView> records) {
  QByteArray message;
  for (QByteArrayView record : records) message += record.toByteArray() + '\0';
  return message + '\0';
}

// Every request must encode to a non-empty message and decode back equal. That includes the empty
// request and paths with spaces, bytes that are not valid UTF-8, and a newline, so paths have to
// travel as raw bytes rather than text.
TEST(InstanceMessage, RequestsSurviveTheWireWithTheirPathsBytes) {
  const InstanceRequest requests[] = {
      {},
      {true, {}},
      {false, {"/home/eva/kocka.png"}},
      {true, {"/a b/c.png", QByteArray("/nov\xe9/\xff\n.jpg"), "/x"}},
  };
  for (const InstanceRequest& request : requests) {
    const QByteArray message = EncodeInstanceRequest(request);
    ASSERT_FALSE(message.isEmpty());
    EXPECT_EQ(DecodeInstanceRequest(message), request) << message.toStdString();
  }
}

TEST(InstanceMessage, AnythingElseIsRefused) {
  // A slash followed by MaxPathBytes letters, so the path is still absolute but one byte longer
  // than the path limit allows.
  const QByteArray longPath = '/' + QByteArray(InstanceMessageLimits::MaxPathBytes, 'a');
  QByteArray manyFiles = QByteArray("pinxel-open-1") + '\0';
  // The loop runs from 0 through MaxFiles inclusive, so this writes MaxFiles + 1 file records, one
  // more than allowed, before the closing NUL below.
  for (int i = 0; i <= InstanceMessageLimits::MaxFiles; ++i) manyFiles += "F/" + QByteArray::number(i) + '\0';
  manyFiles += '\0';
  // Each case breaks exactly one rule of the format, as its label says. The last case puts
  // MaxBytes slashes into a single record, so the whole message goes past MaxBytes.
  const Limits cases[] = {
      {"empty", QByteArray()},
      {"only the end", QByteArray(2, '\0')},
      {"another header", Message({"pinxel-open-2", "S"})},
      {"no header", Message({"S"})},
      {"no end", Message({"pinxel-open-1", "F/a.png"}).chopped(1)},
      {"something after the end", Message({"pinxel-open-1"}) + "F/a.png"},
      {"an end before the end", Message({"pinxel-open-1", "", "S"})},
      {"a relative path", Message({"pinxel-open-1", "Fkocka.png"})},
      {"an empty path", Message({"pinxel-open-1", "F"})},
      {"an unknown record", Message({"pinxel-open-1", "X/a"})},
      {"the settings twice", Message({"pinxel-open-1", "S", "S"})},
      {"a path too long", Message({"pinxel-open-1", 'F' + longPath})},
      {"too many files", manyFiles},
      {"too large", Message({"pinxel-open-1", 'F' + QByteArray(InstanceMessageLimits::MaxBytes, '/')})},
  };
  // Decoding gives a value that tests false for a refused message, and every case here must be
  // refused.
  for (const auto& [what, message] : cases) EXPECT_FALSE(DecodeInstanceRequest(message)) << what;
  // The sender never makes such a message either.
  EXPECT_TRUE(EncodeInstanceRequest({false, {"kocka.png"}}).isEmpty());
  EXPECT_TRUE(EncodeInstanceRequest({false, {longPath}}).isEmpty());
}

// Relative paths are resolved against the current folder in its file-name encoding. "p" or "P"
// right after the program name asks for the settings. After a path has come, "P" is just a file
// name. Toolkit options are dropped together with their values: "-platform" takes "offscreen" and
// "--display" takes ":1", while "-reverse" takes nothing.
TEST(InstanceMessage, CommandLineWithoutTheToolkitsOptions) {
  const QByteArray here = QFile::encodeName(QDir::currentPath());
  struct Case {
    QList<QByteArray> arguments;
    InstanceRequest expected;
  };
  const Case cases[] = {
      {{"pinxel"}, {}},
      {{"pinxel", "p"}, {true, {}}},
      {{"pinxel", "P", "/obr/a.png", "b.png"}, {true, {"/obr/a.png", here + "/b.png"}}},
      {{"pinxel", "-platform", "offscreen", "P"}, {true, {}}},
      {{"pinxel", "--display", ":1", "/a.png", "-reverse"}, {false, {"/a.png"}}},
      {{"pinxel", "/a.png", "P"}, {false, {"/a.png", here + "/P"}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RequestOfCommandLine(c.arguments), c.expected) << c.arguments.join(' ').toStdString();
}

// Each test gets its own fresh runtime folder, so its lock and socket meet no other test's claims.
class InstanceTest : public ::testing::Test {
protected:
  void SetUp() override { runtime = test::MakeTempFolder(QStringLiteral("runtime")); }

  // A later start's claim runs on a helper, as it would in its own process, while this
  // thread's event loop lets the first copy answer.
  SingleInstance::Start LaterClaim(const InstanceRequest& request, std::chrono::milliseconds patience = 10s) {
    // The claim runs on another thread; request and patience are captured by value, and this is
    // captured only for runtime.
    auto claim = std::async(std::launch::async, [this, request, patience] {
      SingleInstance later(runtime);
      return later.ClaimOrHandOver(request, patience);
    });
    while (claim.wait_for(0s) != std::future_status::ready) QTest::qWait(10);
    return claim.get();
  }

  QString runtime;
};

TEST_F(InstanceTest, ALaterStartHandsItsRequestToTheFirstAndEnds) {
  SingleInstance first(runtime);
  // The first claim in an empty runtime folder must win; Listen then opens the socket that later
  // claims connect to.
  ASSERT_EQ(first.ClaimOrHandOver({}), SingleInstance::Start::First);
  ASSERT_TRUE(first.Listen());
  // The socket lies in a folder only this user may enter.
  struct stat folder {};
  // stat the socket's parent folder; masking with 0777 keeps only the permission bits, which must
  // be exactly 0700.
  ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(first.SocketPath()).path()).constData(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  // A request that comes before the window is ready waits for it.
  const InstanceRequest early{false, {"/obr/kocka.png"}};
  // This hand-over happens before any receiver is set. The checks below show it is held and
  // delivered first, in arrival order, once SetReceiver is called.
  EXPECT_EQ(LaterClaim(early), SingleInstance::Start::HandedOver);
  QList<InstanceRequest> received;
  first.SetReceiver([&received](const InstanceRequest& request) { received << request; });
  const InstanceRequest settings{true, {}};
  EXPECT_EQ(LaterClaim(settings), SingleInstance::Start::HandedOver);
  // QTRY_COMPARE keeps the event loop running until both requests have arrived or the wait times
  // out.
  QTRY_COMPARE(received.size(), 2);
  EXPECT_EQ(received[0], early);
  EXPECT_EQ(received[1], settings);
}

// A raw client connects over the Unix socket, writes a malformed message and reads one reply byte.
// The three messages carry a relative path, an unknown header, and bytes after the end; each must
// get 'n' and none may reach the receiver.
TEST_F(InstanceTest, AMalformedMessageIsRefusedAndDeliversNothing) {
  SingleInstance first(runtime);
  ASSERT_EQ(first.ClaimOrHandOver({}), SingleInstance::Start::First);
  ASSERT_TRUE(first.Listen());
  int received = 0;
  first.SetReceiver([&received](const InstanceRequest&) { ++received; });
  const QByteArray path = QFile::encodeName(first.SocketPath());
  for (const QByteArray& message :
       {Message({"pinxel-open-1", "Fkocka.png"}), Message({"nonsense"}), Message({"pinxel-open-1", "S"}) + "more"}) {
    auto answer = std::async(std::launch::async, [&path, message] {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      // The address is zero-initialised, so the copied path stays NUL-terminated as long as it is
      // shorter than sun_path.
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
      // The reply stays 0 when connect or write fails, so a failed exchange shows up as a mismatch
      // against 'n'.
      char reply = 0;
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          ::write(fd, message.constData(), size_t(message.size())) == message.size())
        (void)::read(fd, &reply, 1);
      ::close(fd);
      return reply;
    });
    while (answer.wait_for(0s) != std::future_status::ready) QTest::qWait(10);
    EXPECT_EQ(answer.get(), 'n') << message.toStdString();
  }
  // Gives the event loop time to deliver anything that was wrongly accepted before the count is
  // checked.
  QTest::qWait(50);
  EXPECT_EQ(received, 0);
}

// A copy killed hard leaves its lock file and its socket behind; the next start runs at once.
TEST_F(InstanceTest, WhatADeadCopyLeftDoesNotBlockTheNextStart) {
  // A SingleInstance that never calls ClaimOrHandOver, used only to learn where the lock and the
  // socket lie.
  QString lockPath, socketPath;
  {
    SingleInstance dead(runtime);
    lockPath = dead.LockPath();
    socketPath = dead.SocketPath();
  }
  // Starting and waiting for `true` yields the id of a process that has already exited.
  QProcess gone;
  gone.start(QStringLiteral("true"), {});
  ASSERT_TRUE(gone.waitForStarted());
  const qint64 deadProcess = gone.processId();
  ASSERT_TRUE(gone.waitForFinished());
  QFile lock(lockPath);
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  // The lock names the exited process, the program and this host, each on its own line, as a copy
  // killed hard would leave it.
  lock.write(QByteArray::number(deadProcess) + "\npinxel\n" + QSysInfo::machineHostName().toUtf8() + '\n');
  lock.close();
  {
    // A socket file nobody listens on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // bind creates the socket file; closing without listen leaves a file that nothing accepts on.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  SingleInstance next(runtime);
  // Even with only 100 ms of patience the claim wins, so neither the stale lock nor the stale
  // socket holds it up.
  EXPECT_EQ(next.ClaimOrHandOver({}, 100ms), SingleInstance::Start::First);
  EXPECT_TRUE(next.Listen());
  // A later start can hand over to the new copy, so its socket replaced the one left behind.
  EXPECT_EQ(LaterClaim({true, {}}), SingleInstance::Start::HandedOver);
}

// A copy holding the lock that never answers does not keep a start from running.
TEST_F(InstanceTest, ACopyThatNeverListensIsWaitedForOnlyAWhile) {
  SingleInstance silent(runtime);
  ASSERT_EQ(silent.ClaimOrHandOver({}), SingleInstance::Start::First);
  // The holder never calls Listen, so after 200 ms the later claim gives up with Alone instead of
  // HandedOver.
  EXPECT_EQ(LaterClaim({false, {"/a.png"}}, 200ms), SingleInstance::Start::Alone);
}

}  // namespace

using test::ModalScript;
using test::WindowTest;

// `pinxel P` while another dialog of the window is open: the settings dialog comes once that
// one has closed, on the window.
TEST_F(WindowTest, ALaterStartsSettingsWaitForTheOpenDialog) {
  TMainFrm& w = Open();
  QMessageBox box(QMessageBox::Information, QStringLiteral("Pinxel"), QStringLiteral("jiné okno"), QMessageBox::Ok, &w);
  bool boxStillOpen = true;
  QWidget* settingsOwner = nullptr;
  {
    // The first step asks for the settings while the box is up and presses Escape on the box 100
    // ms later. The second step records, for the next dialog, whether the box was still visible
    // and, if that dialog is the settings dialog, its parent.
    ModalScript script({
        [&](QWidget*) {
          AnswerLaterStart(w, {true, {}});
          QTimer::singleShot(100, &box, [&box] { QTest::keyClick(&box, Qt::Key_Escape); });
        },
        [&](QWidget* dialog) {
          boxStillOpen = box.isVisible();
          if (qobject_cast<TPinxCfgDlg*>(dialog)) settingsOwner = dialog->parentWidget();
          QTest::keyClick(dialog, Qt::Key_Escape);
        },
    });
    box.exec();
    // The wait stays inside the scope so that the script is still alive when the settings dialog
    // appears.
    QTRY_VERIFY(settingsOwner != nullptr);
  }
  EXPECT_FALSE(boxStillOpen);
  EXPECT_EQ(settingsOwner, &w);
}

}  // namespace pinxel
