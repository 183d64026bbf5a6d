/*
 * Tests printing of one picture page: the geometry helpers, the page PrintPage draws into a PDF
 * that pdftoppm renders back at 100 pixels per inch, and the PrintPicture dialogs. The A4
 * landscape page has a 277 × 190 mm frame 10 mm from each edge. A picture keeps its size on screen
 * when it fits and otherwise is stretched to fill the frame. On other paper the whole layout is
 * scaled evenly and centred. Tests without printers drive PrintPicture's message box and file
 * dialogs through ModalScript steps, with HOME pointing at a fresh folder so saved PDFs and start
 * folders can be checked.
 */
#include "output/OutputErrors.h"
#include "output/PrintPage.h"
#include "output/SaveDialogs.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace pinxel {

namespace {

// Rectangles are in hundredths of a millimetre. At 96 dpi 748 px is 748 / 96 × 25.4 = 197.91 mm,
// centred at (297 − 197.91) / 2 = 49.54 mm, giving 4954 and 19791; 1046 px is 276.75 mm and fits,
// 1047 px is 277.02 mm and is stretched to the frame without keeping its aspect ratio.
TEST(PrintPictureRect, NaturalSizeWhenItFitsElseTheWholeFrame) {
  struct Case {
    QSize pixels;
    double dpi;
    QRect expected;
  };
  const Case cases[] = {
      {{748, 554}, 96, {4954, 3171, 19791, 14658}},    // 197.91 x 146.58 mm at (49.54, 31.71)
      {{1100, 800}, 96, {1000, 1000, 27700, 19000}},   // 291.04 x 211.67 mm: stretched to 277 x 190
      {{1100, 300}, 96, {1000, 1000, 27700, 19000}},   // too wide only: still both directions
      {{300, 760}, 96, {1000, 1000, 27700, 19000}},    // too high only
      {{1046, 718}, 96, {1012, 1001, 27675, 18997}},   // just fits
      {{1047, 718}, 96, {1000, 1000, 27700, 19000}},   // 0.02 mm too wide
      {{1100, 800}, 192, {7574, 5208, 14552, 10583}},  // a denser screen: natural size fits
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrintPictureRect(c.pixels, c.dpi), c.expected) << c.pixels.width() << "x" << c.pixels.height();
  EXPECT_EQ(PrintFrameRect(), QRect(1000, 1000, 27700, 19000));
}

// On paper other than A4 landscape the page is scaled evenly: the frame keeps its
// proportions, lies at least 10 mm from every edge (exactly 10 mm on the tight sides) and
// is centred.
TEST(PrintPageOnPaper, OtherPaperGetsTheFrameUndistortedCentredWithinTheMargins) {
  // A4 landscape needs no scaling and maps to the whole paper.
  EXPECT_EQ(PrintPageOnPaper({297, 210}), QRectF(0, 0, 297, 210));
  const QSizeF papers[] = {{279.4, 215.9}, {215.9, 279.4}, {210, 297}, {420, 297}, {148, 105}};
  // On Letter landscape, 279.4 × 215.9 mm, width is the tight side: scale = (279.4 − 20) / 277 ≈
  // 0.936, so the frame is about 259.4 × 177.9 mm, 10 mm from left and right and 19 mm from top
  // and bottom.
  for (const QSizeF paper : papers) {
    const QRectF page = PrintPageOnPaper(paper);
    const double scale = page.width() / 297;
    EXPECT_NEAR(page.height() / 210, scale, 1e-9) << paper.width();
    const QRectF frame(page.left() + 10 * scale, page.top() + 10 * scale, 277 * scale, 190 * scale);
    const double left = frame.left(), right = paper.width() - frame.right();
    const double top = frame.top(), bottom = paper.height() - frame.bottom();
    EXPECT_NEAR(left, right, 1e-9) << paper.width();
    EXPECT_NEAR(top, bottom, 1e-9) << paper.width();
    EXPECT_NEAR(std::min(left, top), 10, 1e-9) << paper.width();
  }
}

// Prints one page into a PDF and renders it at 100 pixels per inch.
class PrintedPage : public ::testing::Test {
protected:
  // A printer passed in keeps its own settings except output format and file, which are set to PDF
  // in the test folder; -singlefile writes page.png without a page-number suffix.
  QImage Print(const QImage& picture, QPrinter* configured = nullptr) {
    const QString folder = pinxel::test::MakeTempFolder("print");
    pdf = folder + "/page.pdf";
    QPrinter local(QPrinter::HighResolution);
    QPrinter& printer = configured ? *configured : local;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    PrintPage(printer, picture, 96);
    QProcess render;
    render.start("pdftoppm", {"-r", "100", "-png", "-singlefile", pdf, folder + "/page"});
    EXPECT_TRUE(render.waitForFinished(60000));
    QImage page(folder + "/page.png");
    EXPECT_FALSE(page.isNull());
    return page.convertToFormat(QImage::Format_RGB32);
  }

