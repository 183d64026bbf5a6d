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
// the first frame finds it ready while the main thread loads the first picture. Each
// picture is one job; the caller should not paint before wait() returned (the destructor
// waits as well), and wait() renders what is left on the calling thread.
class ArtWarmUp {
public:
  // The pictures the buttons among `controls` display now, at their current sizes.
  explicit ArtWarmUp(const QList<QWidget*>& controls);
  ~ArtWarmUp();
  ArtWarmUp(const ArtWarmUp&) = delete;
  ArtWarmUp& operator=(const ArtWarmUp&) = delete;

  void wait();

private:
  struct Job {
    ButtonPicture picture;
    QList<QSize> sizes;
  };

  void RenderJobs();

  std::vector<Job> m_jobs;
  std::atomic<std::size_t> m_next{0};
  std::vector<std::thread> m_workers;
};

}  // namespace pinxel
