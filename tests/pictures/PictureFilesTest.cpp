/*
 * Tests loading .pinx pictures and their .pinxv colouring states, and writing the states. It
 * covers the order in which header checks run, what a failed load leaves in the bitmap, header and
 * stream, the Czech error texts that name the file, the state preferred over the picture, damaged
 * states reported apart and set aside, and failed writes that keep the old state. A fixture gives
 * each test a fresh folder, file names with a non-ASCII letter, two test images and a generator
 * with a fixed seed, so stamps repeat from run to run.
 */
#include "pictures/Bmp.h"
#include "pictures/PictureFiles.h"
#include "pictures/PictureLibrary.h"
#include "tests/pictures/PictureTestData.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pinxel {

using namespace pinxel::test;

namespace {
// Turns a load into one comparable string: the error text, or "(loaded)" on success. prefer is
// passed straight on as the choice between the state and the picture.
std::string LoadError(const QString& path, QImage& bitmap, PictureHeader& header, QByteArray& loadStream,
                      bool prefer = true) {
  try {
    LoadPicture(bitmap, path, prefer, header, loadStream);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "(loaded)";
}

// Reads a header from memory through a QBuffer, so header checks need no file. An empty string
// means the header was accepted.
std::string HeaderError(const QByteArray& bytes, PictureHeader& header) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  try {
    ReadPictureHeader(buffer, header);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

class PictureFiles : public ::testing::Test {
protected:
  // Default member initialisers run in declaration order, so folder must stay above picture and
  // state, which are built from it.
  QString folder = MakeTempFolder("picture-files");
  QString picture = folder + "/Kočka.pinx";
  QString state = folder + "/Kočka.pinxv";
  QImage drawing = TestImage(37, 23);
  QImage coloured = TestImage(19, 11).mirrored();
  std::mt19937 random{2024};
  QImage bitmap;
  PictureHeader header;
  QByteArray loadStream;
};
}  // namespace

// Only the file name's extension is replaced, and .PINX matches too. A dot in a folder name is not
// an extension, so "/data.old/picture" gets .pinxv appended. A name that is only ".pinx" becomes
// ".pinxv".
TEST(ColouringStateName, ReplacesOnlyTheFileNamesExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/data/Kočka.pinx", "/data/Kočka.pinxv"},
      {"/data/Hasičské auto.PINX", "/data/Hasičské auto.pinxv"},
      {"/data/a.b.pinx", "/data/a.b.pinxv"},
      {"/data.old/picture", "/data.old/picture.pinxv"},
      {"picture", "picture.pinxv"},
      {"/data/.pinx", "/data/.pinxv"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ColouringStateFileName(QString::fromUtf8(in)), QString::fromUtf8(out));
}

TEST(PictureHeaderRead, SignatureFirstThenVersion) {
  // The signature is checked before the version, so "XXXX" with version 2 is a wrong type, not a
  // wrong version. Every version up to 1 passes, negatives included. The signature comparison is
  // case-sensitive.
  const struct {
    const char* signature;
    int32_t version;
    const char* error;
  } cases[] = {{"PNXV", 0, ""},
               {"PNXV", 1, ""},
               {"PNXV", -1, ""},
               {"PNXV", INT32_MIN, ""},
               {"PNXV", 2, "Wrong file version!"},
               {"PNXV", INT32_MAX, "Wrong file version!"},
               {"PNXW", 1, "Wrong file type!"},
               {"pnxv", 1, "Wrong file type!"},
               {"XXXX", 2, "Wrong file type!"}};
  for (const auto& c : cases) {
    // The arguments are version, edition and kind. 259 puts a value in the kind's higher bytes so
    // the round trip covers them.
    PictureHeader written = MakeHeader(c.version, 3, 259);
    std::copy_n(c.signature, 4, written.Signature.begin());
    PictureHeader read;
    EXPECT_EQ(HeaderError(written.ToBytes(), read), c.error) << c.signature << " " << c.version;
    // The rejected header is kept as read.
    EXPECT_EQ(read.ToBytes(), written.ToBytes());
  }
}

TEST(PictureHeaderRead, ShortInputIsAWrongTypeNeverAnOlderHeader) {
  const QByteArray valid = MakeHeader(1, 7, 3).ToBytes();
  // 0 bytes, the 4-byte signature alone, and 119 bytes (one short of the 120-byte header) all fail
  // as a wrong type. The 0x55 kind put in beforehand must not survive.
  for (int length : {0, 4, 119}) {
    PictureHeader header = MakeHeader(1, 7, 0x55);
    EXPECT_EQ(HeaderError(valid.left(length), header), "Wrong file type!") << length;
    // What was read, then zeros: nothing of the earlier header.
    EXPECT_EQ(header.ToBytes(), valid.left(length) + QByteArray(120 - length, '\0')) << length;
  }
}

TEST_F(PictureFiles, PictureFileLoadsWithItsHeaderAndDecompressedStream) {
  WriteBytes(picture, PictureFileBytes(drawing, MakeHeader(0, 6, 4)));
  LoadPicture(bitmap, picture, true, header, loadStream);
  EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
  EXPECT_EQ(bitmap, drawing);
  // Edition and kind do not matter when a picture is asked for by name.
  EXPECT_EQ(header.Edition, 6u);
  EXPECT_EQ(header.PictureKind, 4u);
  // The stream holds the decompressed file content, which is the picture's 24-bit BMP.
  EXPECT_EQ(loadStream, EncodeBmp24(drawing));
}

TEST_F(PictureFiles, CommittedFixturesStillLoad) {
  // small.png is the reference for small.pinx, and its red pixel at (3, 5) shows the fixture was
  // found and decoded.
  const QImage expected(DataPath("pictures/small.png"));
  ASSERT_EQ(expected.pixel(3, 5), qRgb(255, 0, 0));
  ASSERT_FALSE(expected.isNull());
  LoadPicture(bitmap, DataPath("pictures/small.pinx"), false, header, loadStream);
  QImage pixels = expected.convertToFormat(QImage::Format_RGB32);
  pixels.setColorSpace({});  // BMP pixels carry no colour space
  EXPECT_EQ(bitmap, pixels);
  EXPECT_EQ(header.PictureKind, 3u);
  // A colouring-state file written by an earlier build, with 8-bit pixels inside.
  QFile::copy(DataPath("pictures/small.pinx"), picture);
  QFile::copy(DataPath("pictures/small-8bit.pinxv"), state);
  // The state is preferred, so the 9x7 colouring comes back as RGB32 even though its pixels are
  // stored with 8 bits, and the header is the state's own, with kind 0.
  LoadPicture(bitmap, picture, true, header, loadStream);
  EXPECT_EQ(bitmap.size(), QSize(9, 7));
  EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
  EXPECT_EQ(bitmap.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(bitmap.pixel(4, 3), qRgb(255, 0, 0));
  EXPECT_EQ(header.PictureKind, 0u);
}

TEST_F(PictureFiles, RejectedHeaderLeavesBitmapAndEmptiesTheStream) {
  const QImage before = TestImage(4, 4);
  for (const auto& [version, signature, message] :
       {std::tuple(1, "XNXV", "Wrong file type!"), std::tuple(2, "PNXV", "Wrong file version!")}) {
    PictureHeader bad = MakeHeader(version, 7, 1);
    std::copy_n(signature, 4, bad.Signature.begin());
    WriteBytes(picture, PictureFileBytes(drawing, bad));
    bitmap = before;
    loadStream = "left over";
    EXPECT_EQ(LoadError(picture, bitmap, header, loadStream), message);
    EXPECT_EQ(bitmap, before);
    EXPECT_EQ(header.ToBytes(), bad.ToBytes());
    EXPECT_TRUE(loadStream.isEmpty());
  }
  // A file holding only the 4-byte signature is shorter than a header, so it counts as a wrong
  // type.
  WriteBytes(picture, "PNXV");
  EXPECT_EQ(LoadError(picture, bitmap, header, loadStream), "Wrong file type!");
}

TEST_F(PictureFiles, CutOrDamagedStreamFailsInTheBitmapReader) {
  const QByteArray whole = PictureFileBytes(drawing);
  const QImage before = TestImage(4, 4);
  // Cuts at 130 bytes (just past the 120-byte header), at half, and one byte short all reach the
  // bitmap reader and all get the same "damaged or incomplete" text.
  for (int keep : {130, int(whole.size()) / 2, int(whole.size()) - 1}) {
    WriteBytes(picture, whole.left(keep));
    bitmap = before;
    const std::string error = LoadError(picture, bitmap, header, loadStream);
    EXPECT_EQ(error, "Soubor „Kočka.pinx“ je poškozený nebo neúplný.") << keep;
    EXPECT_EQ(bitmap, before);
  }
  // A stream that inflates far beyond what its BMP header describes is cut off early.
  QByteArray hostile = MakeHeader().ToBytes();
  const QByteArray bmp = EncodeBmp24(TestImage(2, 2));
  // The 2x2 BMP is followed by 200000 zero bytes. The load must still give the 2x2 picture and
  // keep under 8192 bytes of stream, so reading stops near the size the BMP header gives.
  hostile += CompressedBlockStreamOf(bmp + QByteArray(200000, '\0'));
  WriteBytes(picture, hostile);
  LoadPicture(bitmap, picture, false, header, loadStream);
  EXPECT_EQ(bitmap, TestImage(2, 2));
  EXPECT_LT(loadStream.size(), 8192);
}

TEST_F(PictureFiles, FileErrorsSayWhatHappenedInCzechWithTheFilesName) {
  EXPECT_EQ(LoadError(folder + "/none.pinx", bitmap, header, loadStream),
            "Soubor „none.pinx“ nejde otevřít. Soubor nebo složka mezitím zmizely.");
  QDir().mkdir(folder + "/Složka.pinx");
  EXPECT_EQ(LoadError(folder + "/Složka.pinx", bitmap, header, loadStream),
            "Soubor „Složka.pinx“ nejde otevřít. Místo souboru je tam složka.");
  // A bitmap too large to show is not called damaged.
  QByteArray huge = EncodeBmp24(TestImage(2, 2));
  // Offset 18 of a BMP is the width field of its info header; a width of 1 << 30 must give the
  // "too large" text rather than "damaged".
  qToLittleEndian<qint32>(1 << 30, huge.data() + 18);
  WriteBytes(picture, MakeHeader().ToBytes() + CompressedBlockStreamOf(huge));
  EXPECT_EQ(LoadError(picture, bitmap, header, loadStream), "Obrázek v souboru „Kočka.pinx“ je příliš velký.");
  // Root can read files without the owner's read bit, so the permission case runs only for other
  // users. WriteOwner alone takes away reading.
  if (geteuid() != 0) {
    WriteBytes(picture, PictureFileBytes(drawing));
    QFile::setPermissions(picture, QFileDevice::WriteOwner);
    EXPECT_EQ(LoadError(picture, bitmap, header, loadStream), "Soubor „Kočka.pinx“ nejde otevřít. Chybí oprávnění.");
  }
}

// Opening a FIFO waits for a writer; a picture path that is one fails at once instead, and
// a FIFO in the colouring state's place is no colouring state. In a child, so a hang fails.
TEST_F(PictureFiles, FifoInPlaceOfAFileNeverWaits) {
  // The picture path is a FIFO. The load runs in a child so that a load blocked waiting for a
  // writer shows as an unfinished child, not a hung test.
  ASSERT_EQ(mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
  const ChildResult fifoPicture = RunInChild([&] { return LoadError(picture, bitmap, header, loadStream); }, 20);
  ASSERT_TRUE(fifoPicture.finished) << "the load waited on a FIFO";
  EXPECT_EQ(fifoPicture.output, "Soubor „Kočka.pinx“ nejde otevřít, není to soubor.");

  QFile::remove(picture);
  WriteBytes(picture, PictureFileBytes(drawing));
  ASSERT_EQ(mkfifo(QFile::encodeName(state).constData(), 0600), 0);
  const ChildResult fifoState = RunInChild(
      [&] {
        const std::string error = LoadError(picture, bitmap, header, loadStream);
        // Returning the error text whenever the picture did not load unchanged makes any failure
        // visible in the compared output.
        return error == "(loaded)" && bitmap == drawing ? "the picture" : error;
      },
      20);
  ASSERT_TRUE(fifoState.finished) << "the load waited on a FIFO";
  EXPECT_EQ(fifoState.output, "the picture");
}

TEST_F(PictureFiles, ColouringStateIsPreferredAndReplacesThePictureFile) {
  WriteBytes(picture, PictureFileBytes(drawing, MakeHeader(1, 7, 3)));
  WriteColouringStateFile(state, coloured, random);
  // With prefer set, the state wins. Its header has kind 0, and the stream starts with the state
  // header plus "BM" in the two stamp bytes: 122 bytes in all.
  LoadPicture(bitmap, picture, true, header, loadStream);
  EXPECT_EQ(bitmap, coloured);
  EXPECT_EQ(header.PictureKind, 0u);
  EXPECT_EQ(loadStream.left(122), PictureHeader::ForColouringState().ToBytes() + "BM");
  // Not preferred: the picture file, although a colouring-state file exists.
  LoadPicture(bitmap, picture, false, header, loadStream);
  EXPECT_EQ(bitmap, drawing);
  EXPECT_EQ(header.PictureKind, 3u);
  // The picture file is not opened at all when the state is read.
  QFile::remove(picture);
  // The picture file is gone, yet the state still loads, which shows the picture file is not
  // needed once a state exists.
  LoadPicture(bitmap, picture, true, header, loadStream);
  EXPECT_EQ(bitmap, coloured);
}

TEST_F(PictureFiles, FolderNamedLikeTheStateFileDoesNotCount) {
  WriteBytes(picture, PictureFileBytes(drawing));
  QDir().mkdir(state);
  // A folder with the state's name is ignored and the picture loads instead.
  LoadPicture(bitmap, picture, true, header, loadStream);
  EXPECT_EQ(bitmap, drawing);
}

TEST_F(PictureFiles, StateFileBytesAreHeaderStampAndTheRestOfA24BitBmp) {
  // Drawing from a copy of the generator predicts the one number the write takes. Equal generators
  // afterwards prove no second number was drawn.
  std::mt19937 copy = random;
  const int expectedStamp = std::uniform_int_distribution<int>(0, 65534)(copy);
  WriteColouringStateFile(state, coloured, random);
  const QByteArray bytes = ReadBytes(state);
  const QByteArray bmp = EncodeBmp24(coloured);
  EXPECT_EQ(bytes.left(120), PictureHeader::ForColouringState().ToBytes());
  EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 120), expectedStamp);
  // Bytes 120–121 hold the stamp where a BMP has its "BM", and from byte 122 on the file is the
  // BMP without those two bytes.
  EXPECT_EQ(bytes.mid(122), bmp.mid(2));
  EXPECT_EQ(random, copy) << "exactly one number is drawn";

  // Whatever stands in place of "BM" loads.
  QByteArray stamped = bytes;
  // With 0xFFFF as the stamp the state still loads, so the stamp bytes are never checked against
  // "BM".
  stamped[120] = '\xff';
  stamped[121] = '\xff';
  WriteBytes(state, stamped);
  WriteBytes(picture, PictureFileBytes(drawing));
  LoadPicture(bitmap, picture, true, header, loadStream);
  EXPECT_EQ(bitmap, coloured);
}

// A damaged colouring is told apart from the picture's own errors: the window sets it aside.
TEST_F(PictureFiles, BrokenStateFileIsDamagedWithoutFallingBackToThePicture) {
  // Each case must raise DamagedColouringError naming the state file, never fall back to the
  // intact picture, and leave the bitmap as it was.
  WriteBytes(picture, PictureFileBytes(drawing));
  WriteColouringStateFile(state, coloured, random);
  const QByteArray good = ReadBytes(state);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"short", good.left(119)},
      {"header only", good.left(120)},
      {"cut pixels", good.chopped(1)},
      {"wrong signature", "XNXV" + good.mid(4)},
      {"absurd size",
       [&] {
         QByteArray b = good;
         // BMP offset 18 sits at file offset 120 + 18 = 138, written as 122 + 16 because the first
         // two BMP bytes are the stamp at 120.
         qToLittleEndian<qint32>(1 << 30, b.data() + 122 + 16);  // width
         return b;
       }()},
  };
  for (const auto& c : cases) {
    WriteBytes(state, c.bytes);
    bitmap = TestImage(3, 3);
    try {
      LoadPicture(bitmap, picture, true, header, loadStream);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const DamagedColouringError& error) {
      EXPECT_EQ(error.StateFileName(), state) << c.name;
      EXPECT_STREQ(error.what(), "Soubor „Kočka.pinxv“ je poškozený nebo neúplný.") << c.name;
    }
    EXPECT_EQ(bitmap, TestImage(3, 3)) << c.name;
    // Files under 120 bytes leave exactly their own size in the stream. Longer ones leave at least
    // 122, so the 120-byte "header only" case holds 122.
    const qsizetype held = c.bytes.size() < 120 ? c.bytes.size() : std::max<qsizetype>(c.bytes.size(), 122);
    EXPECT_EQ(loadStream.size(), held) << c.name << ": holds the file";
  }
}