  // Unites 1 × 1 rectangles of every matching pixel into the smallest enclosing box, which stays
  // empty when nothing matches.
  static QRect Bounds(const QImage& page, const std::function<bool(QRgb)>& match) {
    QRect box;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (match(page.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
  }
  // The black outline qualifies, while the red, yellow and blue fills each have a channel near
  // 255.
  static bool Dark(QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; }

  QString pdf;
};

// 100 pixels per inch: millimetres to page pixels.
double Px(double mm) { return mm * 100 / 25.4; }

TEST_F(PrintedPage, SmallPictureAtItsNaturalSizeCentredInTheFrame) {
  QImage picture(748, 554, QImage::Format_RGB32);
  picture.fill(qRgb(255, 0, 0));
  const QImage page = Print(picture);
  ASSERT_NEAR(page.width(), Px(297), 1.5);
  ASSERT_NEAR(page.height(), Px(210), 1.5);
  // The thresholds allow colour shifts from rendering while excluding white paper and the black
  // outline.
  const QRect red = Bounds(page, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; });
  EXPECT_NEAR(red.left(), Px(49.54), 1.5);
  EXPECT_NEAR(red.top(), Px(31.71), 1.5);
  EXPECT_NEAR(red.width(), Px(197.91), 1.5);
  EXPECT_NEAR(red.height(), Px(146.58), 1.5);
}

TEST_F(PrintedPage, FrameTenMillimetresFromEveryEdgeAndBigPictureFillsIt) {
  QImage picture(1100, 800, QImage::Format_RGB32);
  picture.fill(qRgb(255, 255, 0));
  const QImage page = Print(picture);
  const QRect yellow = Bounds(page, [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 60; });
  EXPECT_NEAR(yellow.left(), Px(10), 1.5);
  EXPECT_NEAR(yellow.top(), Px(10), 1.5);
  // Width and height get 2 px because both edges may be antialiased.
  EXPECT_NEAR(yellow.width(), Px(277), 2);
  EXPECT_NEAR(yellow.height(), Px(190), 2);
  // The outline is drawn over the picture: dark lines on all four sides, nothing darker outside.
  const QRect frame = Bounds(page, Dark);
  EXPECT_NEAR(frame.left(), Px(10), 1.5);
  EXPECT_NEAR(frame.top(), Px(10), 1.5);
  EXPECT_NEAR(frame.right(), Px(287), 1.5);
  EXPECT_NEAR(frame.bottom(), Px(200), 1.5);
  // The middle row and column each cross the frame on two sides with only yellow between; a thin
  // line renders as one or two pixels, hence 2 to 4.
  const int midY = page.height() / 2, midX = page.width() / 2;
  int darkInRow = 0, darkInColumn = 0;
  for (int x = 0; x < page.width(); ++x) darkInRow += Dark(page.pixel(x, midY));
  for (int y = 0; y < page.height(); ++y) darkInColumn += Dark(page.pixel(midX, y));
  EXPECT_GE(darkInRow, 2);
  EXPECT_LE(darkInRow, 4);  // two thin lines
  EXPECT_GE(darkInColumn, 2);
  EXPECT_LE(darkInColumn, 4);
}

TEST_F(PrintedPage, PaperChosenElsewhereIsReplacedByA4LandscapeWithAnEmptyTitle) {
  QPrinter printer(QPrinter::HighResolution);
  // Letter portrait and a document name are set beforehand to show PrintPage overrides both.
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setDocName("leftover");
  QImage picture(10, 10, QImage::Format_RGB32);
  picture.fill(Qt::white);
  Print(picture, &printer);
  QProcess info;
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(60000));
  const QString text = QString::fromUtf8(info.readAllStandardOutput());
  const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(text);
  ASSERT_TRUE(size.hasMatch()) << text.toStdString();
  // pdfinfo reports points of 1/72 inch: 297 / 25.4 × 72 = 841.89.
  EXPECT_NEAR(size.captured(1).toDouble(), 841.89, 0.6);  // 297 mm
  EXPECT_NEAR(size.captured(2).toDouble(), 595.28, 0.6);  // 210 mm
  EXPECT_FALSE(text.contains("leftover"));
}

namespace {
// A printer that has only Letter paper: A4 is refused, landscape is taken.
class LetterOnlyPrinter : public QPrinter {
public:
  // The constructor calls the base setPageSize so the printer starts on Letter; the override then
  // refuses any other size, while orientation changes pass unchanged.
  LetterOnlyPrinter() : QPrinter(QPrinter::HighResolution) { QPrinter::setPageSize(QPageSize(QPageSize::Letter)); }
  bool setPageSize(const QPageSize& size) override {
    return size.id() == QPageSize::Letter && QPrinter::setPageSize(size);
  }
};
}  // namespace

// 400 px at 96 dpi is 105.83 mm; scaled by 259.4 / 277 it prints at about 99.1 mm, roughly 390 px.
TEST_F(PrintedPage, APrinterThatRefusesA4GetsThePageUndistortedAndCentred) {
  LetterOnlyPrinter printer;
  QImage picture(400, 400, QImage::Format_RGB32);  // a square of 105.83 mm
  picture.fill(qRgb(255, 0, 0));
  const QImage page = Print(picture, &printer);
  ASSERT_NEAR(page.width(), Px(279.4), 1.5);
  ASSERT_NEAR(page.height(), Px(215.9), 1.5);
  const QRect red = Bounds(page, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; });
  EXPECT_NEAR(red.width(), red.height(), 1.5);
  EXPECT_NEAR(red.width(), Px(105.83 * 259.4 / 277), 2.5);  // the rasteriser covers edge pixels
  EXPECT_NEAR(red.center().x(), page.width() / 2.0, 1.5);
  EXPECT_NEAR(red.center().y(), page.height() / 2.0, 1.5);
  // The frame 10 mm from the sides and centred between top and bottom.
  const QRect frame = Bounds(page, Dark);
  EXPECT_NEAR(frame.left(), Px(10), 1.5);
  EXPECT_NEAR(page.width() - 1 - frame.right(), Px(10), 1.5);
  EXPECT_NEAR(frame.top(), page.height() - 1 - frame.bottom(), 1.5);
  // The frame keeps the proportion 190 / 277 ≈ 0.686 on the other paper.
  EXPECT_NEAR(frame.height() / double(frame.width()), 190.0 / 277, 0.01);
}

