/*
 * Runs the import helper on one file and turns its result into either the picture file's bytes or
 * an ImportError. A failed run is mapped to an ImportProblem with the helper's own message. A
 * successful run is loaded again here as a picture file. It is accepted only when the page has
 * kPageSize, the header's edition is EditionNumber and the low byte of PictureKind is
 * kOrdinaryPicture.
 */
#include "import/client/HelperImport.h"

#include "import/client/HelperProtocol.h"
#include "import/writer/ImportError.h"
#include "pictures/PictureFiles.h"
#include "pictures/PictureHeader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace pinxel {

namespace {
// The only page size a helper's picture may have; any other size refuses the output.
constexpr QSize kPageSize(1600, 1200);
constexpr uint8_t kOrdinaryPicture = 0;

[[noreturn]] void Fail(ImportProblem problem, const QString& message) {
  throw ImportError(problem, message.toStdString());
}

ImportProblem ProblemOf(const HelperOutcome& outcome) {
  using Status = HelperOutcome::Status;
  switch (outcome.status) {
    case Status::OutOfMemory:
    case Status::TooLarge: return ImportProblem::TooLarge;
    case Status::Unreadable:
    case Status::Missing: return ImportProblem::Unreadable;
    case Status::Refused: {
      // A refused image encodes its ImportProblem as ExitProblemBase plus the problem, so exit 12
      // gives ImportProblem(2); values outside 0..CannotWrite fall back to NotAnImage.
      const int problem = outcome.exitCode - helper::ExitProblemBase;
      if (problem >= 0 && problem <= int(ImportProblem::CannotWrite)) return ImportProblem(problem);
      return ImportProblem::NotAnImage;
    }
    default: return ImportProblem::NotAnImage;
  }
}
}  // namespace

QString DisplayNameOf(const QByteArray& file) { return QFileInfo(QFile::decodeName(file)).fileName(); }

QString PictureNameOf(const QByteArray& file) { return QFileInfo(QFile::decodeName(file)).completeBaseName(); }

QByteArray MakePictureFileInHelper(const QByteArray& file, int detail, HelperCancel* cancel,
                                   const HelperLimits& limits) {
  const QString name = DisplayNameOf(file);
  const HelperOutcome outcome = RunImportHelper(FindImportHelper(), file, name,
                                                {QStringLiteral("--detail"), QString::number(detail)}, limits, cancel);
  if (outcome.status != HelperOutcome::Status::Done) Fail(ProblemOf(outcome), outcome.message);
  // What comes back from a process that read a hostile file is checked like any file.
  QByteArray bytes = outcome.output;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImage page;
  PictureHeader header;
  QByteArray stream;
  try {
    LoadPictureFile(buffer, page, header, stream);
  } catch (const std::exception&) {
    page = {};
  }
  if (page.size() != kPageSize || header.Edition != uint32_t(EditionNumber) ||
      uint8_t(header.PictureKind & 0xff) != kOrdinaryPicture)
    Fail(ImportProblem::NotAnImage, HelperFailureMessage(HelperOutcome::Status::Crashed, name));
  return outcome.output;
}

}  // namespace pinxel
