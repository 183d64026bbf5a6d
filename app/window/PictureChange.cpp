#include "app/window/PictureChange.h"

#include <utility>

namespace pinxel {

void PictureChange::MarkModified(bool bitmapShown) {
  // A mark without a bitmap would ask a later save to write nothing.
  Q_ASSERT(bitmapShown);
  m_modified = true;
  m_colouredSinceRescale = true;
}

bool PictureChange::TakeColouringForRescale() { return std::exchange(m_colouredSinceRescale, false); }

void PictureChange::SaveIfModified(const std::function<void()>& write) {
  if (!m_modified) return;
  write();
  m_modified = false;
}

void PictureChange::MoveTo(const std::function<void()>& write, const std::function<void()>& show) {
  SaveIfModified(write);
  Q_ASSERT(!m_modified);
  show();
}

PictureChange::Showing PictureChange::BeginShowing() {
  m_modified = false;
  m_colouredSinceRescale = false;
  return ++m_newest;
}

bool PictureChange::StillNewestAfter(Showing showing, const std::function<void()>& pendingEvents) {
  // Only the newest showing may wait for events: an older one has already given up the screen.
  Q_ASSERT(showing == m_newest);
  pendingEvents();
  Q_ASSERT(showing <= m_newest);
  return showing == m_newest;
}

}  // namespace pinxel