TEST(PrintPicture, DialogOpensWithA4LandscapeAndCancelPrintsNothing) {
  QImage picture(20, 20, QImage::Format_RGB32);
  picture.fill(Qt::white);
  bool seen = false;
  // The zero-delay timer fires inside the modal dialog's event loop once PrintPicture has shown
  // it; reject cancels, so nothing is printed and no exception escapes.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    const QPageLayout layout = dialog->printer()->pageLayout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(dialog->printer()->docName().isEmpty());
    seen = true;
    dialog->reject();
  });
  // With true, PrintPicture goes straight to QPrintDialog; the NoPrinter tests pass false and get
  // a message box first.
  EXPECT_NO_THROW(PrintPicture(nullptr, picture, 96, true));
  EXPECT_TRUE(seen);
}

// The offscreen platform has no printers; the tests say so themselves.
class NoPrinter : public ::testing::Test {
protected:
  // HOME points at a fresh folder so save dialogs start there and no PDF reaches the real home;
  // TearDown restores the saved value.
  void SetUp() override {
    home = test::MakeTempFolder(QStringLiteral("home"));
    m_home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    picture = QImage(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
  }
  void TearDown() override { qputenv("HOME", m_home); }

  // Clicks the button with exactly this text; a missing one is a test failure rather than a crash.
  static void Press(QWidget* modal, const QString& button) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr) << modal->metaObject()->className();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == button) return b->click();
    ADD_FAILURE() << "no button " << button.toStdString();
  }
  // EXPECT because a function returning a value cannot use ASSERT; callers ASSERT_TRUE the result.
  static QFileDialog* FileDialog(QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    EXPECT_NE(dialog, nullptr) << modal->metaObject()->className();
    return dialog;
  }

  QString home;
  QImage picture;

private:
  QByteArray m_home;
};

TEST_F(NoPrinter, TheFamilyIsToldAndClosingWritesNothing) {
  QString told;
  test::ModalScript script({[&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    told = box->text();
    // Escape closes the box without choosing to save, so PrintPicture returns and home stays
    // empty.
    QTest::keyClick(box, Qt::Key_Escape);
  }});
  EXPECT_NO_THROW(PrintPicture(nullptr, picture, 96, false));
  EXPECT_EQ(told, QStringLiteral("Není nastavená žádná tiskárna."));
  EXPECT_TRUE(QDir(home).entryList(QDir::Files).isEmpty());
}

