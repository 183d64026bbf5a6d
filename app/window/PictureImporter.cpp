#include "app/window/PictureImporter.h"

#include "app/window/WaitCursor.h"
#include "import/client/HelperImport.h"
#include "import/writer/PictureWriter.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <exception>
#include <utility>

namespace pinxel {

namespace {
// How often a held-back result looks again whether the window has become quiet.
constexpr int kRetryMilliseconds = 100;

// The window's import stops when it closes; no message is due then.
struct Stopped {};
}  // namespace

PictureImporter::PictureImporter(QString folder, Finished finished, ImportFile importFile, QObject* parent)
    : QObject(parent),
      m_folder(std::move(folder)),
      m_finished(std::move(finished)),
      m_importFile(importFile ? std::move(importFile) : [this](const QByteArray& file, const QString& into) {
        return ImportThroughHelper(file, into);
      }) {
  setObjectName(QStringLiteral("PictureImporter"));
}

PictureImporter::~PictureImporter() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_queue.clear();
  }
  m_cancel.Cancel();  // the helper in hand ends now, not at its time-out
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
  // An outcome posted meanwhile is removed with this object's pending events.
}

bool PictureImporter::WindowIsQuiet() {
  return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
         QGuiApplication::mouseButtons() == Qt::NoButton && QThread::currentThread()->loopLevel() <= 1;
}

QString PictureImporter::ImportThroughHelper(const QByteArray& file, const QString& folder) {
  const QByteArray picture = MakePictureFileInHelper(file, 3, &m_cancel);
  std::lock_guard lock(m_mutex);
  if (m_stopping) throw Stopped{};
  return WritePictureFileIntoFolder(picture, folder, PictureNameOf(file));
}

void PictureImporter::Import(const QList<QByteArray>& files) {
  if (files.isEmpty()) return;
  if (m_pendingBatches++ == 0) m_wait = std::make_unique<WaitCursor>();
  {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(files);
  }
  m_wake.notify_one();
  if (!m_worker.joinable()) m_worker = std::thread([this] { Work(); });
}

void PictureImporter::Work() {
  for (;;) {
    QList<QByteArray> batch;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      if (m_stopping) return;
      batch = std::move(m_queue.front());
      m_queue.pop_front();
    }
    Outcome outcome;
    for (const QByteArray& file : batch) {
      {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
      }
      try {
        outcome.pictures << m_importFile(file, m_folder);
      } catch (const Stopped&) {
        return;
      } catch (const std::exception& error) {
        outcome.errors << QString::fromUtf8(error.what());
      } catch (...) {
        outcome.errors << QStringLiteral("Obrázek nejde přidat.");
      }
    }
    QMetaObject::invokeMethod(
        this, [this, outcome = std::move(outcome)] { Deliver(outcome); }, Qt::QueuedConnection);
  }
}

void PictureImporter::Deliver(const Outcome& outcome) {
  if (!WindowIsQuiet()) {
    QTimer::singleShot(kRetryMilliseconds, this, [this, outcome] { Deliver(outcome); });
    return;
  }
  // The cursor comes back before the window shows the picture or an error box.
  if (--m_pendingBatches == 0) m_wait.reset();
  if (m_finished) m_finished(outcome);
}

}  // namespace pinxel
