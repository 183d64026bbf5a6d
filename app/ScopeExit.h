#pragma once
#include <utility>

namespace pinxel {

// Runs a cleanup when the scope is left, also by an exception.
template <typename F>
class ScopeExit {
public:
  explicit ScopeExit(F cleanup) : m_cleanup(std::move(cleanup)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { m_cleanup(); }

private:
  F m_cleanup;
};

// The wait cursor over every window of the program for as long as it lives.
class WaitCursor {
public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace pinxel
