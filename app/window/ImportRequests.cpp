#include "app/window/ImportRequests.h"

#include "app/window/MainF.h"
#include "controls/PaintBox.h"

#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace pinxel {

bool OpensSettingsFirst(const QStringList& arguments) {
  return arguments.size() > 1 && arguments[1].toUpper() == QStringLiteral("P");
}

QStringList PictureFileArguments(const QStringList& arguments) {
  QStringList files;
  for (qsizetype i = OpensSettingsFirst(arguments) ? 2 : 1; i < arguments.size(); ++i)
    if (!arguments[i].isEmpty()) files << QFileInfo(arguments[i]).absoluteFilePath();
  return files;
}

QStringList DroppedPictureFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) files << url.toLocalFile();
  return files;
}

void ImportAfterFirstPaint(TMainFrm& window, const QStringList& files) {
  if (files.isEmpty()) return;
  QObject::connect(
      &window, &TMainFrm::firstPainted, &window,
      [target = QPointer<TMainFrm>(&window), files] {
        // Queued, so the paint in progress finishes first.
        QTimer::singleShot(0, target.data(), [target, files] {
          if (target) target->ImportPictureFiles(files);
        });
      },
      Qt::SingleShotConnection);
}

}  // namespace pinxel
