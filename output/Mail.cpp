#include "output/Mail.h"

#include "files/PrivateFolder.h"
#include "output/JpegWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdint>
#include <ctime>
#include <stdexcept>

namespace pinxel {

namespace {
constexpr qint64 MsPerDay = 86'400'000;
constexpr const char* AttachmentBaseName = "Obrazek";

// Simple MAPI results the mail hand-over produces.
constexpr int MapiSuccess = 0;
constexpr int MapiUserAbort = 1;
constexpr int MapiFailure = 2;
constexpr int MapiAttachmentNotFound = 11;

QString MailError(int mapiResult) {
  return mapiResult == MapiSuccess ? QString() : QStringLiteral("Error %1").arg(MapiErrorCode(mapiResult));
}
}  // namespace

QString ClockDigits(const QDateTime& now, quint32 tickMs) {
  // Exact: days x 1e9 = wholeDays x 1e9 + ms x 1e9 / 86 400 000 = ... + ms x 625 / 54.
  static const QDate epoch(1899, 12, 30);
  const int64_t days = epoch.daysTo(now.date());
  const int64_t ms = now.time().isValid() ? now.time().msecsSinceStartOfDay() : 0;
  static_assert(MsPerDay / 1000 == 86'400);
  const int64_t fraction = (ms * 1250 + 54) / 108;  // ms x 625 / 54, rounded half up
  int64_t v = days * 1'000'000'000 + fraction + static_cast<int64_t>(tickMs);
  if (v < 0) v = -v;  // dates before 1900: only the digits matter
  QString digits = QString::number(v).rightJustified(8, QLatin1Char('0'));
  return digits.mid(digits.size() - 8, 7);
}

QString UniqueFileName(const QString& extension, std::mt19937& random, const QDateTime& now, quint32 tickMs) {
  const int letter = std::uniform_int_distribution<int>(0, 25)(random);
  QString name = QChar(QLatin1Char('A').unicode() + letter) + ClockDigits(now, tickMs);
  if (!extension.isEmpty()) name += QLatin1Char('.') + extension;
  return name;
}

quint32 TickCountMs() {
  // On Linux the monotonic clock counts from boot, like the system's tick count.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1'000'000u;
  return static_cast<quint32>(ms);
}

QString TempFilePath(const QString& extension, std::mt19937& random, const QString& parent) {
  const QString folder =
      QDir(parent).filePath(UniqueFileName(QString(), random, QDateTime::currentDateTime(), TickCountMs()));
  (void)MakePrivateFolder(folder);  // a failure shows when the picture is written there
  QString name = QString::fromLatin1(AttachmentBaseName);
  if (!extension.isEmpty()) name += QLatin1Char('.') + extension;
  return folder + QLatin1Char('/') + name;
}

int MapiResultFromXdgEmail(int exitCode) {
  switch (exitCode) {
    case 0: return MapiSuccess;
    case 2: return MapiAttachmentNotFound;  // a file given to it is missing
    case 3: return MapiUserAbort;           // no mail tool on the system
    default: return MapiFailure;            // 4: the desktop's opener failed; 1: bad arguments
  }
}

int MapiErrorCode(int mapiResult) {
  switch (mapiResult) {
    case 1: return 3012;
    case 2: return 3005;
    case 3: return 3007;
    case 5: return 3006;
    case 9: return 3009;
    case 10: return 3010;
    case 11: return 3002;
    case 12: return 3003;
    case 14: return 3011;
    case 15: return 3004;
    case 18: return 3008;
    case 21: return 3001;
    default: return 3000;
  }
}

QStringList MailArguments(const QString& attachmentPath, const QString& webAddress) {
  // Qt hands arguments over as UTF-8 whatever the locale, so tell xdg-email so (it would
  // otherwise convert from the locale's charset). Two line breaks before the address leave
  // room for the sender's own words; no recipient.
  return {QStringLiteral("--utf8"),
          QStringLiteral("--subject"),
          QString::fromUtf8(MailSubject),
          QStringLiteral("--body"),
          QStringLiteral("\n\n") + webAddress,
          QStringLiteral("--attach"),
          attachmentPath};
}

MailHandOver::MailHandOver(QObject* parent)
    : QObject(parent), m_folder(QDir(UserRuntimeFolder()).filePath(QStringLiteral("pinxel-mail-XXXXXX"))) {}

MailHandOver::~MailHandOver() {
  // A mail client still open may yet read its attachment.
  if (Busy()) m_folder.setAutoRemove(false);
}

bool MailHandOver::Start(const QImage& bitmap, const QString& webAddress, std::mt19937& random) {
  if (Busy()) return false;
  // QTemporaryDir makes its folder for this user alone.
  if (!m_folder.isValid()) throw std::runtime_error("Složku pro obrázek do pošty nelze vytvořit.");
  const QString path = WriteJpeg(bitmap, TempFilePath(QStringLiteral("jpg"), random, m_folder.path()));
  m_mail = new QProcess(this);
  m_mail->setProcessChannelMode(QProcess::ForwardedChannels);
  m_mail->setStandardInputFile(QProcess::nullDevice());
  connect(m_mail, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
    End(status == QProcess::NormalExit ? MapiResultFromXdgEmail(exitCode) : MapiFailure);
  });
  connect(m_mail, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) End(MapiUserAbort);  // no mail tool at all
  });
  // Started directly, never through a shell; its answer comes through the event loop.
  m_mail->start(QString::fromLatin1(MailProgram), MailArguments(path, webAddress));
  return true;
}

void MailHandOver::End(int mapiResult) {
  if (!m_mail) return;  // reported once
  m_mail->deleteLater();
  m_mail = nullptr;
  emit finished(MailError(mapiResult));
}

}  // namespace pinxel
