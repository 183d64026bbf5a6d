#pragma once
#include "pictures/PictureHeader.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <random>
#include <stdexcept>

class QIODevice;

namespace pinxel {

// Block size of the compressed stream inside picture files.
constexpr uint32_t PictureBlockSize = 4096;

// The two fixed messages of a header that is refused: "Wrong file type!", "Wrong file version!".
class PictureHeaderError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A colouring-state file that is there and readable but holds no colouring that can be shown
// (cut short, overwritten, not a colouring at all). The picture itself may be fine.
class DamagedColouringError : public std::runtime_error {
public:
  DamagedColouringError(const QString& stateFileName, const std::string& text)
      : std::runtime_error(text), m_stateFileName(stateFileName) {}
  const QString& StateFileName() const { return m_stateFileName; }

private:
  QString m_stateFileName;
};

// Reads 120 bytes at the device's position into `header` and checks them: "Wrong file type!"
// for a wrong signature or fewer than 120 bytes, then "Wrong file version!" for a version
// above 1 (both as PictureHeaderError). `header` keeps what was read (zeros past a short read)
// even when rejected.
void ReadPictureHeader(QIODevice& stream, PictureHeader& header);

// The picture's colouring-state file: the extension of the file-name part replaced by
// ".pinxv" (appended when the name has none). Dots in folder names are not extensions.
QString ColouringStateFileName(const QString& pictureFileName);

// Replaces `bitmap` (always Format_RGB32 afterwards) with the picture of `pictureFileName`,
// or of its colouring-state file when `preferColouringState` is set and that file exists.
// Only regular files are read: a FIFO, socket or device gives the file error at once.
// `header` receives the header read; `loadStream` holds the decompressed picture or the
// whole colouring-state file. Throws std::runtime_error with the message text on failure,
// `bitmap` then unchanged: the header's two fixed texts for a picture file, else Czech words
// naming the file (cannot be opened or read, damaged, too large, no memory); a colouring-state
// file that is damaged or refused by its header throws DamagedColouringError.
void LoadPicture(QImage& bitmap, const QString& pictureFileName, bool preferColouringState, PictureHeader& header,
                 QByteArray& loadStream);

// The two halves of LoadPicture, over data already at hand (also used by the fuzz targets).
// A picture file from an open device at position 0:
void LoadPictureFile(QIODevice& file, QImage& bitmap, PictureHeader& header, QByteArray& loadStream);
// A colouring-state file whose bytes `loadStream` already holds:
void LoadColouringState(QImage& bitmap, PictureHeader& header, QByteArray& loadStream);
// A colouring-state file from an open device: reads no more of it than its BMP headers
// allow (the rest could not be part of the picture), then LoadColouringState.
void LoadColouringStateFile(QIODevice& file, QImage& bitmap, PictureHeader& header, QByteArray& loadStream);

// The bytes of a colouring-state file for `bitmap`: header, `stamp` (0..65534) in place of
// "BM", then the rest of a 24-bit BMP.
QByteArray EncodeColouringState(const QImage& bitmap, quint16 stamp);
// The stamp a colouring-state file carries, drawn from the program's generator.
quint16 DrawColouringStamp(std::mt19937& random);

// Writes a colouring-state file for `bitmap` (EncodeColouringState). The file is written
// beside the old one and renamed over it only when complete, so a failed write leaves the
// old file as it was. Throws std::runtime_error with Czech words naming the file and the
// reason on failure.
void WriteColouringStateFile(const QString& fileName, const QImage& bitmap, quint16 stamp);
void WriteColouringStateFile(const QString& fileName, const QImage& bitmap, std::mt19937& random);

// Renames a damaged colouring-state file aside, to "NAME.pinxv.poškozené" beside it (with
// " 2", " 3" … when taken), a name that no picture or colouring ever has, so a parent can keep
// it. Answers the new file name; throws std::runtime_error with Czech words when it cannot.
QString SetDamagedColouringAside(const QString& stateFileName);

}  // namespace pinxel
