// Replacing a file so that a reader, a kill or a full disk never finds half of it.
#include "files/AtomicFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utime.h>

namespace pinxel {

namespace {
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class AtomicFile : public ::testing::Test {
protected:
  QString folder = test::MakeTempFolder("atomic");
  QString target = folder + "/Kočka.pinxv";
};
}  // namespace

TEST_F(AtomicFile, WritesThePiecesInOrderAndKeepsTheOldPermissions) {
  EXPECT_EQ(ReplaceFileAtomically(target, {"head", "", "tail"}), 0);
  EXPECT_EQ(Read(target), "headtail");
  ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
  EXPECT_EQ(ReplaceFileAtomically(target, {"new"}), 0);
  EXPECT_EQ(Read(target), "new");
  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(folder), QStringList{"Kočka.pinxv"});
}

// A disk that fills up in the middle of the write, as root too: a file size limit makes the
// write fail the way a full disk does. In a child, so the limit goes with it.
TEST_F(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  Write(target, "old colouring");
  const test::ChildResult result = test::RunInChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    return std::to_string(ReplaceFileAtomically(target, {QByteArray(3000, 'a'), QByteArray(3000, 'b')}));
  });
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.output, std::to_string(EFBIG));
  EXPECT_EQ(Read(target), "old colouring");
  EXPECT_EQ(Entries(folder), QStringList{"Kočka.pinxv"});

  // A folder in the file's place, and a folder that is not there.
  QDir().mkdir(folder + "/Pes.pinxv");
  EXPECT_EQ(ReplaceFileAtomically(folder + "/Pes.pinxv", {"x"}), EISDIR);
  EXPECT_EQ(ReplaceFileAtomically(folder + "/none/Pes.pinxv", {"x"}), ENOENT);
  EXPECT_EQ(Entries(folder), (QStringList{"Kočka.pinxv", "Pes.pinxv"}));
}

TEST_F(AtomicFile, ReadOnlyFolderAnswersItsErrorAndHarmsNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root; the size-limit case covers a failing write";
  Write(target, "old colouring");
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(ReplaceFileAtomically(target, {"new"}), EACCES);
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(Read(target), "old colouring");
}

// What a killed writer left is cleared on the next write of the same name; a temporary file a
// live writer holds locked, one of another name, and a fresh one are left alone.
TEST_F(AtomicFile, LeftoversOfAKilledWriterGoOnTheNextWrite) {
  const QString leftover = folder + "/.Kočka.pinxv.123456.part";
  const QString held = folder + "/.Kočka.pinxv.654321.part";
  const QString fresh = folder + "/.Kočka.pinxv.111111.part";
  const QString other = folder + "/.Pes.pinxv.123456.part";
  for (const QString& path : {leftover, held, fresh, other}) Write(path, "half");
  const utimbuf old{1000000000, 1000000000};
  for (const QString& path : {leftover, held, other}) ::utime(QFile::encodeName(path).constData(), &old);
  QFile holder(held);
  ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
  ASSERT_EQ(::flock(holder.handle(), LOCK_EX), 0);

  EXPECT_EQ(ReplaceFileAtomically(target, {"new"}), 0);
  EXPECT_EQ(Entries(folder), (QStringList{".Kočka.pinxv.111111.part", ".Kočka.pinxv.654321.part",
                                          ".Pes.pinxv.123456.part", "Kočka.pinxv"}));
}

}  // namespace pinxel
