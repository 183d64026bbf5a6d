// A family's own image files become pictures: dropped onto the window or named on the
// command line, imported on a worker thread, the last one shown.
#include "tests/app/WindowFixture.h"

#include "app/window/ImportRequests.h"
#include "app/window/PictureImporter.h"
#include "controls/ImageButton.h"
#include "pictures/PictureLibrary.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace pinxel {

using namespace pinxel::test;

namespace {
// Handles events until no import is queued or running. The deadline only ends a hung test.
void WaitForImports(const PictureImporter* importer) {
  // A null importer means no import was ever started; the assertion returns from this helper at
  // once rather than spinning on nothing.
  ASSERT_NE(importer, nullptr);
  // Events are handled in 20 ms slices so that results posted back to this thread can arrive and
  // end the importer's busy state.
  QDeadlineTimer deadline(std::chrono::minutes(2));
  while (importer->Busy() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Reached with the importer still busy only when the two minutes ran out, which fails the test
  // instead of letting it hang.
  ASSERT_FALSE(importer->Busy());
}

// Each test gets a fresh folder for source files apart from the data folder, so the files a parent
// drops never show up in the picture library's own listing.
class PictureImport : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    sources = MakeTempFolder(QStringLiteral("sources"));
  }
  // A clean line drawing as an image file a parent might have.
  QString Drawing(const QString& name) {
    // The image format follows the file's suffix, so one helper makes PNG, BMP or any other kind;
    // the path is returned even when saving failed, with the failure recorded.
    const QString path = JoinPath(sources, name);
    EXPECT_TRUE(ThreeAreaDrawing({800, 600}).save(path));
    return path;
  }
  // HTML text under an image name, so only the content shows that the file is no picture.
  QString NotAnImage(const QString& name) {
    const QString path = JoinPath(sources, name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html>not a picture</html>");
    return path;
  }
  // Hidden entries and every entry type are listed, sorted by name, so a leftover temporary or
  // half-written file would show in the comparison.
  QStringList DataEntries() const {
    return QDir(dataFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  // Only file names are compared, so results do not depend on the temporary folder's path.
  static QStringList Names(const QStringList& pictures) {
    QStringList names;
    for (const QString& picture : pictures) names << QFileInfo(picture).fileName();
    return names;
  }
  // The window's own picture library to start with: b and d, b shown and coloured.
  TMainFrm& OpenColoured() {
    WritePictureFile(Picture(QStringLiteral("b")), ThreeAreaDrawing());
    WritePictureFile(Picture(QStringLiteral("d")), ThreeAreaDrawing());
    TMainFrm& w = Open();
    // A left click at (20, 20) fills that area red; the colouring stays unsaved until the window
    // pages away or closes.
    QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {20, 20});
    EXPECT_TRUE(Inside(w).PictureModified());
    return w;
  }
  // Must be called while the picture after b in the sorted list is shown: the left arrow has to
  // land on b, and red at (20, 20) shows that b's colouring was saved and reloaded.
  void ExpectColouringOfBKept(TMainFrm& w) {
    ASSERT_TRUE(QFile::exists(Colouring(QStringLiteral("b"))));
    QTest::mouseClick(Inside(w).Control<"ILeft">(), Qt::LeftButton);
    EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("b"));
    EXPECT_EQ(Inside(w).WorkBitmap().pixel(20, 20), Red());
  }

  QString sources;
};

// The caller owns the returned data; drag events only borrow it.
QMimeData* FileDrag(const QStringList& files) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& file : files) urls << QUrl::fromLocalFile(file);
  data->setUrls(urls);
  return data;
}
}  // namespace

