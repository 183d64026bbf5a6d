#pragma once
#include <stdexcept>
#include <string>

namespace pinxel {

// Why a picture could not be made from an image. The message is Czech and meant for the
// family, ready for an error box.
enum class ImportProblem {
  Unreadable,   // the file cannot be opened
  NotAnImage,   // no image format recognises it
  Empty,        // a file of zero bytes, or an image of no pixels
  TooLarge,     // more pixels (or inflated bytes) than an import allows; found before decoding them
  TooComplex,   // a drawing that would take too long to draw (too many parts, too deeply nested)
  Damaged,      // a truncated or corrupt image file
  NoLines,      // nothing on it looks like a line (also an image of nothing but ink)
  CannotWrite,  // the picture file could not be written (nothing is left behind then)
};

class ImportError : public std::runtime_error {
public:
  ImportError(ImportProblem problem, const std::string& message) : std::runtime_error(message), m_problem(problem) {}
  ImportProblem problem() const { return m_problem; }

private:
  ImportProblem m_problem;
};

}  // namespace pinxel
