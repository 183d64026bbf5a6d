// The rules of changing the picture shown, without a window: the steps are recorded.
#include "app/window/PictureChange.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace pinxel {

namespace {
struct Recorder {
  QStringList steps;
  auto Step(const char* name) {
    return [this, name] { steps << QString::fromLatin1(name); };
  }
};
}  // namespace

TEST(PictureChange, AChangedPictureIsSavedBeforeTheNextIsShownAndAnUnchangedOneIsNot) {
  PictureChange change;
  Recorder record;
  change.MoveTo(record.Step("write"), record.Step("show"));
  EXPECT_EQ(record.steps, QStringList{QStringLiteral("show")});

  record.steps.clear();
  change.MarkModified(true);
  change.MoveTo(record.Step("write"), record.Step("show"));
  EXPECT_EQ(record.steps, (QStringList{QStringLiteral("write"), QStringLiteral("show")}));
  EXPECT_FALSE(change.PictureModified());
  // Saved once: a second save writes nothing.
  record.steps.clear();
  change.SaveIfModified(record.Step("write"));
  EXPECT_TRUE(record.steps.isEmpty());
}

// A save that fails keeps the child on the picture with its mark, and the next save tries again.
TEST(PictureChange, AFailedSaveShowsNothingAndKeepsTheMark) {
  PictureChange change;
  change.MarkModified(true);
  Recorder record;
  EXPECT_THROW(change.MoveTo([] { throw std::runtime_error("disk full"); }, record.Step("show")), std::runtime_error);
  EXPECT_TRUE(record.steps.isEmpty());
  EXPECT_TRUE(change.PictureModified());
  change.SaveIfModified(record.Step("write"));
  EXPECT_EQ(record.steps, QStringList{QStringLiteral("write")});
  EXPECT_FALSE(change.PictureModified());
}

// A showing starts unchanged, also when the picture it replaces was changed (the clear command
// drops that colouring unsaved).
TEST(PictureChange, EveryShowingStartsUnchanged) {
  PictureChange change;
  change.MarkModified(true);
  change.BeginShowing();
  EXPECT_FALSE(change.PictureModified());
}

// The clear's wipe lets pending events run: a click among them that shows another picture
// makes the wipe's showing stale, and a fill among them marks the picture then shown.
TEST(PictureChange, ARescaleTakesOverOnlyColouringNewerThanTheLastRescale) {
  PictureChange change;
  change.BeginShowing();
  EXPECT_FALSE(change.TakeColouringForRescale());
  change.MarkModified(true);
  // A save keeps the colouring on screen: the next rescale still starts from it.
  change.SaveIfModified([] {});
  EXPECT_TRUE(change.TakeColouringForRescale());
  EXPECT_FALSE(change.TakeColouringForRescale());
  change.MarkModified(true);
  change.BeginShowing();
  EXPECT_FALSE(change.TakeColouringForRescale());
}

TEST(PictureChange, AShowingOvertakenWhileEventsRunIsStaleAndTheNewerMarkStays) {
  PictureChange change;
  const PictureChange::Showing wipe = change.BeginShowing();
  EXPECT_TRUE(change.StillNewestAfter(wipe, [] {}));
  EXPECT_FALSE(change.StillNewestAfter(wipe, [&change, wipe] {
    const PictureChange::Showing arrow = change.BeginShowing();
    EXPECT_GT(arrow, wipe);
    change.MarkModified(true);
  }));
  EXPECT_TRUE(change.PictureModified());

  // Without a newer showing the wipe goes on, and a fill made meanwhile is kept as well.
  const PictureChange::Showing again = change.BeginShowing();
  EXPECT_TRUE(change.StillNewestAfter(again, [&change] { change.MarkModified(true); }));
  EXPECT_TRUE(change.PictureModified());
}

}  // namespace pinxel