TEST_F(PictureImport, DropOfTwoFilesOneBadImportsTheGoodOneAndReportsTheOther) {
  TMainFrm& w = OpenColoured();
  // Held by the test because neither drag event below takes ownership of the data.
  const std::unique_ptr<QMimeData> drag(
      FileDrag({Drawing(QStringLiteral("c.png")), NotAnImage(QStringLiteral("zlomený.png"))}));
  const QPoint at(w.width() / 2, w.height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &enter);
  EXPECT_TRUE(enter.isAccepted());
  // The drop follows the accepted enter, as a real drag would send them.
  QDropEvent drop(QPointF(at), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_NE(QApplication::overrideCursor(), nullptr);  // the wait cursor while it runs
  WaitForImports(w.findChild<PictureImporter*>());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Nothing of the bad file, no temporary file left; the new picture in its sorted place.
  EXPECT_EQ(DataEntries(), (QStringList{"b.pinx", "b.pinxv", "c.pinx", "d.pinx"}));
  EXPECT_EQ(Names(Inside(w).PictureList()), (QStringList{"b.pinx", "c.pinx", "d.pinx"}));
  EXPECT_EQ(Inside(w).PictureIndex(), 1);
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("c"));
  EXPECT_EQ(Inside(w).WorkBitmap().size(), Inside(w).Control<"PB1">()->size());
  EXPECT_FALSE(Inside(w).PictureModified());
  ASSERT_EQ(PictureErrors().size(), 1) << PictureErrors().join('\n').toStdString();
  EXPECT_TRUE(PictureErrors()[0].contains(QStringLiteral("zlomený.png")));
  ExpectColouringOfBKept(w);
}

// Neither a web address nor plain text names a local file; acceptance is cleared first so that
// only the window could set it.
TEST_F(PictureImport, DragsWithoutLocalFilesAreRefused) {
  TMainFrm& w = Open();
  QMimeData web;
  web.setUrls({QUrl(QStringLiteral("https://example.org/obrazek.png"))});
  QMimeData text;
  text.setText(QStringLiteral("obrazek.png"));
  for (QMimeData* data : {&web, &text}) {
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(&w, &enter);
    EXPECT_FALSE(enter.isAccepted());
  }
  // A refused drag creates no importer at all.
  EXPECT_EQ(w.findChild<PictureImporter*>(), nullptr);
}

TEST_F(PictureImport, FileArgumentsAreImportedOnceTheWindowIsUpAndTheLastIsShown) {
  WritePictureFile(Picture(QStringLiteral("b")), ThreeAreaDrawing());
  // A name that is taken already gets a number.
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  // The first argument is the program's name; a.bmp meets the existing a and must be given another
  // name, and x.gif is not an image.
  const QStringList arguments{QStringLiteral("pinxel"), Drawing(QStringLiteral("e.png")),
                              Drawing(QStringLiteral("a.bmp")), NotAnImage(QStringLiteral("x.gif"))};
  // Made but not shown, so the first paint has not happened yet.
  window = std::make_unique<TMainFrm>(random, *sound);
  window->resize(901, 689);
  QList<QByteArray> raw;
  for (const QString& argument : arguments) raw << QFile::encodeName(argument);
  // The import waits for the first paint; one round of events before showing must not start it.
  ImportAfterFirstPaint(*window, PictureFileArguments(raw));
  QCoreApplication::processEvents();
  EXPECT_EQ(window->findChild<PictureImporter*>(), nullptr);  // not before the window is up
  window->show();
  // Showing paints the window, after which the importer appears; the deadline only ends a hung
  // test.
  QDeadlineTimer deadline(std::chrono::minutes(1));
  while (!window->findChild<PictureImporter*>() && !deadline.hasExpired()) QCoreApplication::processEvents();
  WaitForImports(window->findChild<PictureImporter*>());

  // In the library's own order, the last one made shown.
  EXPECT_EQ(Inside(*window).PictureList(), ScanPictureLibrary(dataFolder).pictures);
  QStringList names = Names(Inside(*window).PictureList());
  // a.bmp is the last file that imports, so its picture, named "a (2)", is the one shown.
  EXPECT_EQ(Inside(*window).PictureIndex(), int(names.indexOf(QStringLiteral("a (2).pinx"))));
  EXPECT_EQ(Inside(*window).Control<"lFile">()->text(), QStringLiteral("a (2)"));
  // Sorted here only so that the expected set does not depend on the library's order.
  names.sort();
  EXPECT_EQ(names, (QStringList{"a (2).pinx", "a.pinx", "b.pinx", "e.pinx"}));
  ASSERT_EQ(PictureErrors().size(), 1);
  EXPECT_TRUE(PictureErrors()[0].contains(QStringLiteral("x.gif")));
}

