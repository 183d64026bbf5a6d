/*
 * Turns the helper's command line into a Request, builds the picture file from the image on
 * `input`, and reports every outcome as a HelperReply. Parse validates each word first, then Make
 * takes one of two paths: a plain import cleans the page, while a pack run (`--pack`) draws raw or
 * cleaned art, checks its size and lines and keeps the requested edition. RunHelperRequest maps
 * each kind of exception to its own exit code and message.
 */
#include "import/helper/HelperWork.h"

#include "import/MakePage.h"
#include "import/PictureImport.h"
#include "import/client/HelperProtocol.h"
#include "import/pack/PackImage.h"
#include "import/pack/PackLineCheck.h"
#include "import/writer/ImportError.h"
#include "pictures/BlockStreamWriter.h"
#include "pictures/Bmp.h"
#include "pictures/PictureHeader.h"

#include <exception>
#include <new>
#include <optional>
#include <stdexcept>

namespace pinxel {

namespace {
// These defaults stand when an option is absent; `size` stays an invalid QSize unless `--size` is
// given, and PackedArt tests that.
struct Request {
  QString name = QStringLiteral("obrázek");
  int detail = 3;
  qint64 kind = 0;
  qint64 edition = EditionNumber;
  bool pack = false;
  bool raw = false;
  int threshold = 128;
  bool keepColours = false;
  QSize size;
};

// Nullopt when the text is not a whole number or lies outside least..most, bounds included:
// Number("256", 0, 256) gives 256, "257" gives nullopt.
std::optional<qint64> Number(const QString& text, qint64 least, qint64 most) {
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  if (!ok || value < least || value > most) return std::nullopt;
  return value;
}

// Nullopt for words the helper does not know; its callers are this program's own.
std::optional<Request> Parse(const QStringList& arguments) {
  Request request;
  // The three flags take no value; every other word takes the next argument as its value, so a
  // trailing `--detail` with nothing after it fails at the last else.
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& word = arguments[i];
    if (word == QLatin1String("--pack")) {
      request.pack = true;
    } else if (word == QLatin1String("--raw")) {
      request.raw = true;
    } else if (word == QLatin1String("--keep-colours")) {
      request.keepColours = true;
    } else if (i + 1 < arguments.size()) {
      const QString& value = arguments[++i];
      std::optional<qint64> number;
      if (word == QLatin1String("--name")) {
        request.name = value;
        continue;
      }
      if (word == QLatin1String("--size")) {
        // "640x480" splits into two parts, each of which must lie in 1..MaxBmpDimension;
        // "640x480x2" or "0x480" rejects the whole request.
        const QStringList parts = value.split(u'x');
        const auto width = parts.size() == 2 ? Number(parts[0], 1, MaxBmpDimension) : std::nullopt;
        const auto height = parts.size() == 2 ? Number(parts[1], 1, MaxBmpDimension) : std::nullopt;
        if (!width || !height) return std::nullopt;
        request.size = QSize(int(*width), int(*height));
        continue;
      }
      // `number` is assigned only when the word matches, so a known word with an out-of-range
      // value, such as `--detail 6`, falls through to the final else and fails.
      if (word == QLatin1String("--detail") && (number = Number(value, 1, 5)))
        request.detail = int(*number);
      else if (word == QLatin1String("--kind") && (number = Number(value, 0, 0xffffffffLL)))
        request.kind = *number;
      else if (word == QLatin1String("--edition") && (number = Number(value, 0, 0xffffffffLL)))
        request.edition = *number;
      else if (word == QLatin1String("--threshold") && (number = Number(value, 0, 256)))
        request.threshold = int(*number);
      else
        return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return request;
}

// The art is converted to RGB32 before the 24-bit BMP encoding; Parse has already kept kind and
// edition within 32 bits, so the casts lose nothing.
QByteArray PictureFile(const QImage& art, qint64 kind, qint64 edition) {
  PictureHeader header;
  header.Signature = PictureHeader::ExpectedSignature;
  header.FormatVersion = 1;
  header.Edition = uint32_t(edition);
  header.PictureKind = uint32_t(kind);
  return MakePictureFile(header, EncodeBmp24(art.convertToFormat(QImage::Format_RGB32)));
}

// pinx pack's drawing: as drawn (--raw), or cleaned like an import.
QImage PackedArt(const Request& request, QIODevice& input) {
  // With `--raw`, the drawing goes straight to MakeLineArt with the threshold and colour choice,
  // and no cleaning is done.
  if (request.raw)
    return MakeLineArt(LoadLineDrawing(input, request.name, request.size), request.threshold, request.keepColours);
  CleanOptions options;
  // Lines are not required only when the kind's low byte is 3, as in 0x103; every other kind
  // demands them.
  options.requireLines = (request.kind & 0xff) != 3;
  options.detail = request.detail;
  // Its problems (no lines, an almost uniform image) are said naming the file, as the window says them.
  if (request.size.isValid() && request.name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
    return MakePageFromImage(LoadLineDrawing(input, request.name, request.size), request.name, options).image;
  return MakePageFromFile(input, request.name, options).image;
}

// A run without `--pack` ignores `--edition`, `--raw`, `--size` and `--threshold`, stamps
// EditionNumber on the file and returns no warnings.
HelperReply Make(const Request& request, QIODevice& input) {
  HelperReply reply;
  if (!request.pack) {
    CleanOptions options;
    options.detail = request.detail;
    reply.picture = PictureFile(MakePageFromFile(input, request.name, options).image, request.kind, EditionNumber);
    return reply;
  }
  const QImage art = PackedArt(request, input);
  // The pixel count is taken in 64 bits so it cannot overflow; a drawing too large on either side
  // or in total is refused with a runtime_error, which the caller reports as ExitFailed.
  if (art.width() > MaxBmpDimension || art.height() > MaxBmpDimension ||
      qint64(art.width()) * art.height() > MaxBmpPixels)
    throw std::runtime_error(QStringLiteral("The drawing \"%1\" is too large.").arg(request.name).toStdString());
  // Only pack runs check the lines against the paint-area sizes.
  reply.warnings = CheckLines(art, CheckedPaintAreaSizes());
  reply.picture = PictureFile(art, request.kind, request.edition);
  return reply;
}
}  // namespace

HelperReply RunHelperRequest(const QStringList& arguments, QIODevice& input) {
  const std::optional<Request> request = Parse(arguments);
  if (!request) {
    HelperReply reply;
    reply.exitCode = helper::ExitUsage;
    reply.message = QStringLiteral("usage: %1 --name NAME [options] < IMAGE").arg(QLatin1String(helper::ProgramName));
    return reply;
  }
  const auto failed = [](int exitCode, const QString& message) {
    HelperReply reply;
    reply.exitCode = exitCode;
    reply.message = message;
    return reply;
  };
  try {
    return Make(*request, input);
  } catch (const ImportError& error) {
    // Each ImportError problem gets its own exit code, ExitProblemBase plus its number, and keeps
    // its message unchanged.
    return failed(helper::ExitProblemBase + int(error.problem()), QString::fromUtf8(error.what()));
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported by its exit code alone, with an empty message.
    return failed(helper::ExitOutOfMemory, {});
  } catch (const std::exception& error) {
    // pinx pack says what went wrong as it is; the family gets a Czech message (a library's
    // own text, such as a failed assertion after an allocation that failed, is not for them).
    if (request->pack) return failed(helper::ExitFailed, QString::fromUtf8(error.what()));
    return failed(
        helper::ExitFailed,
        QStringLiteral("Obrázek „%1“ nejde přidat: soubor je poškozený nebo to není obrázek.").arg(request->name));
  }
}

}  // namespace pinxel
