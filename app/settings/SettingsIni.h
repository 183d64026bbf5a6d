#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

namespace pinxel {

// The INI text format of the settings file, as pure functions over the file's bytes. The
// bytes are never decoded as a whole: comments and values in any encoding (UTF-8, the
// Windows code pages), a byte-order mark and the line ends pass through unchanged.
// Section and key names match without regard to letter case; whitespace around names and
// values is ignored; lines starting with ';' or '#' are comments. The first match wins.

// The value of key in section, or nothing when the section or key is missing.
std::optional<QByteArray> IniValue(const QByteArray& text, const QString& section, const QString& key);

// The text with key in section set to value. Only that key's line changes; a missing key is
// added after the last entry of its section, a missing section at the end of the text. New
// lines end like the lines around them.
QByteArray IniWithValue(const QByteArray& text, const QString& section, const QString& key, const QString& value);

// An integer setting: decimal, or hexadecimal after "$" or (for more than two characters)
// "0x"/"0X"; an optional sign; 32 bits. Anything else ("yes", "", "12abc") is nothing.
std::optional<int> ParseIniInteger(const QString& value);

}  // namespace pinxel
