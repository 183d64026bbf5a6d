/*
 * Runs the library scan, the first picture's load and its scaling on a worker thread that the
 * constructor starts, and hands the results back through one-shot Take calls. The worker blocks on
 * a condition variable until SetClientSize supplies the window size. Wait first supplies an
 * invalid size, so the worker cannot block forever, and then joins it. Results and exceptions are
 * members that the worker writes and the Take calls read only after that join, so no lock guards
 * them.
 */
#include "app/window/StartupPreload.h"

#include "app/BackgroundThread.h"
#include "app/StartupTrace.h"
#include "app/window/Layout.h"
#include "app/window/PictureScaling.h"
#include "pictures/PictureFiles.h"

#include <utility>

namespace pinxel {

StartupPreload::StartupPreload(const QString& dataFolder, QSize client) : StartupPreload(dataFolder) {
  SetClientSize(client);
}

StartupPreload::StartupPreload(const QString& dataFolder) : m_dataFolder(dataFolder) {
  m_worker = std::thread([this] {
    // The picture is needed only when the windows are built.
    RunBehindInteractiveThreads();
    try {
      m_library = ScanPictureLibrary(m_dataFolder);
      StartupStamp("preload: library scanned");
    } catch (...) {
      m_libraryError = std::current_exception();
      return;
    }
    // An empty library leaves m_picture empty, so TakePicture returns nothing.
    if (m_library->pictures.isEmpty()) return;
    Picture picture;
    picture.fileName = m_library->pictures.front();
    try {
      LoadPicture(picture.bitmap, picture.fileName, true, picture.header, picture.loadStream);
      StartupStamp("preload: picture loaded");
      // An invalid size, as Wait supplies, skips the scaling and leaves scaled null.
      if (const QSize client = WaitForClientSize(); client.isValid()) {
        picture.scaled = ScalePicture(picture.bitmap, PaintAreaSize(client));
        StartupStamp("preload: picture scaled");
      }
    } catch (...) {
      picture.error = std::current_exception();
    }
    m_picture = std::move(picture);
  });
}

StartupPreload::~StartupPreload() { Wait(); }

QSize StartupPreload::PaintAreaSize(QSize client) {
  return ScaleControl(CaptureDesignBounds(PaintAreaDesign, DesignClientSize), DesignClientSize, client).size();
}

void StartupPreload::SetClientSize(QSize client) {
  {
    const std::lock_guard lock(m_clientMutex);
    // Only the first size counts; any later call, Wait's invalid one included, is ignored.
    if (m_client) return;
    m_client = client;
  }
  m_clientKnown.notify_all();
}

QSize StartupPreload::WaitForClientSize() {
  std::unique_lock lock(m_clientMutex);
  m_clientKnown.wait(lock, [this] { return m_client.has_value(); });
  return *m_client;
}

void StartupPreload::Wait() {
  // A size that was never told will not come now.
  SetClientSize(QSize());
  if (m_worker.joinable()) m_worker.join();
}

std::optional<PictureLibrary> StartupPreload::TakeLibrary(const QString& dataFolder) {
  Wait();
  // A different folder returns nothing and leaves the stored results in place; clearing the folder
  // makes a repeat call with the same non-empty folder return nothing.
  if (dataFolder != m_dataFolder) return std::nullopt;
  m_dataFolder.clear();
  if (m_libraryError) std::rethrow_exception(std::exchange(m_libraryError, nullptr));
  return std::exchange(m_library, std::nullopt);
}

std::optional<StartupPreload::Picture> StartupPreload::TakePicture(const QString& fileName) {
  Wait();
  if (!m_picture || m_picture->fileName != fileName) return std::nullopt;
  return std::exchange(m_picture, std::nullopt);
}

}  // namespace pinxel
