#pragma once
#include "pictures/PictureHeader.h"
#include "pictures/PictureLibrary.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace pinxel {

// The part of the first frame that needs no window: the picture library scanned and the
// first picture loaded and scaled to the paint area it will get. It runs on a worker
// thread from the start of the program (before the application object exists: the screen,
// and so the paint area, is told later), while the splash screen shows and the window's
// controls are made; the window takes the results when it comes to those steps. Failures
// are kept and raised where the window would have met them.
class StartupPreload {
public:
  struct Picture {
    QString fileName;
    QImage bitmap;
    PictureHeader header;
    QByteArray loadStream;
    QImage scaled;  // bitmap resampled to the paint area; null when the picture failed
    std::exception_ptr error;
  };

  explicit StartupPreload(const QString& dataFolder);
  // The same with the window's client size known from the start.
  StartupPreload(const QString& dataFolder, QSize client);
  ~StartupPreload();
  StartupPreload(const StartupPreload&) = delete;
  StartupPreload& operator=(const StartupPreload&) = delete;

  // The client size of the window to come, once; the loaded picture is then scaled to its
  // paint area. An invalid size (no screen) leaves the picture unscaled.
  void SetClientSize(QSize client);

  // The paint area's size in a window of `client` size.
  static QSize PaintAreaSize(QSize client);

  // The scan of `dataFolder`, once (then nothing); raises what the scan raised.
  std::optional<PictureLibrary> TakeLibrary(const QString& dataFolder);
  // The loaded picture when it is `fileName`, once (then nothing).
  std::optional<Picture> TakePicture(const QString& fileName);

private:
  void Wait();
  QSize WaitForClientSize();

  QString m_dataFolder;
  std::optional<PictureLibrary> m_library;
  std::exception_ptr m_libraryError;
  std::optional<Picture> m_picture;
  std::mutex m_clientMutex;
  std::condition_variable m_clientKnown;
  std::optional<QSize> m_client;
  std::thread m_worker;
};

}  // namespace pinxel