// Many failing files at once are summed up in a box that fits the screen; the whole list is
// in its scrolling details.
TEST(PictureImportProblems, ManyAreSummedUpAndTheWholeListGoesInTheDetails) {
  // Builds count messages numbered from 1, the same as the report is given.
  const auto problems = [](int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i) list << QStringLiteral("Soubor „%1.png“ není obrázek.").arg(i);
    return list;
  };
  struct Case {
    int count;
    const char* more;  // the summary's last line, or null when everything is said
  } cases[] = {{1, nullptr},
               {5, nullptr},
               {6, "A ještě 3 další soubory nejdou přidat. Celý seznam je v podrobnostech."},
               {7, "A ještě 4 další soubory nejdou přidat. Celý seznam je v podrobnostech."},
               {50, "A ještě 47 dalších souborů nejde přidat. Celý seznam je v podrobnostech."}};
  // Up to five problems the summary is the whole list; from six on it is the first three plus a
  // line counting the rest, so six leaves 3 and fifty leaves 47.
  for (const Case& c : cases) {
    const ImportProblemsReport report = SummariseImportProblems(problems(c.count));
    const QStringList lines = report.summary.split(u'\n');
    if (!c.more) {
      EXPECT_EQ(lines, problems(c.count)) << c.count;
      EXPECT_TRUE(report.details.isEmpty()) << c.count;
      continue;
    }
    // Three problems plus the closing line make four.
    ASSERT_EQ(lines.size(), 4) << c.count;
    EXPECT_EQ(lines.first(3), problems(c.count).first(3)) << c.count;
    EXPECT_EQ(lines.last(), QString::fromUtf8(c.more)) << c.count;
    // The details hold every problem, also those the summary left out.
    EXPECT_EQ(report.details.split(u'\n'), problems(c.count)) << c.count;
  }
}

TEST_F(PictureImport, ManyFailingFilesGiveOneShortMessage) {
  Open();
  QStringList files;
  // Twelve failures: three in the summary and a count of the other 9.
  for (int i = 0; i < 12; ++i) files << NotAnImage(QStringLiteral("dopis%1.png").arg(i));
  window->ImportPictureFiles(files);
  WaitForImports(window->findChild<PictureImporter*>());
  // One more round of events before the error list is read.
  QCoreApplication::processEvents();
  ASSERT_EQ(PictureErrors().size(), 1);
  const QStringList lines = PictureErrors()[0].split(u'\n');
  EXPECT_EQ(lines.size(), 4) << PictureErrors()[0].toStdString();
  EXPECT_TRUE(lines.last().contains(QStringLiteral("9 dalších"))) << PictureErrors()[0].toStdString();
  EXPECT_TRUE(lines.first().contains(QStringLiteral("není obrázek, který Pinxel umí přečíst")))
      << PictureErrors()[0].toStdString();
}

// A first argument "P" or "p" opens the settings and is not a file; "P" in a later place is an
// ordinary relative name, which is joined to the current folder.
TEST(PictureImportArguments, TheFirstArgumentPStillOpensTheSettingsAndOptionsAreNoFiles) {
  const QByteArray here = QFile::encodeName(QDir::currentPath());
  struct Case {
    QList<QByteArray> arguments;
    bool settings;
    QList<QByteArray> files;
  } cases[] = {
      {{"pinxel"}, false, {}},
      {{"pinxel", "P"}, true, {}},
      {{"pinxel", "p", "kresba.png"}, true, {here + "/kresba.png"}},
      {{"pinxel", "kresba.png", "P"}, false, {here + "/kresba.png", here + "/P"}},
      {{"pinxel", "/obrázky/a.jpg", "b.svg"}, false, {"/obrázky/a.jpg", here + "/b.svg"}},
      {{"pinxel", "PP"}, false, {here + "/PP"}},
      // Options are never files; "./-x" names that file.
      {{"pinxel", "-P"}, false, {}},
      {{"pinxel", "-reverse", "--x", "./-x", "a.png"}, false, {here + "/./-x", here + "/a.png"}},
      // A name that is not UTF-8 keeps its bytes.
      {{"pinxel", "/d/kresba\xff.png"}, false, {"/d/kresba\xff.png"}},
  };
  for (const Case& c : cases) {
    QStringList text;
    // Settings are decided from decoded text, while file names are kept as the raw bytes given.
    for (const QByteArray& argument : c.arguments) text << QString::fromLocal8Bit(argument);
    EXPECT_EQ(OpensSettingsFirst(text), c.settings) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(PictureFileArguments(c.arguments), c.files) << c.arguments.join(' ').toStdString();
  }
}

