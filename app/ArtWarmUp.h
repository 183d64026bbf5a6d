#pragma once
#include "controls/ButtonPicture.h"

#include <QList>
#include <QSize>

#include <thread>
#include <vector>

class QWidget;

// Renders the artwork a window is about to show on worker threads, so that the drawing of
// the first frame finds it ready while the main thread loads the first picture. Every
// picture is rendered by one worker only; the caller must not paint until wait() returned
// (the destructor waits as well).
class ArtWarmUp {
public:
  struct Job {
    ButtonPicture picture;
    QList<QSize> sizes;
  };

  // The pictures the buttons among `controls` display now, at their current sizes.
  explicit ArtWarmUp(const QList<QWidget*>& controls);
  ~ArtWarmUp();
  ArtWarmUp(const ArtWarmUp&) = delete;
  ArtWarmUp& operator=(const ArtWarmUp&) = delete;

  void wait();

private:
  std::vector<Job> m_jobs;
  std::vector<std::thread> m_workers;
};
