/*
 * Turns the command line and dropped data into byte paths of picture files. It condenses import
 * problems into a summary and details, and defers the command-line import until the window's first
 * paint, queued behind it.
 */
#include "app/window/ImportRequests.h"

#include "app/window/MainF.h"
#include "controls/PaintBox.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace pinxel {

bool OpensSettingsFirst(const QStringList& arguments) {
  return arguments.size() > 1 && arguments[1].toUpper() == QStringLiteral("P");
}

QList<QByteArray> PictureFileArguments(const QList<QByteArray>& arguments) {
  QList<QByteArray> files;
  // This is the same test as OpensSettingsFirst, done on bytes, so the P switch is not taken for a
  // file.
  const bool settings = arguments.size() > 1 && arguments[1].toUpper() == "P";
  const QByteArray here = QFile::encodeName(QDir::currentPath());
  for (qsizetype i = settings ? 2 : 1; i < arguments.size(); ++i) {
    const QByteArray& argument = arguments[i];
    if (argument.isEmpty() || argument.startsWith('-')) continue;
    // Relative names are joined to the current folder: "a.png" given in /tmp becomes /tmp/a.png.
    files << (argument.startsWith('/') ? argument : here + '/' + argument);
  }
  return files;
}

QList<QByteArray> DroppedPictureFiles(const QMimeData* data) {
  QList<QByteArray> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) continue;
    // The path's own bytes, not its text: a name that is not UTF-8 survives.
    files << QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  }
  return files;
}

ImportProblemsReport SummariseImportProblems(const QStringList& problems) {
  // Up to this many are said in the box itself; past it, the first few and a count.
  constexpr qsizetype kSaidInFull = 5;
  constexpr qsizetype kSaidFirst = 3;
  if (problems.size() <= kSaidInFull) return {problems.join(QLatin1Char('\n')), {}};
  // With 12 problems the box names the first 3 and counts 9 more; only 3 or 4 more use the first
  // sentence's grammatical form.
  const qsizetype more = problems.size() - kSaidFirst;
  const QString rest = more < 5 ? QStringLiteral("A ještě %1 další soubory nejdou přidat.").arg(more)
                                : QStringLiteral("A ještě %1 dalších souborů nejde přidat.").arg(more);
  return {problems.first(kSaidFirst).join(QLatin1Char('\n')) + QLatin1Char('\n') + rest +
              QStringLiteral(" Celý seznam je v podrobnostech."),
          problems.join(QLatin1Char('\n'))};
}

void ImportAfterFirstPaint(TMainFrm& window, const QList<QByteArray>& files) {
  if (files.isEmpty()) return;
  // The connection is single-shot, so only the first firstPainted starts the import.
  QObject::connect(
      &window, &TMainFrm::firstPainted, &window,
      [target = QPointer<TMainFrm>(&window), files] {
        // Queued, so the paint in progress finishes first.
        QTimer::singleShot(0, target.data(), [target, files] {
          // The target is checked again because the window could be destroyed before the queued
          // call runs.
          if (target) target->ImportPictureFiles(files);
        });
      },
      Qt::SingleShotConnection);
}

}  // namespace pinxel
