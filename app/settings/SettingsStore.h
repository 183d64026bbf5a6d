#pragma once
#include <QString>

namespace pinxel {

// The program's settings in an INI file. Nothing is kept in memory: every read goes to the
// file and every write changes it at once. Creating the store neither opens nor creates it.
class SettingsStore {
public:
  explicit SettingsStore(QString iniPath);

  // The key's integer ("0x1" and "$1" are hexadecimal); the default when the file, the section
  // or the key is missing or the value is not an integer.
  int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
  // Any integer other than 0 reads as set.
  bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

  // Writes the decimal text (booleans as "1" / "0"), keeping every other line of the file.
  // A refused write throws std::runtime_error("Unable to write to <path>").
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);

  QString Path() const;

private:
  void WriteString(const QString& section, const QString& key, const QString& value);

  QString m_path;
};

// The program's one store, at SettingsFilePath(), set up on first use.
SettingsStore& Settings();

}  // namespace pinxel
