#pragma once
#include "import/client/ImportHelper.h"

#include <QByteArray>
#include <QList>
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
// responsive while a large photo is cleaned and packed. Each file is read and made into a
// picture file by the import helper process (import/client/), never in this process; the
// picture file it hands back is checked and then written here. Files handed in while an
// import runs queue up and follow in order. The wait cursor shows while anything is queued or
// running. Each batch ends on the thread that owns this object with the pictures written and
// one message per file that failed, but only once the window is quiet: no modal dialog or
// popup open, no mouse button held, no nested event loop running (a result arriving inside a
// save dialog would change what it saves). Destroying the importer ends the helper at once,
// writes nothing more, joins the worker and drops what was not delivered.
class PictureImporter : public QObject {
  Q_OBJECT

public:
  struct Outcome {
    QStringList pictures;  // the picture files written, in the order of the batch
    QStringList errors;    // one Czech message per file that failed
  };
  using Finished = std::function<void(const Outcome&)>;
  // Makes one picture in `folder` of `file` (its path as bytes) and returns its path; throws
  // with a message. The default runs the helper and writes its result.
  using ImportFile = std::function<QString(const QByteArray& file, const QString& folder)>;

  PictureImporter(QString folder, Finished finished, ImportFile importFile = {}, QObject* parent = nullptr);
  ~PictureImporter() override;

  void Import(const QList<QByteArray>& files);
  // A batch is queued, running or not yet delivered.
  bool Busy() const { return m_pendingBatches > 0; }

  // Whether a result may arrive now (see above).
  static bool WindowIsQuiet();

private:
  QString ImportThroughHelper(const QByteArray& file, const QString& folder);
  void Work();
  void Deliver(const Outcome& outcome);

  const QString m_folder;
  const Finished m_finished;
  const ImportFile m_importFile;
  int m_pendingBatches = 0;  // touched on the owning thread only
  std::unique_ptr<WaitCursor> m_wait;

  std::mutex m_mutex;  // also held while a picture is written, so none is written after stopping
  std::condition_variable m_wake;
  std::deque<QList<QByteArray>> m_queue;
  bool m_stopping = false;
  HelperCancel m_cancel;
  std::thread m_worker;  // started on the first import, joined by the destructor
};

}  // namespace pinxel