// The page goes where the family chooses, as NAME.pdf; a file that exists is replaced only
// when they say so (Enter keeps it), and the dialog opens in home when there is no Documents
// folder, in Documents when there is.
TEST_F(NoPrinter, ThePageIsSavedAsPdfWhereChosenNeverOverAFileUnasked) {
  const QString old = home + QStringLiteral("/stara.pdf");
  QFile file(old);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("the family's own");
  file.close();
  QString openedIn;
  // The steps meet, in turn, the message box, the file dialog, the overwrite question and the file
  // dialog again, shown because the existing file was kept.
  auto script = std::make_unique<test::ModalScript>(std::deque<test::ModalScript::Step>{
      [](QWidget* modal) { Press(modal, QStringLiteral("Uložit jako PDF…")); },
      [&](QWidget* modal) {
        QFileDialog* dialog = FileDialog(modal);
        ASSERT_TRUE(dialog);
        openedIn = dialog->directory().absolutePath();
        // Typing "stara" without an extension still meets stara.pdf, as the question names it, so
        // .pdf is added before the file is looked for.
        test::TypeName(dialog, QStringLiteral("stara"));
        static_cast<QDialog*>(dialog)->accept();
      },
      [](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(QStringLiteral("„stara.pdf“ už existuje"))) << box->text().toStdString();
        QTest::keyClick(box, Qt::Key_Return);  // the default keeps it
      },
      [&](QWidget* modal) {
        QFileDialog* dialog = FileDialog(modal);
        ASSERT_TRUE(dialog);
        // An absolute path in the name field is taken as given, with .pdf added, giving nova.pdf
        // in home.
        test::TypeName(dialog, home + QStringLiteral("/nova"));
        static_cast<QDialog*>(dialog)->accept();
      },
  });
  EXPECT_NO_THROW(PrintPicture(nullptr, picture, 96, false));
  script.reset();
  EXPECT_EQ(QDir(openedIn), QDir(home));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "the family's own");
  QFile pdf(home + QStringLiteral("/nova.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // The file starts with the PDF signature, so a real document was written.
  EXPECT_TRUE(pdf.read(5) == "%PDF-");

  // Once home holds a Documents folder, the file dialog must open there instead.
  ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("Documents")));
  test::ModalScript again({
      [](QWidget* modal) { Press(modal, QStringLiteral("Uložit jako PDF…")); },
      [&](QWidget* modal) {
        QFileDialog* dialog = FileDialog(modal);
        ASSERT_TRUE(dialog);
        openedIn = dialog->directory().absolutePath();
        dialog->reject();
      },
  });
  EXPECT_NO_THROW(PrintPicture(nullptr, picture, 96, false));
  EXPECT_EQ(QDir(openedIn), QDir(home + QStringLiteral("/Documents")));
}

// The preferred path is returned only when it is an existing directory; a missing path, a plain
// file or an empty string gives the second argument, which is returned without being checked.
TEST(SaveFolders, ThePreferredFolderWhenItExistsElseHome) {
  const QString root = test::MakeTempFolder(QStringLiteral("folders"));
  QDir(root).mkdir(QStringLiteral("Obrázky"));
  QFile(root + QStringLiteral("/soubor")).open(QIODevice::WriteOnly);
  EXPECT_EQ(ChooseSaveFolder(root + QStringLiteral("/Obrázky"), QStringLiteral("/home/eva")),
            root + QStringLiteral("/Obrázky"));
  for (const QString& missing : {root + QStringLiteral("/Pictures"), root + QStringLiteral("/soubor"), QString()})
    EXPECT_EQ(ChooseSaveFolder(missing, QStringLiteral("/home/eva")), QStringLiteral("/home/eva"))
        << missing.toStdString();
  // Unlike JpegFileName, PdfFileName never replaces a suffix: it appends .pdf unless the name
  // already ends in .pdf, upper case included, so obrazek.jpg becomes obrazek.jpg.pdf.
  EXPECT_EQ(PdfFileName(QStringLiteral("/a/obrazek")), QStringLiteral("/a/obrazek.pdf"));
  EXPECT_EQ(PdfFileName(QStringLiteral("/a/obrazek.PDF")), QStringLiteral("/a/obrazek.PDF"));
  EXPECT_EQ(PdfFileName(QStringLiteral("/a/obrazek.jpg")), QStringLiteral("/a/obrazek.jpg.pdf"));
}

TEST(PrintPicture, NoPictureIsAClearError) {
  try {
    // A null image is rejected with the shared message; no ModalScript is set up, so no dialog is
    // expected.
    PrintPicture(nullptr, QImage(), 96, false);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), NoPictureMessage);
  }
}

}  // namespace

}  // namespace pinxel
