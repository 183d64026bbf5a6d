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
  auto step(const char* name) {
    return [this, name] { steps << QString::fromLatin1(name); };
  }
};
}  // namespace

TEST(PictureChange, AChangedPictureIsSavedBeforeTheNextIsShownAndAnUnchangedOneIsNot) {
  PictureChange change;
  Recorder record;
  change.moveTo(record.step("write"), record.step("show"));
  EXPECT_EQ(record.steps, QStringList{QStringLiteral("show")});

  record.steps.clear();
  change.markModified(true);
  change.moveTo(record.step("write"), record.step("show"));
  EXPECT_EQ(record.steps, (QStringList{QStringLiteral("write"), QStringLiteral("show")}));
  EXPECT_FALSE(change.PictureModified());
  // Saved once: a second save writes nothing.
  record.steps.clear();
  change.saveIfModified(record.step("write"));
  EXPECT_TRUE(record.steps.isEmpty());
}

// A save that fails keeps the child on the picture with its mark, and the next save tries again.
TEST(PictureChange, AFailedSaveShowsNothingAndKeepsTheMark) {
  PictureChange change;
  change.markModified(true);
  Recorder record;
  EXPECT_THROW(change.moveTo([] { throw std::runtime_error("disk full"); }, record.step("show")), std::runtime_error);
  EXPECT_TRUE(record.steps.isEmpty());
  EXPECT_TRUE(change.PictureModified());
  change.saveIfModified(record.step("write"));
  EXPECT_EQ(record.steps, QStringList{QStringLiteral("write")});
  EXPECT_FALSE(change.PictureModified());
}

// A showing starts unchanged, also when the picture it replaces was changed (the clear command
// drops that colouring unsaved).
TEST(PictureChange, EveryShowingStartsUnchanged) {
  PictureChange change;
  change.markModified(true);
  change.beginShowing();
  EXPECT_FALSE(change.PictureModified());
}

// The clear's wipe lets pending events run: a click among them that shows another picture
// makes the wipe's showing stale, and a fill among them marks the picture then shown.
TEST(PictureChange, AShowingOvertakenWhileEventsRunIsStaleAndTheNewerMarkStays) {
  PictureChange change;
  const PictureChange::Showing wipe = change.beginShowing();
  EXPECT_TRUE(change.stillNewestAfter(wipe, [] {}));
  EXPECT_FALSE(change.stillNewestAfter(wipe, [&change, wipe] {
    const PictureChange::Showing arrow = change.beginShowing();
    EXPECT_GT(arrow, wipe);
    change.markModified(true);
  }));
  EXPECT_TRUE(change.PictureModified());

  // Without a newer showing the wipe goes on, and a fill made meanwhile is kept as well.
  const PictureChange::Showing again = change.beginShowing();
  EXPECT_TRUE(change.stillNewestAfter(again, [&change] { change.markModified(true); }));
  EXPECT_TRUE(change.PictureModified());
}

}  // namespace pinxel
