#pragma once
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <random>

class QProcess;

namespace pinxel {

// A capital letter A-Z drawn from random, then seven digits of the clock, then "." + extension
// (only when extension is not empty), for example "K5512938.jpg".
QString UniqueFileName(const QString& extension, std::mt19937& random, const QDateTime& now, quint32 tickMs);

// The seven clock digits of UniqueFileName: v = days since 1899-12-30 (time of day as the
// fraction) x 1e9 + tickMs, rounded; the seven digits before v's last digit.
QString ClockDigits(const QDateTime& now, quint32 tickMs);

// Milliseconds since the system started, as an unsigned 32-bit count.
quint32 TickCountMs();

// A fresh folder named by UniqueFileName in `folder`, which only this user may enter, holding
// "Obrazek." + extension: the recipient of a mail sees the attachment under that name.
QString TempFilePath(const QString& extension, std::mt19937& random, const QString& folder);

// The mail client's answer (xdg-email's exit code) as a Simple MAPI result: 0 success,
// 1 user abort / no mail tool, 2 failure, 11 attachment not found.
int MapiResultFromXdgEmail(int exitCode);
// The code shown in the "Error NNNN" box for a Simple MAPI result.
int MapiErrorCode(int mapiResult);

inline constexpr const char* MailSubject = "Obrázek z programu Pinxel";
inline constexpr const char* MailProgram = "xdg-email";

// The arguments handed to xdg-email for a message with the picture attached.
QStringList MailArguments(const QString& attachmentPath, const QString& webAddress);

// The mail command, never holding up the window: the picture is written as a JPEG into a
// folder only this user may enter, the mail tool is started, and its answer comes with
// finished() when it ends (the mail tool waits while the message is being written). One
// hand-over at a time. The pictures stay until this object goes (the mail client may read
// an attachment only when the message is sent), and with it when a hand-over still runs.
class MailHandOver : public QObject {
  Q_OBJECT

public:
  explicit MailHandOver(QObject* parent = nullptr);
  ~MailHandOver() override;

  // Whether a mail tool started here is still open.
  bool Busy() const { return m_mail != nullptr; }
  // Writes the picture and starts the mail tool. False, with nothing done, while one is open.
  // Throws std::runtime_error when there is no picture or it cannot be written.
  bool Start(const QImage& bitmap, const QString& webAddress, std::mt19937& random);
  // The folder the pictures are written into.
  QString Folder() const { return m_folder.path(); }

signals:
  // The mail tool has ended: empty on success, else "Error NNNN".
  void finished(const QString& error);

private:
  void End(int mapiResult);

  QTemporaryDir m_folder;
  QProcess* m_mail = nullptr;  // a child while the mail tool runs
};

}  // namespace pinxel