TEST_F(PictureFiles, DamagedStateFileIsSetAsideUnderANameNeverListed) {
  WriteBytes(picture, PictureFileBytes(drawing));
  WriteBytes(state, "first damage");
  // The first damaged state becomes .poškozené and the next becomes .poškozené-2, so nothing set
  // aside before is overwritten.
  EXPECT_EQ(SetDamagedColouringAside(state), state + ".poškozené");
  WriteBytes(state, "second damage");
  EXPECT_EQ(SetDamagedColouringAside(state), state + ".poškozené-2");
  EXPECT_FALSE(QFile::exists(state));
  EXPECT_EQ(ReadBytes(state + ".poškozené"), "first damage") << "never over one kept before";
  EXPECT_EQ(ReadBytes(state + ".poškozené-2"), "second damage");
  // The set-aside names are not listed as pictures, and with the state gone the picture loads.
  EXPECT_EQ(ScanPictureLibrary(folder).pictures, QStringList{picture});
  LoadPicture(bitmap, picture, true, header, loadStream);
  EXPECT_EQ(bitmap, drawing);
  // Nothing to set aside: the words name the file.
  try {
    SetDamagedColouringAside(state);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("„Kočka.pinxv“"), std::string::npos) << error.what();
  }
}

TEST_F(PictureFiles, FailedWriteKeepsTheOldFile) {
  WriteColouringStateFile(state, coloured, random);
  const QByteArray old = ReadBytes(state);
  // Writing a null image fails, and the earlier state stays byte for byte.
  EXPECT_THROW(WriteColouringStateFile(state, QImage(), random), std::runtime_error);
  EXPECT_EQ(ReadBytes(state), old);

  // A name whose folder is a regular file cannot be created; the Czech text names the file,
  // its folder and the reason.
  const QString impossible = state + "/inside.pinxv";
  try {
    WriteColouringStateFile(impossible, coloured, random);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), QStringLiteral("Vybarvení nejde uložit do souboru „inside.pinxv“ ve složce „%1“. "
                                           "V cestě je soubor místo složky.")
                                .arg(state)
                                .toStdString());
  }
  // A folder in the file's place: nothing is written, nothing left.
  const QString folderInPlace = folder + "/Pes.pinxv";
  // A folder in the state's place makes the write fail. Listing files, hidden ones included, shows
  // that only the old state remains and no temporary file is left.
  QDir().mkdir(folderInPlace);
  EXPECT_THROW(WriteColouringStateFile(folderInPlace, coloured, random), std::runtime_error);
  EXPECT_EQ(ReadBytes(state), old);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Kočka.pinxv"}) << "no temporary file left";
}

TEST_F(PictureFiles, ReadOnlyFolderKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  WriteColouringStateFile(state, coloured, random);
  const QByteArray old = ReadBytes(state);
  // With only read and execute the folder cannot take new files, so the write fails. Write
  // permission is given back right after the attempt, whatever its result.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  EXPECT_THROW(WriteColouringStateFile(state, drawing, random), std::runtime_error);
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(ReadBytes(state), old);
}

}  // namespace pinxel
