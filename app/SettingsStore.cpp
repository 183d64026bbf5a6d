#include "app/SettingsStore.h"

#include "app/Folders.h"
#include "app/SettingsIni.h"

#include <QFile>
#include <QSaveFile>

#include <optional>
#include <stdexcept>

namespace {
// The file's text; nothing when it exists but cannot be read.
std::optional<QString> ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (file.exists()) return std::nullopt;
    return QString();
  }
  QString text = QString::fromUtf8(file.readAll());
  // Editors may put a byte-order mark before "[MAIN]".
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}
}  // namespace

SettingsStore::SettingsStore(QString iniPath) : m_path(std::move(iniPath)) {}

QString SettingsStore::Path() const { return m_path; }

int SettingsStore::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
  const auto text = IniValue(ReadText(m_path).value_or(QString()), section, key);
  if (!text) return defaultValue;
  return ParseIniInteger(*text).value_or(defaultValue);
}

bool SettingsStore::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void SettingsStore::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void SettingsStore::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::WriteString(const QString& section, const QString& key, const QString& value) {
  const auto refused = [this] { return std::runtime_error("Unable to write to " + m_path.toStdString()); };
  // A file that cannot be read is not overwritten: its other settings would be lost.
  const auto old = ReadText(m_path);
  if (!old) throw refused();
  const QByteArray bytes = IniWithValue(*old, section, key, value).toUtf8();
  // The new file replaces the old only when completely written (where the folder allows that).
  QSaveFile file(m_path);
  file.setDirectWriteFallback(true);  // a writable file in a locked folder is still written
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) throw refused();
}

SettingsStore& Settings() {
  static SettingsStore store(SettingsFilePath());
  return store;
}
