#pragma once
#include <QString>

#include <optional>

// The INI text format of the settings file, as pure functions over the file's text.
// Section and key names match without regard to letter case; whitespace around names and
// values is ignored; lines starting with ';' or '#' are comments. The first match wins.

// The value of key in section, or nothing when the section or key is missing.
std::optional<QString> IniValue(const QString& text, const QString& section, const QString& key);

// The text with key in section set to value. Every other line stays as it was; a missing key
// is added at the end of its section, a missing section at the end of the text.
QString IniWithValue(const QString& text, const QString& section, const QString& key, const QString& value);

// An integer setting: decimal, or hexadecimal after "$" or (for more than two characters)
// "0x"/"0X"; an optional sign; 32 bits. Anything else ("yes", "", "12abc") is nothing.
std::optional<int> ParseIniInteger(const QString& value);
