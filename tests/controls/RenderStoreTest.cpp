/*
 * Tests RenderStore, which keeps renders in files under a folder, keyed by an artwork key and a
 * size. Renders are checked to come back exactly as saved, to be refused when their file is
 * damaged or of another size, and to be cleared on the first save of a run. Through the shared
 * store, ButtonPicture is checked to take a stored render instead of rendering its artwork.
 * SharedStoreForTest installs the shared store and resets it, so these tests do not affect others.
 */
#include "controls/ButtonPicture.h"
#include "controls/RenderStore.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pinxel {

using namespace pinxel::test;

namespace {
// Every save and load here uses this key, so renders are told apart only by their size.
const QByteArray Key = RenderStore::ArtKey("<svg/>");

// Each pixel gets its own colour, so any shifted, cut or mixed pixel makes the images differ. The
// constant alpha of 200 makes premultiplying change the stored values.
QImage Gradient(QSize size, QImage::Format format) {
  QImage image(size, format);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y, format == QImage::Format_RGB32 ? qRgb(x * 7, y * 5, 90) : qRgba(x, y, 0, 200));
  return image;
}

// The only render file of a store folder.
QString OnlyFile(const QString& folder) {
  const QStringList files = QDir(folder).entryList(QDir::Files);
  // Gives an empty path unless exactly one file exists, so callers can also check that one render,
  // and only one, was written.
  return files.size() == 1 ? QDir(folder).filePath(files.front()) : QString();
}

// The program's pictures use `store` while this lives.
struct SharedStoreForTest {
  explicit SharedStoreForTest(const QString& folder) { RenderStore::SetShared(std::make_shared<RenderStore>(folder)); }
  // Resetting to null stops later tests' pictures from reading or writing this folder.
  ~SharedStoreForTest() { RenderStore::SetShared(nullptr); }
};
}  // namespace

