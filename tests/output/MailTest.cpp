/*
 * Covers the mail hand-over: file names built from a clock and a shared random generator, the
 * private folder that holds the attachment, and the mapping from xdg-email exit codes to MAPI
 * results and shown error codes. MailHandOver itself runs against a shell script named xdg-email
 * that the fixture puts first on PATH. The script records its arguments to a log and exits with a
 * chosen code after an optional pause. The tests can therefore check the exact command line and
 * each error text, and that Start returns while the script still runs. Results arrive through the
 * finished signal, waited for with QSignalSpy.
 */
#include "output/Mail.h"
#include "output/OutputErrors.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

namespace pinxel {

namespace {

TEST(UniqueFileName, LetterThenSevenClockDigitsThenExtension) {
  std::mt19937 random(7);
  // 2024-03-15 12:34:56.789 is day 45366 since 1899-12-30; with a tick of 123456 ms
  // v = 45366524391847, and the seven digits before the last one are 2439184.
  const QDateTime now(QDate(2024, 3, 15), QTime(12, 34, 56, 789));
  EXPECT_EQ(ClockDigits(now, 123456), "2439184");
  const QString name = UniqueFileName("jpg", random, now, 123456);
  EXPECT_TRUE(QRegularExpression("^[A-Z]2439184\\.jpg$").match(name).hasMatch()) << name.toStdString();
  EXPECT_TRUE(QRegularExpression("^[A-Z]2439184$").match(UniqueFileName("", random, now, 123456)).hasMatch());
  // The tick's full 32-bit range and midnight.
  EXPECT_EQ(ClockDigits(QDateTime(QDate(2024, 3, 15), QTime(0, 0)), 4294967295u), "9496729");
}

// Equal seeds must give equal names, so the letter depends only on the generator state; over 2000
// draws all 26 letters appear, A smallest and Z largest.
TEST(UniqueFileName, LetterIsDrawnFromTheSharedGeneratorOverAllOfAToZ) {
  const QDateTime now(QDate(2030, 1, 2), QTime(3, 4, 5));
  std::mt19937 a(42), b(42);
  std::set<QChar> letters;
  for (int i = 0; i < 2000; ++i) {
    const QString name = UniqueFileName("jpg", a, now, 0);
    EXPECT_EQ(name, UniqueFileName("jpg", b, now, 0));  // same seed, same names
    letters.insert(name[0]);
  }
  EXPECT_EQ(letters.size(), 26u);
  EXPECT_EQ(*letters.begin(), QChar('A'));
  EXPECT_EQ(*letters.rbegin(), QChar('Z'));
}

// Keeps only the permission bits of st_mode and returns 0 when stat fails, so a missing path can
// never pass a 0700 check.
uint ModeOf(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The folder follows the UniqueFileName pattern of a letter and seven digits, while the file
// inside always has the fixed name Obrazek.jpg.
TEST(TempFilePath, AFreshFolderOnlyThisUserMayEnterHoldingObrazekJpg) {
  std::mt19937 random(3);
  const QString parent = pinxel::test::MakeTempFolder("mail");
  const QString path = TempFilePath("jpg", random, parent);
  const QFileInfo info(path);
  EXPECT_EQ(info.fileName(), "Obrazek.jpg");
  EXPECT_TRUE(QFileInfo(info.path()).isDir());
  EXPECT_EQ(ModeOf(info.path()), 0700u);
  EXPECT_EQ(QFileInfo(info.path()).path(), parent);
  EXPECT_TRUE(QRegularExpression("^[A-Z][0-9]{7}$").match(QFileInfo(info.path()).fileName()).hasMatch());
}

// Exit 3 gives MAPI 1, exit 2 gives 11, and 1, 4, 5 and 255 give 2; through the second table these
// become 3012, 3002 and 3005, the texts the script tests expect. Unlisted values such as 4 and 99
// fall back to 3000.
TEST(MapiResults, XdgEmailExitCodesAndTheCodesShown) {
  const std::pair<int, int> exits[] = {{0, 0}, {1, 2}, {2, 11}, {3, 1}, {4, 2}, {5, 2}, {255, 2}};
  for (const auto& [exitCode, mapi] : exits) EXPECT_EQ(MapiResultFromXdgEmail(exitCode), mapi) << exitCode;
  const std::pair<int, int> codes[] = {{1, 3012},  {2, 3005},  {3, 3007},  {5, 3006},  {9, 3009},
                                       {10, 3010}, {11, 3002}, {12, 3003}, {14, 3011}, {15, 3004},
                                       {18, 3008}, {21, 3001}, {4, 3000},  {99, 3000}};
  for (const auto& [mapi, code] : codes) EXPECT_EQ(MapiErrorCode(mapi), code) << mapi;
}

// A stand-in xdg-email on PATH that records its arguments (NUL-separated) and exits as told.
class MailStub : public ::testing::Test {
protected:
  void SetUp() override {
    folder = pinxel::test::MakeTempFolder("mailstub");
    log = folder + "/args";
    savedPath = qgetenv("PATH");
    // The script folder goes first so its xdg-email is found before any installed one; the rest of
    // PATH stays for sh, printf and sleep.
    qputenv("PATH", (folder + "/bin:").toLocal8Bit() + savedPath);
    qputenv("PINXEL_STUB_LOG", log.toLocal8Bit());
    QDir().mkpath(folder + "/bin");
  }
  void TearDown() override {
    qputenv("PATH", savedPath);
    qunsetenv("PINXEL_STUB_EXIT");
  }
  // `pause`: seconds the stand-in stays open, as a mail client does while the message is written.
  void InstallStub(int exitCode, const char* pause = "0") {
    QFile script(folder + "/bin/xdg-email");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Each argument ends in a NUL, so arguments holding spaces or newlines, like the body, come
    // back intact; the exit code is read from the environment when the script runs.
    script.write(
        QByteArray("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$PINXEL_STUB_LOG\"\nsleep ") +
        pause + "\nexit $PINXEL_STUB_EXIT\n");
    script.close();
    // The owner execute bit lets the process run the script directly.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PINXEL_STUB_EXIT", QByteArray::number(exitCode));
  }
  QStringList RecordedArguments() const {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList args = QString::fromUtf8(file.readAll()).split(QChar(0));
    // The final NUL leaves an empty piece after split; dropping it also turns an empty log into an
    // empty list.
    args.removeLast();
    return args;
  }
  static QImage Picture() {
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(qRgb(0, 128, 255));
    return image;
  }
  // Hands the picture over and waits for the mail tool's answer.
  static std::string ErrorOf(MailHandOver& mail, const QImage& picture = Picture()) {
    // Yields "" on success, "busy" when Start refuses, the exception text when Start throws, "no
    // answer" after 20 s, and otherwise the first argument of finished.
    std::mt19937 random(5);
    QSignalSpy finished(&mail, &MailHandOver::finished);
    try {
      if (!mail.Start(picture, "www.example.cz", random)) return "busy";
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    if (!finished.wait(20000)) return "no answer";
    return finished.at(0).at(0).toString().toStdString();
  }

  QString folder, log;
  QByteArray savedPath;
};

TEST_F(MailStub, HandsTheJpegSubjectAndAddressToTheMailTool) {
  InstallStub(0);
  MailHandOver mail;
  EXPECT_EQ(ErrorOf(mail), "");
  const QStringList args = RecordedArguments();
  ASSERT_EQ(args.size(), 7) << args.join('|').toStdString();
  EXPECT_EQ(args[0], "--utf8");
  EXPECT_EQ(args[1], "--subject");
  EXPECT_EQ(args[2], QString::fromUtf8("Obrázek z programu Pinxel"));
  EXPECT_EQ(args[3], "--body");
  // The body is two empty lines followed by the address given to Start.
  EXPECT_EQ(args[4], "\n\nwww.example.cz");
  EXPECT_EQ(args[5], "--attach");
  const QFileInfo attachment(args[6]);
  EXPECT_EQ(attachment.fileName(), "Obrazek.jpg");
  EXPECT_TRUE(attachment.isAbsolute());
  // The attachment is still readable after finished, since the mail client may open it later.
  EXPECT_EQ(QImage(args[6]).size(), QSize(30, 20));  // left for the mail client
  // In folders only this user may enter, never the world-readable temporary folder.
  EXPECT_EQ(ModeOf(attachment.path()), 0700u);
  EXPECT_EQ(QFileInfo(attachment.path()).path(), mail.Folder());
  EXPECT_EQ(ModeOf(mail.Folder()), 0700u);
  EXPECT_FALSE(mail.Folder().startsWith(QDir::tempPath() + '/'));
}

TEST_F(MailStub, EveryFailureOfTheMailToolShowsItsErrorCode) {
  // Exits 4 and 1 both reach MAPI 2 and so share code 3005.
  const std::pair<int, const char*> cases[] = {
      {3, "Error 3012"}, {2, "Error 3002"}, {4, "Error 3005"}, {1, "Error 3005"}};
  // One MailHandOver serves all four runs, so it must accept a new Start once the previous one has
  // finished.
  MailHandOver mail;
  for (const auto& [exitCode, message] : cases) {
    InstallStub(exitCode);
    EXPECT_EQ(ErrorOf(mail), message) << exitCode;
  }
}

TEST_F(MailStub, NoMailToolIsUserAbort) {
  // With only the empty bin folder on PATH no xdg-email is found, and the result equals that of
  // exit code 3, 3012.
  qputenv("PATH", (folder + "/bin").toLocal8Bit());  // an empty folder only
  MailHandOver mail;
  EXPECT_EQ(ErrorOf(mail), "Error 3012");
}

TEST_F(MailStub, NoPictureSendsNothing) {
  InstallStub(0);
  MailHandOver mail;
  EXPECT_EQ(ErrorOf(mail, QImage()), NoPictureMessage);
  EXPECT_FALSE(mail.Busy());
  // No log was written, so the missing picture was caught before any process started.
  EXPECT_FALSE(QFile::exists(log));
}

// The mail client stays open: the event loop goes on meanwhile, a second command is refused,
// the answer comes when the client ends, and the pictures go with the hand-over.
TEST_F(MailStub, AnOpenMailClientHoldsNothingUp) {
  InstallStub(3, "2");
  QString folderOfPictures;
  {
    MailHandOver mail;
    folderOfPictures = mail.Folder();
    QSignalSpy finished(&mail, &MailHandOver::finished);
    std::mt19937 random(11);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(mail.Start(Picture(), "www.example.cz", random));
    // The script sleeps 2 s, so returning within 1.5 s shows Start does not wait for it.
    EXPECT_LT(clock.elapsed(), 1500);  // returned long before the client ends
    EXPECT_TRUE(mail.Busy());
    EXPECT_FALSE(mail.Start(Picture(), "www.example.cz", random));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_GT(ticks, 5);  // the event loop ran while the client was open
    EXPECT_EQ(finished.at(0).at(0).toString(), "Error 3012");
    EXPECT_FALSE(mail.Busy());
    EXPECT_TRUE(QFileInfo(folderOfPictures).isDir());
  }
  // The picture folder lasts as long as the MailHandOver: it is still there after finished and
  // gone once the object is destroyed.
  EXPECT_FALSE(QFileInfo::exists(folderOfPictures));
}

}  // namespace

}  // namespace pinxel
