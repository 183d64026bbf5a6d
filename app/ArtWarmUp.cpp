#include "app/ArtWarmUp.h"

#include "controls/ImageButton.h"

#include <algorithm>

namespace pinxel {

ArtWarmUp::ArtWarmUp(const QList<QWidget*>& controls) {
  for (QWidget* control : controls) {
    const auto* button = qobject_cast<const TImageButton*>(control);
    if (!button || !button->displayedPicture().isCachedSvg()) continue;
    const QSize size = button->size() * button->devicePixelRatioF();
    if (size.isEmpty()) continue;
    // One job per picture, with every size it is shown at.
    auto same = std::find_if(m_jobs.begin(), m_jobs.end(),
                             [&](const Job& job) { return job.picture.sameAs(button->displayedPicture()); });
    if (same == m_jobs.end()) {
      m_jobs.push_back({button->displayedPicture(), {size}});
    } else if (!same->sizes.contains(size)) {
      same->sizes << size;
    }
  }
  // Largest first, so that no big one is left for the end.
  std::sort(m_jobs.begin(), m_jobs.end(), [](const Job& a, const Job& b) {
    const auto area = [](const Job& job) {
      qint64 sum = 0;
      for (const QSize& s : job.sizes) sum += qint64(s.width()) * s.height();
      return sum;
    };
    return area(a) > area(b);
  });
  if (m_jobs.empty()) return;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned workers = std::clamp(cores - 1, 1u, 4u);
  for (unsigned i = 0; i < workers; ++i) m_workers.emplace_back([this] { RenderJobs(); });
}

void ArtWarmUp::RenderJobs() {
  for (std::size_t j = m_next++; j < m_jobs.size(); j = m_next++)
    for (const QSize& size : m_jobs[j].sizes) (void)m_jobs[j].picture.render(size);
}

ArtWarmUp::~ArtWarmUp() { wait(); }

void ArtWarmUp::wait() {
  // The waiting thread takes the jobs that are left rather than sit idle.
  RenderJobs();
  for (std::thread& worker : m_workers)
    if (worker.joinable()) worker.join();
  m_workers.clear();
}

}  // namespace pinxel
