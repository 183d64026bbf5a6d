#pragma once
#include <QtGlobal>

#include <functional>

namespace pinxel {

// The main window's state around changing the picture shown, with its rules kept here as
// code (checked in debug builds):
// - `PictureModified` tells whether the bitmap shown differs from its file; only a shown
//   bitmap can be marked.
// - A changed picture is saved before another is shown. A save that fails shows nothing else
//   and keeps the mark, so the next save tries again.
// - Every showing starts unchanged: the bitmap the mark spoke of is gone, saved by the move
//   that led there or dropped by the clear command, which saves nothing.
// - A showing that lets pending events run (the clear's wipe) can be overtaken by a newer
//   showing one of those events starts; the overtaken one then leaves the screen alone. A
//   mark set meanwhile belongs to the newer picture and stays.
class PictureChange {
public:
  // One showing of a picture, from its start to its end; later showings compare greater.
  using Showing = quint64;

  bool PictureModified() const { return m_modified; }
  // A stroke or a fill changed the bitmap shown; `bitmapShown` says there is one.
  void MarkModified(bool bitmapShown);

  // Writes the picture shown with `write` when it is changed; the mark clears once `write`
  // has returned. An exception from it leaves the mark set and goes on to the caller.
  void SaveIfModified(const std::function<void()>& write);
  // Moving to another picture: the one shown is saved with `write` when it is changed, then
  // `show` shows the next. A write that throws ends the move before anything else changes.
  void MoveTo(const std::function<void()>& write, const std::function<void()>& show);

  // Answers whether the bitmap shown was coloured since it was last rescaled (a save does not
  // change that), and forgets it: the rescale then starts from the bitmap shown, not from the
  // picture as read, so a change of the window's size keeps the colouring.
  bool TakeColouringForRescale();

  // The start of a showing: from now on it is the newest, and nothing shown is changed.
  Showing BeginShowing();
  // Runs `pendingEvents` in the middle of `showing`, which must be the newest then; answers
  // whether it still is afterwards (false: a newer showing owns the screen now).
  bool StillNewestAfter(Showing showing, const std::function<void()>& pendingEvents);

private:
  bool m_modified = false;
  bool m_colouredSinceRescale = false;
  Showing m_newest = 0;
};

}  // namespace pinxel
