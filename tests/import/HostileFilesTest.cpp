// Hostile and damaged files are refused by the import code itself, quickly and with a
// Czech message naming the file, and nothing is written.
#include "files/SystemErrors.h"
#include "import/ImportError.h"
#include "import/PictureImport.h"
#include "import/SvgGuard.h"
#include "tests/import/DegradedPage.h"
#include "tests/import/FolderFiles.h"
#include "tests/import/HostileFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <utime.h>

namespace pinxel {

using namespace pinxel::test;

namespace {
// Keeps the leading fraction of the bytes, rounded down: 0.6 of a 1000-byte file keeps 600.
QByteArray Cut(const QByteArray& bytes, double part) { return bytes.left(qsizetype(bytes.size() * part)); }

QImage Drawing() { return CleanDrawing(QSize(400, 300), 3); }
}  // namespace

TEST(HostileFiles, AreRefusedWithTheirProblemAndNothingIsWritten) {
  const QString in = MakeTempFolder("in"), data = MakeTempFolder("data");
  QImage black(200, 150, QImage::Format_RGB32);
  black.fill(Qt::black);
  Write(in + "/black.png", Encoded(black, "png"));
  QByteArray badCrc = Encoded(Drawing(), "png");
  // XOR with 0x55 always changes the middle byte, so the chunk holding it no longer matches its
  // stored CRC.
  badCrc[badCrc.size() / 2] = char(badCrc[badCrc.size() / 2] ^ 0x55);
  // Restart markers where none belong: libjpeg stops there and only warns.
  QByteArray corruptJpeg = Encoded(Drawing(), "jpg", 90);
  // Twenty two-byte markers overwrite 40 bytes starting from the middle of the file.
  for (qsizetype i = corruptJpeg.size() / 2; i < corruptJpeg.size() / 2 + 40; i += 2) {
    corruptJpeg[i] = char(0xff);
    corruptJpeg[i + 1] = char(0xd5);
  }

  struct Case {
    QString file;
    QByteArray bytes;
    ImportProblem problem;
    QString words;  // a word of the message
  };
  // Each file is paired with its expected problem and a word of the Czech message; the .svgz
  // inflates to 21 MiB of spaces, the use bomb would draw 10^9 paths, and cycle, gradients and
  // deep give a self-reference, a mutual reference and 150 nested groups.
  const Case cases[] = {
      {"bomb.svgz", SvgzBomb(21 * 1024 * 1024), ImportProblem::TooLarge, "příliš velký"},
      {"broken.svgz", Cut(Gzip(SvgWith(QByteArray(100'000, ' '))), 0.5), ImportProblem::Damaged, "poškozený"},
      {"cut.svg", Cut(SvgGradient(10), 0.7), ImportProblem::Damaged, "poškozený"},
      {"stops.svgz", Gzip(SvgGradient(1'001)), ImportProblem::TooComplex, "složitý"},
      {"uses.svg", SvgUseBomb(9, 10), ImportProblem::TooComplex, "složitý"},
      {"cycle.svg", SvgWith(R"(<g id="a"><use xlink:href="#a"/></g>)"), ImportProblem::TooComplex, "složitý"},
      {"gradients.svg", SvgWith(R"(<linearGradient id="a" xlink:href="#b"/><linearGradient id="b" xlink:href="#a"/>)"),
       ImportProblem::TooComplex, "složitý"},
      {"deep.svg", SvgWith(QByteArray("<g>").repeated(150) + QByteArray("</g>").repeated(150)),
       ImportProblem::TooComplex, "složitý"},
      // Each embedded image is small; together they pass the pixel limit of this test (1 million).
      {"embedded.svgz", Gzip(SvgWithEmbeddedPngs(5, 500)), ImportProblem::TooLarge, "příliš velký"},
      {"scans.jpg", JpegWithScans(Drawing(), 101), ImportProblem::TooComplex, "průchodů"},
      {"cut.jpg", Cut(Encoded(Drawing(), "jpg", 90), 0.6), ImportProblem::Damaged, "poškozený"},
      {"corrupt.jpg", corruptJpeg, ImportProblem::Damaged, "poškozený"},
      {"cut.png", Cut(Encoded(Drawing(), "png"), 0.6), ImportProblem::Damaged, "poškozený"},
      {"crc.png", badCrc, ImportProblem::Damaged, "poškozený"},
      {"cut.gif", Cut(Gif(Drawing()), 0.6), ImportProblem::Damaged, "poškozený"},
      {"cut.bmp", Cut(Encoded(Drawing(), "bmp"), 0.6), ImportProblem::Damaged, "poškozený"},
      {"cutrle.bmp", Cut(BmpRle8(Drawing()), 0.6), ImportProblem::Damaged, "poškozený"},
      {"cut.webp", Cut(Encoded(Drawing(), "webp", 90), 0.6), ImportProblem::Damaged, "poškozený"},
      {"black.png", Encoded(black, "png"), ImportProblem::NoLines, "čáry"},
      {"empty.gif", GifWithEmptyFrame(200, 150), ImportProblem::Empty, "prázdný"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    Write(in + '/' + c.file, c.bytes);
    try {
      // 1'000'000 is the pixel limit passed to the reader; if the reader lets a file through,
      // ImportPictureFile must throw instead.
      const QImage image = ReadPictureSource(in + '/' + c.file, 1'000'000);
      // What a reader lets through, the whole import must still refuse.
      ImportPictureFile(in + '/' + c.file, data);
      // Reached only when neither call threw, which counts as a failure.
      ADD_FAILURE() << "was imported";
    } catch (const ImportError& error) {
      const QString message = QString::fromStdString(error.what());
      // Compared as ints, so a mismatch prints the two numbers.
      EXPECT_EQ(int(error.problem()), int(c.problem)) << message.toStdString();
      // The message must name the file and contain the case's word.
      EXPECT_TRUE(message.contains(c.file) && message.contains(c.words)) << message.toStdString();
    }
  }
  // A file larger than any picture (here a sparse one) is refused before its bytes are read.
  Write(in + "/huge.bmp", "BM");
  // Only "BM" is real content; the file is stretched to 600 << 20 = 629,145,600 bytes of zeros
  // without writing them.
  ASSERT_TRUE(QFile::resize(in + "/huge.bmp", qint64(600) << 20));
  try {
    ImportPictureFile(in + "/huge.bmp", data);
    ADD_FAILURE() << "huge.bmp was imported";
  } catch (const ImportError& error) {
    EXPECT_EQ(int(error.problem()), int(ImportProblem::TooLarge)) << error.what();
  }
  // After every refusal above, huge.bmp included, the data folder must hold no entry, not even a
  // temporary file.
  EXPECT_TRUE(Entries(data).isEmpty()) << Entries(data).join(' ').toStdString();
}

// Only PNG, JPEG, BMP, GIF, WebP and SVG are read, told by their signature: another format
// under a lying name is refused before any decoder sees it, and each refusal is one clear
// reason, the same at every try.
TEST(HostileFiles, OnlyTheDeclaredFormatsAreReadAndEachRefusalIsOneClearReason) {
  const QString in = MakeTempFolder("in");
  QByteArray hugeScreen = Gif(Drawing());
  // The frame inside still covers only the drawing's 400x300; only the screen size is oversized.
  for (int at = 6; at < 10; ++at) hugeScreen[at] = char(0xff);  // a logical screen of 65535 × 65535
  // 65535 wide and 3 high: expected to be refused as too narrow.
  QImage strip(65535, 3, QImage::Format_RGB32);
  strip.fill(Qt::white);
  // A self-using group "a" comes first and an empty group with the same id follows; expecting
  // TooComplex means the later namesake must not hide the cycle.
  const QByteArray cycleBehindDecoy = SvgWith(R"(<g id="a"><use xlink:href="#a"/></g><g id="a"/>)");
  // The second "b" carries its id only in another namespace (f:id), so it is no id and the group
  // using "#b" still uses itself.
  const QByteArray otherNamespace = SvgWith(R"(<g id="b"><use xlink:href="#b"/></g><g xmlns:f="urn:f" f:id="b"/>)");
  // A <use> bomb whose every level has a harmless namesake after it.
  QByteArray decoyedBomb = R"(<rect id="l0" width="1" height="1"/>)";
  // Six levels of ten uses, 10^6 rectangles if expanded; the next loop then appends an empty group
  // for each id from l0 to l6 after the real ones.
  for (int level = 1; level <= 6; ++level) {
    decoyedBomb += QStringLiteral(R"(<g id="l%1">)").arg(level).toUtf8();
    for (int i = 0; i < 10; ++i) decoyedBomb += QStringLiteral(R"(<use xlink:href="#l%1"/>)").arg(level - 1).toUtf8();
    decoyedBomb += "</g>";
  }
  for (int level = 0; level <= 6; ++level) decoyedBomb += QStringLiteral(R"(<g id="l%1"/>)").arg(level).toUtf8();

  struct Case {
    QString file;
    QByteArray bytes;
    ImportProblem problem;
    QString words;
  };
  // Files of other formats hide under .png and .svg names; ztxt hides 64 MiB of zeros (64 << 20
  // bytes) in a zTXt chunk, and the strip cases expect the same refusal for a PNG, a BMP and an
  // SVG view box of 65535 by 3.
  const Case cases[] = {
      {"tiff.png", Encoded(Drawing(), "tiff"), ImportProblem::NotAnImage, "není obrázek, který Pinxel umí přečíst"},
      {"xpm.png", Encoded(Drawing(), "xpm"), ImportProblem::NotAnImage, "není obrázek, který Pinxel umí přečíst"},
      {"ico.png", Encoded(Drawing().scaled(64, 48), "ico"), ImportProblem::NotAnImage,
       "není obrázek, který Pinxel umí přečíst"},
      {"mng.png", QByteArray("\x8aMNG\r\n\x1a\n", 8) + QByteArray(100, '\0'), ImportProblem::NotAnImage,
       "není obrázek, který Pinxel umí přečíst"},
      {"html.svg", "<html><body>not a drawing</body></html>", ImportProblem::NotAnImage,
       "není obrázek, který Pinxel umí přečíst"},
      {"screen.gif", hugeScreen, ImportProblem::TooLarge, "příliš velký"},
      {"ztxt.png", PngWithCompressedText(Encoded(Drawing(), "png"), 64 << 20), ImportProblem::TooLarge,
       "přibaleného textu"},
      {"strip.png", Encoded(strip, "png"), ImportProblem::Empty, "příliš úzký"},
      {"strip.bmp", Encoded(strip, "bmp"), ImportProblem::Empty, "příliš úzký"},
      {"strip.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 65535 3"><rect width="9" height="3"/></svg>)",
       ImportProblem::Empty, "příliš úzký"},
      {"decoy.svg", cycleBehindDecoy, ImportProblem::TooComplex, "složitý"},
      {"namespace.svg", otherNamespace, ImportProblem::TooComplex, "složitý"},
      {"bomb.svg", SvgWith(decoyedBomb), ImportProblem::TooComplex, "složitý"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    Write(in + '/' + c.file, c.bytes);
    QString first;
    // Each file is read twice and the second message must equal the first, so nothing left over
    // from one refusal may change the next.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        ReadPictureSource(in + '/' + c.file);
        ADD_FAILURE() << "was read";
      } catch (const ImportError& error) {
        const QString message = QString::fromStdString(error.what());
        EXPECT_EQ(int(error.problem()), int(c.problem)) << message.toStdString();
        // The file name must appear inside the Czech quotation marks „ and “.
        EXPECT_TRUE(message.contains(QStringLiteral("„%1“").arg(c.file)) && message.contains(c.words))
            << message.toStdString();
        // Decoder wording, such as libpng or TIFF, must not leak into the message.
        EXPECT_FALSE(message.contains("libpng") || message.contains("TIFF")) << message.toStdString();
        if (attempt == 1) {
          EXPECT_EQ(message, first);
        }
        first = message;
      }
    }
  }
  // A file cut short says so naturally.
  Write(in + "/cut.png", Cut(Encoded(Drawing(), "png"), 0.6));
  try {
    ReadPictureSource(in + "/cut.png");
    ADD_FAILURE() << "was read";
  } catch (const ImportError& error) {
    EXPECT_EQ(QString::fromStdString(error.what()),
              QStringLiteral("Soubor „cut.png“ je poškozený nebo stažený jen zčásti."));
  }
}

TEST(HostileFiles, SvgReferencesToFilesAreNeverFollowed) {
  // A local file (here an all-black one), the file itself, a descriptor of the reading process and a file: URL:
  // dropped, so the page is blank paper (followed, the first two overflowed the stack).
  const QString in = MakeTempFolder("in");
  QImage black(200, 150, QImage::Format_RGB32);
  black.fill(Qt::black);
  Write(in + "/black.png", Encoded(black, "png"));
  // An absolute path to the all-black PNG: if it were drawn, the page would turn black.
  Write(in + "/local.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                           R"(viewBox="0 0 4 3"><image width="4" height="3" xlink:href=")" +
                               QFile::encodeName(in) + R"(/black.png"/></svg>)");
  // References itself by a relative name, a process descriptor path and a file URL.
  Write(in + "/self.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 4 3">)"
        R"(<image width="4" height="3" xlink:href="self.svg"/><image width="4" height="3" href="/proc/self/fd/3"/>)"
        R"(<image width="4" height="3" xlink:href="file:///etc/passwd"/></svg>)");
  for (const char* file : {"local.svg", "self.svg"}) {
    SCOPED_TRACE(file);
    const QImage page = ReadPictureSource(in + '/' + file);
    // A white image of the same size and format, so the comparison checks pixels alone: any pixel
    // a reference drew would differ.
    QImage white(page.size(), page.format());
    white.fill(Qt::white);
    EXPECT_EQ(page, white);
  }
}

TEST(HostileFiles, HealthyFilesOfEveryDeclaredFormatAreRead) {
  const QString in = MakeTempFolder("in"), data = MakeTempFolder("data");
  Write(in + "/drawing.webp", Encoded(Drawing(), "webp", 90));
  Write(in + "/drawing.gif", Gif(Drawing()));
  Write(in + "/rle.bmp", BmpRle8(Drawing()));
  // 16 bits a channel at the pixel limit: read as 8 bits, within the limit's memory.
  Write(in + "/scan.png", Png16(QSize(1000, 750)));
  // An SVG keeps its embedded images (under the limit) and its references inside the file.
  Write(in + "/embedded.svg", SvgWithEmbeddedPngs(2, 100));
  // 3 levels of 3 uses draw the path 27 times, a nesting the reader must accept.
  Write(in + "/uses.svg", SvgUseBomb(3, 3));
  for (const char* file : {"drawing.webp", "drawing.gif", "rle.bmp", "scan.png", "embedded.svg", "uses.svg"}) {
    SCOPED_TRACE(file);
    // 750,000 is the pixel limit, exactly 1000 × 750, so scan.png sits right on it.
    EXPECT_FALSE(ReadPictureSource(in + '/' + file, 750'000).isNull());
  }
  // The 16-bit PNG must come back equal, pixel for pixel, to the drawing reduced to 8-bit RGB32.
  EXPECT_EQ(ReadPictureSource(in + "/scan.png", 750'000),
            CleanDrawing(QSize(1000, 750), 4).convertToFormat(QImage::Format_RGB32));
  // A good file is written into data under its own base name with the .pinx suffix.
  EXPECT_EQ(ImportPictureFile(in + "/drawing.webp", data), data + "/drawing.pinx");
}

TEST(HostileFiles, SvgKeepsOnlyEmbeddedRasterImagesAndInnerReferences) {
  // One document mixes an external file, another SVG, a web URL, inner references and an embedded
  // PNG; the second argument names the file.
  const QByteArray kept =
      GuardSvg(SvgWith(R"(<image xlink:href="photo.png"/><use xlink:href="other.svg#a"/><use xlink:href="#a"/>)"
                       R"(<linearGradient id="b" xlink:href="#a"/><linearGradient id="c" xlink:href="http://x/y#a"/>)"
                       R"(<image xlink:href="data:image/svg+xml;base64,)" +
                       SvgWith("").toBase64() + R"("/><image xlink:href="data:image/png;base64,)" +
                       Encoded(Drawing(), "png").toBase64() + R"("/>)"),
               "x.svg");
  EXPECT_FALSE(kept.contains("photo.png"));
  EXPECT_FALSE(kept.contains("other.svg"));
  EXPECT_FALSE(kept.contains("svg+xml"));
  EXPECT_EQ(kept.count(R"(xlink:href="#a")"), 2);  // the <use> and the gradient taking another's stops
  EXPECT_FALSE(kept.contains("http://x"));
  // Gradient "c" keeps its element and id but loses its web reference.
  EXPECT_TRUE(kept.contains(R"(<linearGradient id="c"/>)"));
  EXPECT_TRUE(kept.contains("data:image/png;base64,"));
  // The circle from SvgWith survives the guard.
  EXPECT_TRUE(kept.contains("<circle"));
}

TEST(HostileFiles, SystemErrorsAreSaidInCzech) {
  EXPECT_TRUE(SystemErrorText(ENOSPC).contains("není volné místo"));
  EXPECT_TRUE(SystemErrorText(EROFS).contains("jen pro čtení"));
  EXPECT_TRUE(SystemErrorText(EDQUOT).contains("místo"));
  EXPECT_TRUE(SystemErrorText(EACCES).contains("oprávnění"));
  EXPECT_TRUE(SystemErrorText(ENOENT).contains("zmizel"));
  // An unknown errno, 12345, must still show its number.
  EXPECT_TRUE(SystemErrorText(12345).contains("12345"));

  // A "folder" that is a file: the message is the Czech one, not the system's English.
  const QString in = MakeTempFolder("in");
  Write(in + "/notafolder", "x");
  QImage page(16, 12, QImage::Format_RGB32);
  page.fill(Qt::white);
  try {
    // The target "folder" is a regular file, so writing into it must fail with CannotWrite.
    WritePictureIntoFolder(page, in + "/notafolder", "Nový");
    ADD_FAILURE() << "was written";
  } catch (const ImportError& error) {
    EXPECT_EQ(int(error.problem()), int(ImportProblem::CannotWrite));
    const QString message = QString::fromStdString(error.what());
    // The Czech word for folder must be present and the system's English wording absent.
    EXPECT_TRUE(message.contains("složky") && !message.contains("Not a directory") && !message.contains("exists"))
        << message.toStdString();
  }
}

TEST(HostileFiles, LeftoversOfAKilledImportAreRemovedButNotALiveOne) {
  const QString data = MakeTempFolder("data");
  const QString dead = data + "/.pinxel-import-AbC123.tmp", live = data + "/.pinxel-import-XyZ789.tmp";
  Write(dead, "half a picture");
  Write(live, "being written");
  for (const QString& path : {dead, live}) {
    // Both files get the same old time of 1,000,000,000 seconds, so age alone cannot tell them
    // apart.
    const utimbuf old{1'000'000'000, 1'000'000'000};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &old), 0);
  }
  QFile holder(live);
  ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
  // An exclusive flock stays held on the live file through the write below; it is the only mark of
  // an import still running.
  ASSERT_EQ(::flock(holder.handle(), LOCK_EX), 0);
  QImage page(16, 12, QImage::Format_RGB32);
  page.fill(Qt::white);
  WritePictureIntoFolder(page, data, "Nový");
  // The dead file is gone, the locked one stays, and the new picture is written beside it.
  EXPECT_EQ(Entries(data), QStringList({".pinxel-import-XyZ789.tmp", "Nový.pinx"}));
}

TEST(HostileFiles, NamesAreShortenedBetweenCharactersAndBadBytesDropped) {
  const QString data = MakeTempFolder("data");
  QImage page(16, 12, QImage::Format_RGB32);
  page.fill(Qt::white);
  // 229 bytes of "a", then characters of 4 bytes (a surrogate pair) and "e" with a combining mark.
  for (const QString& tail : {QString::fromUtf8("😀😀"), QString::fromUtf8("e\u0301e\u0301")}) {
    // The second tail gets a run of "b", so its name cannot clash with the first one's.
    const QString start = QString(229, tail[0] == u'e' ? u'b' : u'a');
    // The expected name keeps only the 229 ASCII letters: the cut takes neither half an emoji nor
    // an "e" without its mark.
    EXPECT_EQ(QFileInfo(WritePictureIntoFolder(page, data, start + tail)).fileName(), start + ".pinx");
  }
  // A file name that was not UTF-8 comes with replacement characters.
  EXPECT_EQ(QFileInfo(WritePictureIntoFolder(page, data, QString::fromUtf8("\xff\xfe.\xff"))).fileName(),
            QStringLiteral("Obrázek.pinx"));
  // \xe1 followed by "sa" is not a valid UTF-8 sequence, so that one byte becomes a replacement
  // character and is dropped, leaving "Krsa".
  EXPECT_EQ(QFileInfo(WritePictureIntoFolder(page, data, QString::fromUtf8("Kr\xe1sa"))).fileName(),
            QStringLiteral("Krsa.pinx"));
}

}  // namespace pinxel
