// Each picture's colouring: written in the order it came, the newest winning over a background
// write under way, and kept in memory while nothing can be written.
#include "pictures/ColouringStore.h"
#include "pictures/PictureFiles.h"
#include "tests/pictures/PictureTestData.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace pinxel {

using namespace pinxel::test;

namespace {
QImage Filled(QRgb colour) {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A writer and remover that record what they were asked to do, in order; a write fails while
// `failing` is set, and the write of `blockOn` waits until `release` is set.
struct Recorder {
  std::mutex mutex;
  QStringList done;  // "write FILE COLOUR" or "remove FILE"
  bool failing = false;
  QRgb blockOn = 0;
  std::promise<void> entered;
  std::promise<void> release;

  ColouringStore::Writer Writer() {
    return [this](const QString& file, const QImage& image, quint16) {
      const QRgb colour = image.pixel(0, 0);
      if (blockOn && colour == blockOn) {
        entered.set_value();
        release.get_future().wait();
      }
      std::lock_guard lock(mutex);
      if (failing) throw std::runtime_error("Na disku už není volné místo.");
      done << QStringLiteral("write %1 %2").arg(QFileInfo(file).fileName()).arg(qRed(colour));
    };
  }
  ColouringStore::Remover Remover() {
    return [this](const QString& file) {
      std::lock_guard lock(mutex);
      done << QStringLiteral("remove %1").arg(QFileInfo(file).fileName());
    };
  }
  QStringList Done() {
    std::lock_guard lock(mutex);
    return done;
  }
};
}  // namespace

// The page turn's save comes while the background thread writes an older colouring of the same
// picture: it waits for it and is written after it, so the file ends with the newest.
TEST(ColouringStore, ANewerSaveWaitsForTheBackgroundWriteAndIsWrittenAfterIt) {
  Recorder recorder;
  recorder.blockOn = qRgb(10, 0, 0);
  ColouringStore store(recorder.Writer(), recorder.Remover());
  store.SaveInBackground("/d/a.pinx", Filled(qRgb(10, 0, 0)), 1);
  recorder.entered.get_future().wait();  // the background write is under way
  std::thread pageTurn([&] { EXPECT_EQ(store.Save("/d/a.pinx", Filled(qRgb(20, 0, 0)), 2), QString()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(recorder.Done().isEmpty()) << "the save waits its turn";
  recorder.release.set_value();
  pageTurn.join();
  EXPECT_EQ(recorder.Done(), (QStringList{"write a.pinxv 10", "write a.pinxv 20"}));
}

// Background writes still waiting when a newer colouring comes, or when the picture is cleared,
// are never written; each file's own order holds.
TEST(ColouringStore, AWaitingBackgroundWriteIsDroppedForANewerOneOrAClear) {
  Recorder recorder;
  recorder.blockOn = qRgb(1, 0, 0);
  ColouringStore store(recorder.Writer(), recorder.Remover());
  store.SaveInBackground("/d/busy.pinx", Filled(qRgb(1, 0, 0)), 0);
  recorder.entered.get_future().wait();
  store.SaveInBackground("/d/a.pinx", Filled(qRgb(10, 0, 0)), 0);
  store.SaveInBackground("/d/a.pinx", Filled(qRgb(11, 0, 0)), 0);
  store.SaveInBackground("/d/b.pinx", Filled(qRgb(20, 0, 0)), 0);
  std::thread clear([&] { store.Forget("/d/b.pinx"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  recorder.release.set_value();
  clear.join();
  store.WaitForBackground();
  QStringList done = recorder.Done();
  ASSERT_FALSE(done.isEmpty());
  EXPECT_EQ(done.takeFirst(), "write busy.pinxv 1");
  done.sort();  // the clear and the next background write take their turns in either order
  EXPECT_EQ(done, (QStringList{"remove b.pinxv", "write a.pinxv 11"}));
}

// A Data folder that cannot be written: each colouring stays in memory, and once a save
// succeeds again every one of them is written; a cleared picture's is dropped.
TEST(ColouringStore, ColouringsWaitInMemoryUntilWritingWorksAgain) {
  Recorder recorder;
  ColouringStore store(recorder.Writer(), recorder.Remover());
  recorder.failing = true;
  EXPECT_EQ(store.Save("/d/a.pinx", Filled(qRgb(10, 0, 0)), 0), "Na disku už není volné místo.");
  EXPECT_EQ(store.Save("/d/b.pinx", Filled(qRgb(20, 0, 0)), 0), "Na disku už není volné místo.");
  EXPECT_EQ(store.Save("/d/a.pinx", Filled(qRgb(11, 0, 0)), 0), "Na disku už není volné místo.");
  EXPECT_EQ(store.Save("/d/c.pinx", Filled(qRgb(30, 0, 0)), 0), "Na disku už není volné místo.");
  EXPECT_EQ(store.KeptPictures(), (QStringList{"/d/a.pinx", "/d/b.pinx", "/d/c.pinx"}));
  EXPECT_EQ(qRed(store.Kept("/d/a.pinx").pixel(0, 0)), 11) << "the newest colouring is kept";
  EXPECT_TRUE(store.Kept("/d/x.pinx").isNull());
  store.Forget("/d/c.pinx");
  EXPECT_EQ(store.WriteKept(), "Na disku už není volné místo.");
  EXPECT_TRUE(recorder.Done() == QStringList{"remove c.pinxv"});

  recorder.failing = false;
  EXPECT_EQ(store.Save("/d/d.pinx", Filled(qRgb(40, 0, 0)), 0), QString());
  EXPECT_EQ(recorder.Done(),
            (QStringList{"remove c.pinxv", "write d.pinxv 40", "write a.pinxv 11", "write b.pinxv 20"}));
  EXPECT_TRUE(store.KeptPictures().isEmpty());
}

// The real files: a folder standing where the colouring goes fails for root as well.
TEST(ColouringStore, RealFilesFailInCzechAndKeepTheColouring) {
  const QString folder = MakeTempFolder("store");
  const QString picture = folder + "/Kočka.pinx";
  QDir().mkdir(ColouringStateFileName(picture));
  ColouringStore store;
  const QString failure = store.Save(picture, Filled(qRgb(10, 0, 0)), 0);
  EXPECT_TRUE(failure.startsWith("Vybarvení nejde uložit do souboru „Kočka.pinxv“")) << failure.toStdString();
  EXPECT_TRUE(failure.endsWith("Místo souboru je tam složka.")) << failure.toStdString();
  EXPECT_FALSE(store.Kept(picture).isNull());

  QDir(ColouringStateFileName(picture)).removeRecursively();
  EXPECT_EQ(store.Save(folder + "/Pes.pinx", Filled(qRgb(20, 0, 0)), 0), QString());
  QImage loaded;
  PictureHeader header;
  QByteArray stream;
  LoadPicture(loaded, picture, true, header, stream);
  EXPECT_EQ(loaded, Filled(qRgb(10, 0, 0)));
  store.SaveInBackground(picture, Filled(qRgb(30, 0, 0)), 0);
  store.WaitForBackground();
  LoadPicture(loaded, picture, true, header, stream);
  EXPECT_EQ(loaded, Filled(qRgb(30, 0, 0)));
  store.Forget(picture);
  EXPECT_FALSE(QFile::exists(ColouringStateFileName(picture)));
}

}  // namespace pinxel
