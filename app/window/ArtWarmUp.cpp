/*
 * Renders vector button artwork ahead of time on background threads. Jobs pair a picture with its
 * sizes; AddJob builds them and SortLargestFirst orders them. The workers Start launches and the
 * thread in Wait each pull the next job from the atomic m_next until none is left, then Wait joins
 * the workers.
 */
#include "app/window/ArtWarmUp.h"

#include "app/BackgroundThread.h"
#include "controls/ImageButton.h"

#include <algorithm>

namespace pinxel {

void ArtWarmUp::AddJob(std::vector<Job>& jobs, const ButtonPicture& picture, QSize size) {
  if (!picture.IsVectorArt() || size.isEmpty()) return;
  // A repeated picture gains the size in its existing job; a size already listed is skipped.
  auto same = std::find_if(jobs.begin(), jobs.end(), [&](const Job& job) { return job.picture.SameAs(picture); });
  if (same == jobs.end()) {
    jobs.push_back({picture, {size}});
  } else if (!same->sizes.contains(size)) {
    same->sizes << size;
  }
}

void ArtWarmUp::SortLargestFirst(std::vector<Job>::iterator first, std::vector<Job>::iterator last) {
  const auto area = [](const Job& job) {
    qint64 sum = 0;
    // Areas are summed in 64 bits so large sizes cannot overflow: 1920x1080 plus 64x64 sums to
    // 2077696.
    for (const QSize& s : job.sizes) sum += qint64(s.width()) * s.height();
    return sum;
  };
  // Largest first, so that no big one is left for the end.
  std::stable_sort(first, last, [&](const Job& a, const Job& b) { return area(a) > area(b); });
}

ArtWarmUp::ArtWarmUp(const QList<QWidget*>& controls) {
  for (QWidget* control : controls) {
    if (const auto* button = qobject_cast<const TImageButton*>(control))
      AddJob(m_jobs, button->DisplayedPicture(), button->size() * button->devicePixelRatioF());
  }
  SortLargestFirst(m_jobs.begin(), m_jobs.end());
  Start(4);
}

ArtWarmUp::ArtWarmUp(std::vector<Job> jobs, unsigned maxWorkers) : m_jobs(std::move(jobs)) { Start(maxWorkers); }

void ArtWarmUp::Start(unsigned maxWorkers) {
  if (m_jobs.empty() || maxWorkers == 0) return;
  // One core is left to the thread that waits.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // 8 cores give 7 workers, capped by maxWorkers; one core gives 0, which the clamp raises to 1.
  const unsigned workers = std::clamp(cores - 1, 1u, maxWorkers);
  for (unsigned i = 0; i < workers; ++i)
    m_workers.emplace_back([this] {
      RunBehindInteractiveThreads();
      RenderJobs();
    });
}

void ArtWarmUp::RenderJobs() {
  // Each index is taken once from the shared counter, so no job renders twice.
  for (std::size_t j = m_next++; j < m_jobs.size(); j = m_next++)
    for (const QSize& size : m_jobs[j].sizes) (void)m_jobs[j].picture.Render(size);
}

ArtWarmUp::~ArtWarmUp() { Wait(); }

void ArtWarmUp::Wait() {
  // The waiting thread takes the jobs that are left rather than sit idle.
  RenderJobs();
  for (std::thread& worker : m_workers)
    if (worker.joinable()) worker.join();
  m_workers.clear();
}

}  // namespace pinxel
