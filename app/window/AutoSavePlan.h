#pragma once
#include <chrono>
#include <optional>

namespace pinxel {

// When the colouring shown is written in the background, against a crash: once the child has
// paused for `pause` after a change, and at the latest `longest` after the first change not
// yet written, so that a child who never pauses loses no more than that either.
class AutoSavePlan {
public:
  using Clock = std::chrono::steady_clock;

  AutoSavePlan(Clock::duration pause, Clock::duration longest) : m_pause(pause), m_longest(longest) {}

  // A fill or a pencil movement at `now`.
  void Changed(Clock::time_point now);
  // The colouring was written (or dropped): nothing waits any more.
  void Written() { m_first.reset(); }
  // When the background write is due; empty while nothing waits.
  std::optional<Clock::time_point> Due() const;

private:
  Clock::duration m_pause;
  Clock::duration m_longest;
  std::optional<Clock::time_point> m_first;  // the first change not yet written
  Clock::time_point m_last;
};

}  // namespace pinxel
