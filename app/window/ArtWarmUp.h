#pragma once
#include "controls/ButtonPicture.h"

#include <QList>
#include <QSize>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

class QWidget;

namespace pinxel {

// Renders the artwork a window is about to show on worker threads, so that the drawing of
// the first frame finds it ready while the main thread does other work. Each picture is
// one job; the caller should not paint before Wait() returned (the destructor waits as
// well), and Wait() renders what is left on the calling thread.
class ArtWarmUp {
public:
  struct Job {
    ButtonPicture picture;
    QList<QSize> sizes;  // in device pixels
  };

  // The pictures the buttons among `controls` display now, at their current sizes,
  // largest first.
  explicit ArtWarmUp(const QList<QWidget*>& controls);
  // `jobs` in the order given, on at most `maxWorkers` threads (fewer on a small machine).
  ArtWarmUp(std::vector<Job> jobs, unsigned maxWorkers);
  ~ArtWarmUp();
  ArtWarmUp(const ArtWarmUp&) = delete;
  ArtWarmUp& operator=(const ArtWarmUp&) = delete;

  void Wait();

  // Adds `size` to the job of `picture` (a new job at the end when it has none). Vector
  // artwork only: bitmaps are not rendered ahead.
  static void AddJob(std::vector<Job>& jobs, const ButtonPicture& picture, QSize size);
  // Orders jobs by the pixels they render, the most first.
  static void SortLargestFirst(std::vector<Job>::iterator first, std::vector<Job>::iterator last);

private:
  void Start(unsigned maxWorkers);
  void RenderJobs();

  std::vector<Job> m_jobs;
  std::atomic<std::size_t> m_next{0};
  std::vector<std::thread> m_workers;
};

}  // namespace pinxel
