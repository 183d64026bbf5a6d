#include "app/settings/SettingsStore.h"

#include "app/settings/Folders.h"
#include "app/settings/SettingsIni.h"

#include <QFile>
#include <QSaveFile>

#include <optional>
#include <stdexcept>

namespace pinxel {

namespace {
// The file's bytes; nothing when it exists but cannot be read.
std::optional<QByteArray> ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (file.exists()) return std::nullopt;
    return QByteArray();
  }
  return file.readAll();
}
}  // namespace

SettingsStore::SettingsStore(QString iniPath) : m_path(std::move(iniPath)) {}

QString SettingsStore::Path() const { return m_path; }

int SettingsStore::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
  const auto text = IniValue(ReadBytes(m_path).value_or(QByteArray()), section, key);
  if (!text) return defaultValue;
  // An integer is plain ASCII; any other byte makes it not an integer.
  return ParseIniInteger(QString::fromLatin1(*text)).value_or(defaultValue);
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
  const auto old = ReadBytes(m_path);
  if (!old) throw refused();
  const QByteArray bytes = IniWithValue(*old, section, key, value);
  // The new file replaces the old only once it is completely on disk, so a crash or a full
  // disk leaves the old file or the new one, never half of either. Where that cannot be
  // done (a folder that takes no new file), the write is refused rather than done in place.
  QSaveFile file(m_path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) throw refused();
}

SettingsStore& Settings() {
  static SettingsStore store(SettingsFilePath());
  return store;
}

}  // namespace pinxel