TEST(RenderStore, GivesBackWhatItKeptPixelForPixelAndOpaqueRendersStayOpaque) {
  // None of these folder levels exist yet, so Save must create the whole path.
  const RenderStore store(MakeTempFolder(QStringLiteral("renders")) + QStringLiteral("/not/yet/made"));
  const QImage seeThrough = Gradient({40, 30}, QImage::Format_ARGB32_Premultiplied);
  const QImage opaque = Gradient({17, 3}, QImage::Format_RGB32);
  store.Save(Key, seeThrough);
  // Both renders share a key but differ in size, so both must be kept side by side.
  store.Save(Key, opaque);
  EXPECT_EQ(store.Load(Key, {40, 30}), seeThrough);
  EXPECT_EQ(store.Load(Key, {17, 3}), opaque);
  EXPECT_EQ(store.Load(Key, {17, 3}).format(), QImage::Format_RGB32);
  // Mapped from its file, a render outlives the store and the file's name.
  QImage mapped = RenderStore(store.Folder()).Load(Key, {40, 30}, RenderStore::Access::Mapped);
  QDir(store.Folder()).removeRecursively();
  EXPECT_EQ(mapped, seeThrough);
  // Writing must give the image its own pixels, not change the mapped file.
  mapped.setPixel(0, 0, 0);  // written to, it becomes a copy of its own
  EXPECT_EQ(mapped.pixel(0, 0), 0u);
  // Another format is kept as premultiplied ARGB.
  store.Save(Key, opaque);
  const QImage straight = Gradient({5, 5}, QImage::Format_ARGB32);
  store.Save(Key, straight);
  // Straight alpha of 200 is stored premultiplied, so the expected value is converted the same
  // way.
  EXPECT_EQ(store.Load(Key, {5, 5}), straight.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(RenderStore, AFileThatIsNotAWholeRenderOfThatSizeIsNotThere) {
  const QString folder = MakeTempFolder(QStringLiteral("damaged-renders"));
  const RenderStore store(folder);
  const QImage render = Gradient({8, 8}, QImage::Format_ARGB32_Premultiplied);
  store.Save(Key, render);
  const QString file = OnlyFile(folder);
  ASSERT_FALSE(file.isEmpty());
  // A different size, or a key from other artwork text on the next line, must find no render.
  EXPECT_TRUE(store.Load(Key, {8, 9}).isNull());
  EXPECT_TRUE(store.Load(RenderStore::ArtKey("<svg></svg>"), {8, 8}).isNull());

  // Each entry damages the saved file in one way. Every case must make Load return a null image,
  // not a wrong one.
  const std::vector<std::pair<const char*, std::function<void(QByteArray&)>>> damages{
      {"cut short", [](QByteArray& bytes) { bytes.chop(1); }},
      {"one byte more", [](QByteArray& bytes) { bytes.append('x'); }},
      {"another kind of file", [](QByteArray& bytes) { bytes[0] = 'Q'; }},
      {"the other byte order", [](QByteArray& bytes) { std::swap(bytes[8], bytes[11]); }},
      {"another size inside", [](QByteArray& bytes) { bytes[12] = 9; }},
      {"an unknown kind of pixels", [](QByteArray& bytes) { bytes[20] = 7; }},
      {"empty", [](QByteArray& bytes) { bytes.clear(); }},
  };
  QFile original(file);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray good = original.readAll();
  original.close();
  for (const auto& [what, damage] : damages) {
    // Starting each case from the intact bytes keeps the damages from adding up.
    QByteArray bytes = good;
    damage(bytes);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    EXPECT_TRUE(store.Load(Key, {8, 8}).isNull()) << what;
  }
}

TEST(RenderStore, AFolderThatCannotBeMadeKeepsNothing) {
  // A plain file stands where the folder's parent should be, so the store folder can never be
  // created.
  const QString blocked = MakeTempFolder(QStringLiteral("blocked")) + QStringLiteral("/file");
  QFile file(blocked);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const RenderStore store(blocked + QStringLiteral("/renders"));
  store.Save(Key, Gradient({4, 4}, QImage::Format_RGB32));
  EXPECT_TRUE(store.Load(Key, {4, 4}).isNull());
  // An empty folder name must also load nothing.
  EXPECT_TRUE(RenderStore(QString()).Load(Key, {4, 4}).isNull());
}

TEST(RenderStore, TheFirstSaveOfARunClearsOtherVersionsAndAnOverfullStore) {
  const QString cache = MakeTempFolder(QStringLiteral("cache"));
  // With no cache root there is no program folder.
  EXPECT_TRUE(RenderStore::ProgramFolder(QString(), QStringLiteral("3.01")).isEmpty());
  const QString older = RenderStore::ProgramFolder(cache, QStringLiteral("3.00"));
  const QString ours = RenderStore::ProgramFolder(cache, QStringLiteral("3.01"));
  // Each version string needs its own folder, or clearing old versions would delete this one's
  // renders.
  ASSERT_NE(older, ours);
  RenderStore(older).Save(Key, Gradient({4, 4}, QImage::Format_RGB32));
  ASSERT_TRUE(QDir(older).exists());
  // Our own store, filled past its limit by earlier runs.
  ASSERT_TRUE(QDir().mkpath(ours));
  // This one file, named like a render, already takes the store past MaxBytes.
  QFile big(ours + QStringLiteral("/0-1x1.render.cut-short"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(RenderStore::MaxBytes + 1));
  big.close();

  const RenderStore store(ours);
  const QImage render = Gradient({6, 6}, QImage::Format_RGB32);
  // This first save of the run removes the other version's folder and the overfull content, then
  // keeps its own render.
  store.Save(Key, render);
  EXPECT_FALSE(QDir(older).exists());
  EXPECT_FALSE(QFile::exists(big.fileName()));
  EXPECT_EQ(store.Load(Key, {6, 6}), render);
}

// With a store, artwork is rendered once: later pictures of the same artwork, in this run or
// the next, take the stored render.
TEST(RenderStore, PicturesReadTheirArtworkFromTheSharedStore) {
  const QString folder = MakeTempFolder(QStringLiteral("shared-renders"));
  const SharedStoreForTest shared(folder);
  const QByteArray svg =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><rect width='4' height='4' fill='#00f'/></svg>";
  // With a shared store present, the render is held back and not written.
  const QImage first = ButtonPicture::FromSvgSource([svg] { return svg; }).Render({12, 12});
  ASSERT_EQ(first.pixel(6, 6), qRgb(0, 0, 255));
  EXPECT_EQ(first.format(), QImage::Format_RGB32);  // fully covered: opaque
  EXPECT_TRUE(OnlyFile(folder).isEmpty());          // written only when asked
  // Only this call writes the held renders, giving exactly one file.
  RenderStore::Shared()->SavePending();
  const QString file = OnlyFile(folder);
  ASSERT_FALSE(file.isEmpty());

  // What the store holds is what the next picture of the same artwork shows.
  const QImage marked = Gradient({12, 12}, QImage::Format_RGB32);
  // Overwriting the stored render with the gradient shows whether the next picture reads the file
  // or renders the blue artwork.
  RenderStore(folder).Save(RenderStore::ArtKey(svg), marked);
  const ButtonPicture again = ButtonPicture::FromSvgSource([svg] { return svg; });
  EXPECT_EQ(again.Render({12, 12}), marked);
  EXPECT_FALSE(again.IsEmpty());
  // Artwork that is not valid stays empty whatever the store holds.
  const QByteArray broken = "<svg this is not";
  RenderStore(folder).Save(RenderStore::ArtKey(broken), marked);
  EXPECT_TRUE(ButtonPicture::FromSvgSource([broken] { return QByteArray("<svg nor this"); }).Render({12, 12}).isNull());
}

// A directly drawn picture (a window's background) is drawn from a render made ahead while
// one is kept, and straight from its artwork after that.
TEST(RenderStore, DirectDrawingUsesARenderMadeAheadUntilItIsReleased) {
  const QString folder = MakeTempFolder(QStringLiteral("direct-renders"));
  const SharedStoreForTest shared(folder);
  const QByteArray svg =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><rect width='4' height='4' fill='#0f0'/></svg>";
  const QImage marked = Gradient({20, 10}, QImage::Format_RGB32);
  // The render is stored before the picture exists, at the exact size that is drawn later.
  RenderStore(folder).Save(RenderStore::ArtKey(svg), marked);
  const ButtonPicture background = ButtonPicture::FromSvgSource([svg] { return svg; }, ButtonPicture::Drawing::Direct);
  const auto drawn = [&] {
    QImage canvas(20, 10, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    background.Paint(painter, QRectF(0, 0, 20, 10));
    painter.end();
    return canvas;
  };
  // Paint before any Render uses the artwork, giving green rather than the stored gradient.
  EXPECT_EQ(drawn().pixel(10, 5), qRgb(0, 255, 0));  // nothing made ahead: the artwork itself
  ASSERT_EQ(background.Render({20, 10}), marked);
  // Once Render has loaded the stored image, Paint draws that image.
  EXPECT_EQ(drawn(), marked);
  background.ReleaseRenders();
  // After ReleaseRenders, drawing falls back to the artwork again.
  EXPECT_EQ(drawn().pixel(10, 5), qRgb(0, 255, 0));
}

}  // namespace pinxel
