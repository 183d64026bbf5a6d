#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace pinxel {

class WaitCursor;

// Makes pictures of a family's image files on a worker thread, so the window stays
// responsive while a large photo is cleaned and packed. Files handed in while an import runs
// queue up and follow in order. The wait cursor shows while anything is queued or running.
// Each batch ends on the thread that owns this object with the pictures written and one
// message per file that failed. Destroying the importer stops after the file in hand (which is
// written whole or not at all), joins the worker and drops what was not delivered.
class PictureImporter : public QObject {
  Q_OBJECT

public:
  struct Outcome {
    QStringList pictures;  // the picture files written, in the order of the batch
    QStringList errors;    // one Czech message per file that failed
  };
  using Finished = std::function<void(const Outcome&)>;
  // Makes one picture in `folder` of `file` and returns its path; throws with a message.
  using ImportFile = std::function<QString(const QString& file, const QString& folder)>;

  PictureImporter(QString folder, Finished finished, ImportFile importFile = {}, QObject* parent = nullptr);
  ~PictureImporter() override;

  void Import(const QStringList& files);
  // A batch is queued, running or not yet delivered.
  bool Busy() const { return m_pendingBatches > 0; }

private:
  void Work();
  void Deliver(const Outcome& outcome);

  const QString m_folder;
  const Finished m_finished;
  const ImportFile m_importFile;
  int m_pendingBatches = 0;  // touched on the owning thread only
  std::unique_ptr<WaitCursor> m_wait;

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<QStringList> m_queue;
  bool m_stopping = false;
  std::thread m_worker;  // started on the first import, joined by the destructor
};

}  // namespace pinxel
