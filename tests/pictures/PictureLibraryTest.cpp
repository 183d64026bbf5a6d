/*
 * Tests scanning a folder for pictures. Only regular files named .pinx in any case are considered,
 * each is judged by its header's edition and kind, ordinary pictures are sorted by the user's
 * locale, and one new-picture page (kind with low byte 3, any edition) goes last. Entries that
 * cannot be opened are reported as errors without stopping the scan. Special files are skipped so
 * the scan never blocks.
 */
#include "pictures/PictureLibrary.h"
#include "tests/pictures/PictureTestData.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pinxel {

using namespace pinxel::test;

namespace {
class PictureLibraryScan : public ::testing::Test {
protected:
  QString folder = MakeTempFolder("library");
  void Add(const QString& name, uint32_t kind, uint32_t edition = 7) {
    // Writes a header followed by bytes the scan never needs. Edition 7 is the default because, in
    // these cases, only edition-7 ordinary pictures are listed.
    WriteBytes(folder + '/' + name, MakeHeader(1, edition, kind).ToBytes() + "rest is not read");
  }
  QStringList Names(const PictureLibrary& library) const {
    QStringList names;
    for (const QString& path : library.pictures) {
      // Every listed path must be folder + '/' + the file name, even when the folder was given
      // with a trailing slash.
      EXPECT_EQ(path, folder + '/' + QFileInfo(path).fileName());
      names << QFileInfo(path).fileName();
    }
    return names;
  }
};
}  // namespace

// Kinds with low byte 0 or 1 at edition 7 are listed, so 0x100 counts as 0. Edition 6 and kinds 4
// and 255 are left out. The page with kind 3 and edition 2 is still listed, after the sorted rest.
TEST_F(PictureLibraryScan, OrdinaryPicturesSortedThenTheNewPicturePage) {
  Add("b.pinx", 1);
  Add("A.pinx", 0);
  Add("c.pinx", 1);
  Add("0 first.pinx", 3, 2);  // the new-picture page: any edition, listed last
  Add("old.pinx", 0, 6);
  Add("four.pinx", 4);
  Add("all bits.pinx", 255);
  Add("high byte.pinx", 0x100);  // low byte 0: ordinary
  const PictureLibrary library = ScanPictureLibrary(folder);
  EXPECT_EQ(Names(library), QStringList({"A.pinx", "b.pinx", "c.pinx", "high byte.pinx", "0 first.pinx"}));
  EXPECT_TRUE(library.errors.isEmpty());
}

TEST_F(PictureLibraryScan, NamesMatchPinxInAnyCaseOnly) {
  Add("upper.PINX", 0);
  Add("mixed.Pinx", 0);
  Add("state.pinxv", 0);
  Add("backup.pinx.bak", 0);
  Add("nothing", 0);
  // .PINX and .Pinx match, while .pinxv, .pinx.bak and a name with no extension do not.
  EXPECT_EQ(Names(ScanPictureLibrary(folder + '/')), QStringList({"mixed.Pinx", "upper.PINX"}));
}

TEST_F(PictureLibraryScan, TheLastNewPicturePageListedWins) {
  Add("page one.pinx", 3);
  Add("page two.pinx", 259);  // low byte 3
  Add("picture.pinx", 0);
  QString last;
  // Both files are new-picture pages (259 has low byte 3), and only the one met last in unsorted
  // directory order is kept. The test reads that order itself, since it depends on the file
  // system.
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Unsorted))
    if (name.startsWith("page")) last = name;
  EXPECT_EQ(Names(ScanPictureLibrary(folder)), QStringList({"picture.pinx", last}));
}

TEST_F(PictureLibraryScan, ShortAndUnreadableEntriesDoNotStopTheScan) {
  Add("good.pinx", 0);
  Add("page.pinx", 3);
  // The 119-byte file is skipped without an error, while the folder named .pinx is the one error
  // reported and the other files are still listed.
  WriteBytes(folder + "/short.pinx", MakeHeader(1, 7, 0).ToBytes().left(119));
  QDir().mkdir(folder + "/folder.pinx");
  Add("another.pinx", 1);
  const PictureLibrary library = ScanPictureLibrary(folder);
  EXPECT_EQ(Names(library), QStringList({"another.pinx", "good.pinx", "page.pinx"}));
  ASSERT_EQ(library.errors.size(), 1);
  EXPECT_TRUE(library.errors[0].contains("folder.pinx")) << library.errors[0].toStdString();
}

// A FIFO would hold the scan (and the program's start) until someone wrote to it; sockets
// and devices are no pictures either. The scan runs in a child so that a hang fails here.
TEST_F(PictureLibraryScan, FifosSocketsAndDevicesArePassedOver) {
  Add("A.pinx", 0);
  Add("C.pinx", 1);
  // A FIFO, a bound Unix socket, and a link to /dev/zero are all named .pinx. The output joins
  // names and errors, so an error reported for any of them would also show as a mismatch.
  ASSERT_EQ(mkfifo(QFile::encodeName(folder + "/B.pinx").constData(), 0600), 0);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray socketPath = QFile::encodeName(folder + "/socket.pinx");
  // The socket path must fit in sun_path including its terminating zero, which the
  // zero-initialised address supplies.
  ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", folder + "/device.pinx"));

  const ChildResult scan = RunInChild(
      [&] {
        const PictureLibrary library = ScanPictureLibrary(folder);
        return (Names(library) + library.errors).join(u',').toStdString();
      },
      20);
  close(listener);
  ASSERT_TRUE(scan.finished) << "the scan waited on a special file";
  EXPECT_EQ(scan.output, "A.pinx,C.pinx");
}

TEST_F(PictureLibraryScan, MissingFolderIsAnEmptyLibrary) {
  // A folder that does not exist gives an empty library and no errors.
  const PictureLibrary library = ScanPictureLibrary(folder + "/none");
  EXPECT_TRUE(library.pictures.isEmpty());
  EXPECT_TRUE(library.errors.isEmpty());
}

TEST_F(PictureLibraryScan, OrderFollowsTheUsersCollation) {
  for (const char* name : {"Dům.pinx", "Čáp.pinx", "cibule.pinx", "Žába.pinx", "zebra.pinx", "Auto.pinx"})
    Add(QString::fromUtf8(name), 0);
  const QLocale before;
  // Under Czech collation Č sorts after c and Ž after z. The earlier default locale is restored
  // right after the scan so other tests keep it.
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  const QStringList names = Names(ScanPictureLibrary(folder));
  QLocale::setDefault(before);
  const QStringList czech = {"Auto.pinx", "cibule.pinx", "Čáp.pinx", "Dům.pinx", "zebra.pinx", "Žába.pinx"};
  EXPECT_EQ(names, czech);
}

}  // namespace pinxel