// The first file's import blocks until the test has handed in a second batch, so that batch
// arrives while the first one runs.
TEST(PictureImporter, BatchesHandedInMeanwhileFollowInOrder) {
  std::vector<PictureImporter::Outcome> outcomes;
  std::promise<void> entered;
  std::atomic<bool> release{false};
  std::atomic<bool> first{true};
  PictureImporter importer(
      QStringLiteral("unused"), [&](const PictureImporter::Outcome& outcome) { outcomes.push_back(outcome); },
      [&](const QByteArray& file, const QString&) -> QString {
        // Only the first call blocks; it tells the test it has started through the promise.
        if (first.exchange(false)) {
          entered.set_value();
          while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A leading '!' makes the call throw; the exception's text must come back as that batch's
        // error.
        if (file.startsWith('!')) throw std::runtime_error("Soubor „" + file.mid(1).toStdString() + "“ není obrázek.");
        return QString::fromUtf8(file + ".pinx");
      });
  importer.Import({"a", "!b"});
  entered.get_future().wait();
  importer.Import({"c"});  // dropped while the first batch runs
  EXPECT_TRUE(importer.Busy());
  release = true;
  WaitForImports(&importer);
  // One outcome for each batch, in the order they were handed in, and each keeps its own errors.
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].pictures, QStringList{"a.pinx"});
  EXPECT_EQ(outcomes[0].errors, QStringList{"Soubor „b“ není obrázek."});
  EXPECT_EQ(outcomes[1].pictures, QStringList{"c.pinx"});
  EXPECT_TRUE(outcomes[1].errors.isEmpty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The importer is destroyed while its first file is still being imported.
TEST(PictureImporter, DestroyedDuringAnImportStopsAfterTheFileInHandAndDeliversNothing) {
  std::promise<void> entered;
  std::atomic<int> imported{0};
  bool delivered = false;
  {
    PictureImporter importer(
        QStringLiteral("unused"), [&](const PictureImporter::Outcome&) { delivered = true; },
        [&](const QByteArray& file, const QString&) -> QString {
          // Counts every call; the first signals the test and sleeps 100 ms so that destruction
          // falls inside it.
          if (imported++ == 0) {
            entered.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          }
          return QString::fromUtf8(file);
        });
    importer.Import({"a", "b", "c"});
    importer.Import({"d"});
    entered.get_future().wait();
  }
  // Gives any result posted before destruction a chance to arrive; none may.
  QCoreApplication::processEvents();
  EXPECT_FALSE(delivered);
  // Only a was started: b, c and the queued batch d never are.
  EXPECT_EQ(imported, 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PictureImport, ClosingTheWindowDuringAnImportKeepsTheColouringAndShowsNothing) {
  TMainFrm& w = OpenColoured();
  w.ImportPictureFiles({Drawing(QStringLiteral("c.png"))});
  // Closing writes b's colouring at once, while the import is still running.
  w.close();
  EXPECT_TRUE(QFile::exists(Colouring(QStringLiteral("b"))));
  // The closing comment inside the test states what happens to the import's result.
  window.reset();  // joins the worker; its result has nowhere to go
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // No error is reported for an import whose window has gone.
  EXPECT_TRUE(PictureErrors().isEmpty());
  // The picture was made whole or not at all.
  for (const QString& entry : DataEntries())
    EXPECT_FALSE(entry.endsWith(QStringLiteral(".tmp"))) << entry.toStdString();
}

TEST_F(PictureImport, ANewPictureTakesItsSortedPlaceWithoutTheFolderBeingReadAgain) {
  TMainFrm& w = OpenColoured();
  // Put there by other means after the start: the list stays as the start read it.
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
  w.ImportPictureFiles(QStringList{Drawing(QStringLiteral("c.png"))});
  WaitForImports(w.findChild<PictureImporter*>());
  EXPECT_EQ(Names(Inside(w).PictureList()), (QStringList{"b.pinx", "c.pinx", "d.pinx"}));
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("c"));
  ExpectColouringOfBKept(w);
}

TEST_F(PictureImport, AResultWaitsWhileAModalDialogIsOpen) {
  TMainFrm& w = OpenColoured();
  // While this modal dialog is open, an import's result is held back.
  QDialog dialog(&w);
  dialog.setModal(true);
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  w.ImportPictureFiles(QStringList{Drawing(QStringLiteral("c.png"))});
  // Long enough for the helper to be done: the picture is written but not shown.
  QDeadlineTimer deadline(std::chrono::minutes(1));
  // The picture's file appearing shows the helper has finished writing it.
  while (!QFile::exists(Picture(QStringLiteral("c"))) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // About twenty further rounds of events, time enough for a result to have been shown if it were
  // not held back.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The importer stays busy while its result waits for the dialog to close.
  EXPECT_TRUE(w.findChild<PictureImporter*>()->Busy());
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("b"));
  dialog.close();
  WaitForImports(w.findChild<PictureImporter*>());
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("c"));
}

