/*
 * Due takes the earlier of the last change plus the pause and the first unwritten change plus the
 * longest wait.
 */
#include "app/window/AutoSavePlan.h"

#include <algorithm>

namespace pinxel {

void AutoSavePlan::Changed(Clock::time_point now) {
  if (!m_first) m_first = now;
  m_last = now;
}

std::optional<AutoSavePlan::Clock::time_point> AutoSavePlan::Due() const {
  if (!m_first) return std::nullopt;
  return std::min(m_last + m_pause, *m_first + m_longest);
}

}  // namespace pinxel
