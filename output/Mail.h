#pragma once
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <random>

namespace pinxel {

// A capital letter A-Z drawn from random, then seven digits of the clock, then "." + extension
// (only when extension is not empty), for example "K5512938.jpg".
QString UniqueFileName(const QString& extension, std::mt19937& random, const QDateTime& now, quint32 tickMs);

// The seven clock digits of UniqueFileName: v = days since 1899-12-30 (time of day as the
// fraction) x 1e9 + tickMs, rounded; the seven digits before v's last digit.
QString ClockDigits(const QDateTime& now, quint32 tickMs);

// Milliseconds since the system started, as an unsigned 32-bit count.
quint32 TickCountMs();

// A fresh folder named by UniqueFileName in the temporary folder, holding "Obrazek." + extension:
// the recipient of a mail sees the attachment under that name.
QString TempFilePath(const QString& extension, std::mt19937& random);

// The mail client's answer (xdg-email's exit code) as a Simple MAPI result: 0 success,
// 1 user abort / no mail tool, 2 failure, 11 attachment not found.
int MapiResultFromXdgEmail(int exitCode);
// The code shown in the "Error NNNN" box for a Simple MAPI result.
int MapiErrorCode(int mapiResult);

inline constexpr const char* MailSubject = "Obrázek z programu Pinxel";
inline constexpr const char* MailProgram = "xdg-email";

// The arguments handed to xdg-email for a message with the picture attached.
QStringList MailArguments(const QString& attachmentPath, const QString& webAddress);

// Writes the picture to a temporary JPEG and opens a new message with it in the mail client.
// Waits for the mail tool; every failure throws std::runtime_error("Error NNNN").
void SendPictureByMail(const QImage& bitmap, const QString& webAddress, std::mt19937& random);

}  // namespace pinxel