TEST_F(PictureImport, AHelperThatCrashesLeavesTheWindowAndItsColouring) {
  TMainFrm& w = OpenColoured();
  const QString crashing = JoinPath(sources, QStringLiteral("crashing-helper"));
  QFile script(crashing);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // A helper that ends itself with a segmentation fault signal, standing for one that crashes.
  script.write("#!/bin/sh\nkill -SEGV $$\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The helper program is taken from this environment variable; its earlier value is put back
  // after the import.
  const QByteArray realHelper = qgetenv("PINXEL_IMPORT_HELPER");
  qputenv("PINXEL_IMPORT_HELPER", QFile::encodeName(crashing));
  w.ImportPictureFiles(QStringList{Drawing(QStringLiteral("c.png"))});
  WaitForImports(w.findChild<PictureImporter*>());
  qputenv("PINXEL_IMPORT_HELPER", realHelper);
  ASSERT_EQ(PictureErrors().size(), 1);
  // The crash is reported naming the source file, and no picture file is left from it.
  EXPECT_TRUE(PictureErrors()[0].contains(QStringLiteral("„c.png“"))) << PictureErrors()[0].toStdString();
  EXPECT_EQ(DataEntries(), (QStringList{"b.pinx", "d.pinx"}));
  EXPECT_EQ(Inside(w).Control<"lFile">()->text(), QStringLiteral("b"));
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(20, 20), Red());
}

TEST_F(PictureImport, ClosingTheWindowEndsAHelperThatHangsAtOnce) {
  TMainFrm& w = OpenColoured();
  const QString hanging = JoinPath(sources, QStringLiteral("hanging-helper"));
  QFile script(hanging);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // Sleeps far longer than the test allows, so only ending the helper can let the window close in
  // time.
  script.write("#!/bin/sh\nsleep 60\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray realHelper = qgetenv("PINXEL_IMPORT_HELPER");
  qputenv("PINXEL_IMPORT_HELPER", QFile::encodeName(hanging));
  w.ImportPictureFiles(QStringList{Drawing(QStringLiteral("c.png"))});
  // Gives the helper time to start before the window closes.
  QThread::msleep(300);  // the helper is running
  QElapsedTimer timer;
  timer.start();
  w.close();
  window.reset();
  qputenv("PINXEL_IMPORT_HELPER", realHelper);
  EXPECT_LT(timer.elapsed(), 20'000);  // not the helper's 30 s time-out, nor its 60 s sleep
  // Only b's colouring, written on closing, is new; no picture or part of one comes from the
  // helper.
  EXPECT_EQ(DataEntries(), (QStringList{"b.pinx", "b.pinxv", "d.pinx"}));
}

}  // namespace pinxel
