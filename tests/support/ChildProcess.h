#pragma once
#include <functional>
#include <string>

namespace pinxel {

namespace test {
// What a piece of work run in a child process came to.
struct ChildResult {
  bool finished = false;  // false: still running when the guard ran out, and killed
  std::string output;     // what the work returned
  long peakKiB = 0;       // the child's peak resident memory (ru_maxrss)
};

// Runs `work` in a forked child and collects its text and peak memory. `guardSeconds` only
// keeps a hang from stalling the run: the child is killed then and the result says so.
ChildResult RunInChild(const std::function<std::string()>& work, int guardSeconds = 60);
}  // namespace test

}  // namespace pinxel
