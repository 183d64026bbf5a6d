#pragma once
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace pinxel {

// Where each picture's colouring is kept. Its colouring-state file, written in the order the
// colourings were handed over: the newest always wins, also over a write on the background
// thread that is still under way (one write at a time, an older one never after a newer one).
// While files cannot be written (a read-only or full Data folder), memory for the rest of the
// session, written as soon as a write succeeds again.
//
// Everything but the background writing runs on the thread that owns the store (the window's).
class ColouringStore {
public:
  // Writes `colouring` as the colouring-state file `stateFileName` with `stamp`; throws
  // std::runtime_error with the family's words when it cannot.
  using Writer = std::function<void(const QString& stateFileName, const QImage& colouring, quint16 stamp)>;
  // Removes a colouring-state file; whether it succeeds is not looked at.
  using Remover = std::function<void(const QString& stateFileName)>;

  ColouringStore();  // the real files
  ColouringStore(Writer writer, Remover remover);
  // Lets a background write under way finish; the ones still waiting are dropped (the window
  // saves what it shows itself when it closes).
  ~ColouringStore();
  ColouringStore(const ColouringStore&) = delete;
  ColouringStore& operator=(const ColouringStore&) = delete;

  // Writes the colouring of the picture `pictureFileName` now. Answers an empty text when it
  // was written, and then writes the colourings kept in memory as well; otherwise keeps it in
  // memory and answers the failure's words.
  QString Save(const QString& pictureFileName, const QImage& colouring, quint16 stamp);
  // Writes it on the background thread, unless a newer colouring of the picture is handed over
  // (or it is forgotten) first. `colouring` must not share its pixels with an image that is
  // changed meanwhile (a deep copy). A failure there is not reported: the colouring is still
  // shown, and the next Save writes it or keeps it.
  void SaveInBackground(const QString& pictureFileName, QImage colouring, quint16 stamp);
  // The colouring kept in memory for the picture; null when there is none.
  QImage Kept(const QString& pictureFileName) const;
  // The pictures whose colouring lives only in memory.
  QStringList KeptPictures() const;
  // Writes every colouring kept in memory; answers the words of the first failure (the
  // colourings that fail stay kept), or an empty text.
  QString WriteKept();
  // The picture goes back to its drawing: the colouring in memory, a background write waiting
  // and the colouring-state file are dropped.
  void Forget(const QString& pictureFileName);
  // Waits until every background write handed over so far has been done or dropped.
  void WaitForBackground();

private:
  struct Colouring {
    QImage image;
    quint16 stamp = 0;
  };
  struct Job {
    QString stateFileName;
    Colouring colouring;
    std::uint64_t generation = 0;
  };

  // The colouring-state file's newest generation, taken under m_mutex.
  std::uint64_t NextGeneration(const QString& stateFileName);
  // Writes (or removes, `colouring` null) under the write lock, unless a newer generation came.
  void WriteInTurn(const QString& stateFileName, const Colouring* colouring, std::uint64_t generation);
  void RunBackground(std::stop_token stop);

  Writer m_writer;
  Remover m_remover;
  QHash<QString, Colouring> m_kept;  // by picture file

  std::mutex m_writeLock;  // one write or removal at a time
  std::mutex m_mutex;      // what follows
  std::condition_variable_any m_changed;
  std::deque<Job> m_waiting;
  bool m_busy = false;
  std::uint64_t m_lastGeneration = 0;
  QHash<QString, std::uint64_t> m_newest;  // by colouring-state file
  std::jthread m_thread;                   // started at the first background write
};

}  // namespace pinxel
