/*
 * Checks how bundled pictures are offered to the user's Data folder, first as a plan over name
 * lists and then as a run against real folders. PlanBundleOffer takes the bundle's names, the
 * names already offered and the names present in Data. It returns the names to copy and the
 * present names to add to the record. OfferBundledPictures applies such a plan between a bundle
 * folder, a Data folder and a record file, and returns one line of text per problem. An empty list
 * means it succeeded.
 */
#include "app/startup/BundledPictures.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace pinxel {

namespace {

// A name is copied only when it is in the bundle, not in the record and not present. A present but
// unrecorded name is remembered instead, so deleting it later does not bring it back. A lone
// .pinxv does not count as the picture being there, and "a.pinx" differs from "A.pinx".
TEST(PlanBundleOffer, CopiesOnlyNamesNeverOfferedAndNotThere) {
  struct Case {
    const char* what;
    QStringList bundle, offered, present;
    QStringList copy, remember;
  };
  const Case cases[] = {
      {"a fresh user gets everything", {"A.pinx", "B.pinx"}, {}, {}, {"A.pinx", "B.pinx"}, {}},
      {"a picture the parent deleted stays away", {"A.pinx", "B.pinx"}, {"A.pinx", "B.pinx"}, {"B.pinx"}, {}, {}},
      {"a picture already there is kept and remembered", {"A.pinx"}, {}, {"A.pinx", "A.pinxv"}, {}, {"A.pinx"}},
      {"a later version adds only its new picture", {"A.pinx", "N.pinx"}, {"A.pinx"}, {}, {"N.pinx"}, {}},
      {"a colouring alone does not stop its picture", {"A.pinx"}, {}, {"A.pinxv"}, {"A.pinx"}, {}},
      {"names differing in case are different files", {"a.pinx"}, {"A.pinx"}, {"A.pinx"}, {"a.pinx"}, {}},
  };
  // Each row is checked on its own, and a failure names the row by its `what` text.
  for (const Case& c : cases) {
    const BundleOffer offer = PlanBundleOffer(c.bundle, c.offered, c.present);
    EXPECT_EQ(offer.copy, c.copy) << c.what;
    EXPECT_EQ(offer.remember, c.remember) << c.what;
  }
}

// Each test gets a fresh temporary root. Creating Data also creates its parent "pinxel" folder,
// which is the folder the record file lives in.
class OfferBundledPicturesTest : public ::testing::Test {
protected:
  void SetUp() override {
    const QString root = pinxel::test::MakeTempFolder("bundle");
    bundle = root + "/share/pictures";
    data = root + "/pinxel/Data";
    record = root + "/pinxel/offered-pictures.txt";
    QDir().mkpath(bundle);
    QDir().mkpath(data);
  }
  // The ASSERT_TRUE inside this helper ends only the helper when the open fails, not the calling
  // test.
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // An unreadable file reads as an empty array, so a comparison against it fails instead of
  // stopping the test.
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Hidden files are listed as well, sorted by name, so a temporary dotfile left behind would show
  // up in the comparison.
  QStringList DataNames() const { return QDir(data).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

  QString bundle, data, record;
};

// readme.txt is not a .pinx and is ignored. Pes.pinx is already present, so it is kept with its
// own bytes and only recorded. Kočka checks a non-ASCII file name.
TEST_F(OfferBundledPicturesTest, CopiesNewPicturesOnceAndNeverOverwritesOrBringsBack) {
  Write(bundle + "/Kočka.pinx", "cat");
  Write(bundle + "/Pes.pinx", "dog");
  Write(bundle + "/readme.txt", "not a picture");
  Write(data + "/Pes.pinx", "the user's own dog");
  Write(data + "/Pes.pinxv", "its colouring");

  EXPECT_TRUE(OfferBundledPictures(bundle, data, record).isEmpty());
  // Only whole pictures, no temporary files left behind; what was there is untouched.
  EXPECT_EQ(DataNames(), QStringList({"Kočka.pinx", "Pes.pinx", "Pes.pinxv"}));
  EXPECT_EQ(Read(data + "/Kočka.pinx"), "cat");
  EXPECT_EQ(Read(data + "/Pes.pinx"), "the user's own dog");
  EXPECT_EQ(Read(data + "/Pes.pinxv"), "its colouring");
  EXPECT_EQ(ReadOfferedRecord(record), QStringList({"Kočka.pinx", "Pes.pinx"}));

  // The parent deletes the cat; a later version brings a fish.
  QFile::remove(data + "/Kočka.pinx");
  // The second run skips Kočka because the record names it, copies only Ryba, and adds Ryba to the
  // record after the names already there.
  Write(bundle + "/Ryba.pinx", "fish");
  EXPECT_TRUE(OfferBundledPictures(bundle, data, record).isEmpty());
  EXPECT_EQ(DataNames(), QStringList({"Pes.pinx", "Pes.pinxv", "Ryba.pinx"}));
  EXPECT_EQ(ReadOfferedRecord(record), QStringList({"Kočka.pinx", "Pes.pinx", "Ryba.pinx"}));
}

TEST_F(OfferBundledPicturesTest, MissingBundleIsNoErrorAndChangesNothing) {
  // An empty path and a path that does not exist are both treated as "no bundle": there are no
  // problems, no copies and no record file.
  for (const QString& folder : {QString(), bundle + "/missing"}) {
    EXPECT_TRUE(OfferBundledPictures(folder, data, record).isEmpty()) << folder.toStdString();
    EXPECT_TRUE(DataNames().isEmpty());
    EXPECT_FALSE(QFile::exists(record));
  }
}

// With a regular file where Data should be, the run reports one problem naming the Data path. It
// records nothing, so both pictures are still unoffered on the next run.
TEST_F(OfferBundledPicturesTest, UnwritableDataFolderIsReportedInOneLineAndOfferedAgain) {
  Write(bundle + "/A.pinx", "a");
  Write(bundle + "/B.pinx", "b");
  // A file where the Data folder should be: no copy can be made there (also as root).
  QDir(data).removeRecursively();
  Write(data, "in the way");
  const QStringList problems = OfferBundledPictures(bundle, data, record);
  ASSERT_EQ(problems.size(), 1);
  EXPECT_TRUE(problems[0].contains(data)) << problems[0].toStdString();
  EXPECT_EQ(ReadOfferedRecord(record), QStringList());

  // Once the folder is usable, the pictures come.
  QFile::remove(data);
  // Once Data is a real folder, the same bundle is copied in full, because the failed run recorded
  // none of its names.
  QDir().mkpath(data);
  EXPECT_TRUE(OfferBundledPictures(bundle, data, record).isEmpty());
  EXPECT_EQ(DataNames(), QStringList({"A.pinx", "B.pinx"}));
}

// The record path is a folder. The run must report it and copy nothing, not treat an unreadable
// record as an empty one.
TEST_F(OfferBundledPicturesTest, UnreadableRecordOffersNothing) {
  // A folder where the record should be: it cannot be read (also as root), so nothing is
  // known about what was offered, and a deleted picture must not come back.
  QDir().mkpath(record);
  Write(bundle + "/A.pinx", "a");
  const QStringList problems = OfferBundledPictures(bundle, data, record);
  ASSERT_EQ(problems.size(), 1);
  EXPECT_TRUE(problems[0].contains(record)) << problems[0].toStdString();
  EXPECT_TRUE(DataNames().isEmpty());
}

TEST_F(OfferBundledPicturesTest, RecordIgnoresCommentsAndBlankLines) {
  // "# offered", the blank line and "# B.pinx" are skipped, and "A.pinx\r\n" counts as A.pinx. So
  // A is taken as offered, and only B is copied.
  Write(record, "# offered\n\nA.pinx\r\n# B.pinx\n");
  Write(bundle + "/A.pinx", "a");
  Write(bundle + "/B.pinx", "b");
  EXPECT_TRUE(OfferBundledPictures(bundle, data, record).isEmpty());
  EXPECT_EQ(DataNames(), QStringList({"B.pinx"}));
}

}  // namespace

}  // namespace pinxel
