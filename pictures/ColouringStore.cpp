/*
 * Saves each picture's colouring state file, either at once or on one background thread, so that
 * an older colouring never overwrites a newer one. Every save takes a generation from
 * NextGeneration, which also drops jobs for that file still queued. WriteInTurn runs each write
 * under m_writeLock and skips any generation that is no longer the newest for its file. Foreground
 * saves that fail are kept in memory and written again by the next successful Save or by
 * WriteKept.
 */
#include "pictures/ColouringStore.h"

#include "pictures/PictureFiles.h"

#include <QFile>

#include <exception>
#include <utility>

namespace pinxel {

// The default writer writes the state file; the default remover deletes it only if it exists.
ColouringStore::ColouringStore()
    : ColouringStore([](const QString& stateFileName, const QImage& colouring,
                        quint16 stamp) { WriteColouringStateFile(stateFileName, colouring, stamp); },
                     [](const QString& stateFileName) {
                       if (QFile::exists(stateFileName)) QFile::remove(stateFileName);
                     }) {}

ColouringStore::ColouringStore(Writer writer, Remover remover)
    : m_writer(std::move(writer)), m_remover(std::move(remover)) {}

ColouringStore::~ColouringStore() {
  {
    std::lock_guard lock(m_mutex);
    // Queued writes are dropped, and join waits for a write already in progress.
    m_waiting.clear();
  }
  m_thread.request_stop();
  if (m_thread.joinable()) m_thread.join();
}

std::uint64_t ColouringStore::NextGeneration(const QString& stateFileName) {
  std::lock_guard lock(m_mutex);
  // Generations count across all files, so a larger number is always a later request.
  const std::uint64_t generation = ++m_lastGeneration;
  m_newest[stateFileName] = generation;
  // What still waits for the file is older than what comes now.
  std::erase_if(m_waiting, [&](const Job& job) { return job.stateFileName == stateFileName; });
  return generation;
}

void ColouringStore::WriteInTurn(const QString& stateFileName, const Colouring* colouring, std::uint64_t generation) {
  // The lock spans both the check and the write. If a queued job holds generation 3 while Save
  // takes 4, the job finds 4 newer and skips.
  std::lock_guard write(m_writeLock);
  {
    std::lock_guard lock(m_mutex);
    // A file with no entry reads as generation 0.
    if (m_newest.value(stateFileName) > generation) return;  // a newer one is written after this
  }
  if (colouring)
    m_writer(stateFileName, colouring->image, colouring->stamp);
  else
    m_remover(stateFileName);
}

QString ColouringStore::Save(const QString& pictureFileName, const QImage& colouring, quint16 stamp) {
  const QString stateFileName = ColouringStateFileName(pictureFileName);
  const Colouring kept{colouring, stamp};
  try {
    WriteInTurn(stateFileName, &kept, NextGeneration(stateFileName));
  } catch (const std::exception& error) {
    // The colouring stays in memory under the picture's name until a later write succeeds.
    m_kept.insert(pictureFileName, kept);
    return QString::fromUtf8(error.what());
  }
  m_kept.remove(pictureFileName);
  // Writing works again: what waited in memory follows.
  (void)WriteKept();
  return {};
}

void ColouringStore::SaveInBackground(const QString& pictureFileName, QImage colouring, quint16 stamp) {
  const QString stateFileName = ColouringStateFileName(pictureFileName);
  const std::uint64_t generation = NextGeneration(stateFileName);
  {
    std::lock_guard lock(m_mutex);
    m_waiting.push_back({stateFileName, {std::move(colouring), stamp}, generation});
  }
  // The thread starts with the first background save and runs until the destructor stops it.
  if (!m_thread.joinable()) m_thread = std::jthread([this](std::stop_token stop) { RunBackground(stop); });
  m_changed.notify_all();
}

void ColouringStore::RunBackground(std::stop_token stop) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(m_mutex);
      // The wait returns false only when a stop is requested and the queue is empty, which ends
      // the thread.
      if (!m_changed.wait(lock, stop, [this] { return !m_waiting.empty(); })) return;
      job = std::move(m_waiting.front());
      m_waiting.pop_front();
      // m_busy lets WaitForBackground see a job taken off the queue but not yet written.
      m_busy = true;
    }
    try {
      WriteInTurn(job.stateFileName, &job.colouring, job.generation);
    } catch (...) {
      // Not reported: the colouring is still on the screen, and the next save writes or keeps it.
    }
    // The image copy is freed before the thread waits again.
    job = {};
    {
      std::lock_guard lock(m_mutex);
      m_busy = false;
    }
    m_changed.notify_all();
  }
}

QImage ColouringStore::Kept(const QString& pictureFileName) const { return m_kept.value(pictureFileName).image; }

QStringList ColouringStore::KeptPictures() const {
  QStringList pictures = m_kept.keys();
  pictures.sort();
  return pictures;
}

QString ColouringStore::WriteKept() {
  QString firstFailure;
  // The loop runs over a sorted copy of the names, so m_kept can change inside it.
  for (const QString& picture : KeptPictures()) {
    const QString stateFileName = ColouringStateFileName(picture);
    try {
      WriteInTurn(stateFileName, &m_kept[picture], NextGeneration(stateFileName));
      m_kept.remove(picture);
    } catch (const std::exception& error) {
      if (firstFailure.isEmpty()) firstFailure = QString::fromUtf8(error.what());
    }
  }
  return firstFailure;
}

void ColouringStore::Forget(const QString& pictureFileName) {
  m_kept.remove(pictureFileName);
  const QString stateFileName = ColouringStateFileName(pictureFileName);
  // A null colouring makes WriteInTurn remove the file, and the new generation drops queued writes
  // that would recreate it.
  WriteInTurn(stateFileName, nullptr, NextGeneration(stateFileName));
}

void ColouringStore::WaitForBackground() {
  std::unique_lock lock(m_mutex);
  // Returns only once the queue is empty and no job is being written.
  m_changed.wait(lock, [this] { return m_waiting.empty() && !m_busy; });
}

}  // namespace pinxel
