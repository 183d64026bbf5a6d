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

}  // namespace pinxel
