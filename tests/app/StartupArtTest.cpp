#include "tests/app/WindowFixture.h"

#include "app/startup/StartupArt.h"
#include "controls/ImageButton.h"

namespace pinxel {

using namespace pinxel::test;

namespace {
bool Planned(const std::vector<ArtWarmUp::Job>& jobs, const ButtonPicture& picture, QSize size) {
  for (const ArtWarmUp::Job& job : jobs)
    if (job.picture.SameAs(picture)) return job.sizes.contains(size);
  return false;
}
}  // namespace

// The start renders the main window's art ahead from the design table alone. Every button
// the window draws from a render must be in that plan at the size the window gives it, or
// the first frame would render it on the main thread after all.
TEST_F(WindowTest, StartupArtPlansEveryRenderedButtonAtItsLaidOutSize) {
  WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing({300, 200}));
  for (const QSize client : {QSize(901, 689), QSize(1280, 1024), QSize(1920, 1080), QSize(3840, 2160)}) {
    TMainFrm& w = Open(client);
    const std::vector<ArtWarmUp::Job> jobs = StartupArtJobs(client, 1.0);
    int buttons = 0;
    for (std::size_t row = 0; row < ControlCount; ++row) {
      const auto* button = qobject_cast<const TImageButton*>(Inside(w).Control(row));
      // The normal look: the pointer of an earlier test may rest on a button and make it hot.
      if (!button || !button->isVisibleTo(&w) || !button->PictureNormal().IsCachedSvg()) continue;
      ++buttons;
      EXPECT_TRUE(Planned(jobs, button->PictureNormal(), button->size()))
          << button->objectName().toStdString() << " at " << client.width() << "x" << client.height();
    }
    EXPECT_GT(buttons, 16) << "the crayons at least";
  }
}

}  // namespace pinxel
