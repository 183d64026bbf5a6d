/*
 * Reads and rewrites single values in INI-formatted text without keeping any parsed state: each
 * call splits the text into lines, finds the section by a case-insensitive header match, then the
 * key inside it. IniWithValue returns the whole text with one line replaced or added, keeping the
 * other lines and the newline style; whenever the result has lines, it ends in a newline.
 * ParseIniInteger reads decimal values, or hexadecimal ones as 32-bit patterns.
 */
#include "app/SettingsIni.h"

#include <QStringList>

#include <limits>

namespace {
// newline is the style written back: \r\n if the text held any such pair, otherwise \n.
struct Lines {
  QStringList lines;
  QString newline = QStringLiteral("\n");
  bool endsWithNewline = true;
};

Lines SplitLines(const QString& text) {
  Lines result;
  if (text.contains(QStringLiteral("\r\n"))) result.newline = QStringLiteral("\r\n");
  // Empty text counts as ending in a newline so that the single empty piece split() yields is
  // removed; "a\nb\n" splits to a, b and an empty piece, and that last piece is dropped.
  result.endsWithNewline = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
  result.lines = text.split(QLatin1Char('\n'));
  if (result.endsWithNewline) result.lines.removeLast();
  // This strips the \r of each \r\n pair, so keys and values never end in it.
  for (QString& line : result.lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  return result;
}

QString JoinLines(const Lines& l) {
  QString text = l.lines.join(l.newline);
  if (!l.lines.isEmpty()) text += l.newline;
  return text;
}

// "[name]" → name; nothing for other lines.
std::optional<QString> SectionName(const QString& line) {
  const QString t = line.trimmed();
  if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
  const qsizetype close = t.indexOf(QLatin1Char(']'));
  if (close < 0) return std::nullopt;
  // Anything after the first ']' is ignored: "[Main] x" gives Main, and "[]" gives an empty name.
  return t.mid(1, close - 1).trimmed();
}

bool IsComment(const QString& line) {
  const QString t = line.trimmed();
  return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// For "key = value" lines: the key; nothing for others.
std::optional<QString> KeyName(const QString& line) {
  // Comments are excluded first, so "; a=b" is not a key even though it holds '='.
  if (IsComment(line)) return std::nullopt;
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  if (eq < 0) return std::nullopt;
  return line.left(eq).trimmed();
}

QString ValueOf(const QString& line) {
  // The value is everything after the first '=', so "a=b=c" has the value b=c.
  QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
  // A value in matching quotes stands for the text inside them.
  if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
    v = v.mid(1, v.size() - 2);
  return v;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The range [first, end) of the section's body lines, or nothing.
std::optional<std::pair<qsizetype, qsizetype>> FindSection(const QStringList& lines, const QString& section) {
  // The first header with a matching name wins; a repeated section further down is never read or
  // written.
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i]);
    if (!name || !SameName(*name, section)) continue;
    qsizetype end = i + 1;
    while (end < lines.size() && !SectionName(lines[end])) ++end;
    return std::make_pair(i + 1, end);
  }
  return std::nullopt;
}

std::optional<qint64> ParseDigits(const QString& digits, int base) {
  if (digits.isEmpty()) return std::nullopt;
  qint64 value = 0;
  for (const QChar c : digits) {
    // digitValue also accepts non-ASCII digits, so the unicode() > 127 test below rejects them.
    const int d = c.isDigit() ? c.digitValue()
                  : (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                      ? c.toLower().unicode() - 'a' + 10
                      : -1;
    if (d < 0 || d >= base || c.unicode() > 127) return std::nullopt;
    value = value * base + d;
    // Checking after every digit keeps the value below 2^36, so qint64 never overflows; anything
    // wider than 32 bits fails.
    if (value > 0xFFFFFFFFLL) return std::nullopt;
  }
  return value;
}
}  // namespace

std::optional<QString> IniValue(const QString& text, const QString& section, const QString& key) {
  const Lines l = SplitLines(text);
  const auto range = FindSection(l.lines, section);
  if (!range) return std::nullopt;
  for (qsizetype i = range->first; i < range->second; ++i) {
    const auto name = KeyName(l.lines[i]);
    if (name && SameName(*name, key)) return ValueOf(l.lines[i]);
  }
  return std::nullopt;
}

QString IniWithValue(const QString& text, const QString& section, const QString& key, const QString& value) {
  Lines l = SplitLines(text);
  const QString entry = key + QLatin1Char('=') + value;
  const auto range = FindSection(l.lines, section);
  if (!range) {
    // A new section goes at the end, after a blank line unless the last line is already blank.
    if (!l.lines.isEmpty() && !l.lines.last().trimmed().isEmpty()) l.lines.append(QString());
    l.lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    l.lines.append(entry);
    return JoinLines(l);
  }
  for (qsizetype i = range->first; i < range->second; ++i) {
    const auto name = KeyName(l.lines[i]);
    if (name && SameName(*name, key)) {
      // The line becomes exactly key=value, so its old spacing, quotes and key case are lost.
      l.lines[i] = entry;
      return JoinLines(l);
    }
  }
  // After the section's last non-empty line, so a blank line before the next section stays.
  qsizetype at = range->second;
  while (at > range->first && l.lines[at - 1].trimmed().isEmpty()) --at;
  // With the body lines "a=1", "", "" before the next section, at moves back to 1, so the entry
  // follows a=1 and the blank lines stay.
  l.lines.insert(at, entry);
  return JoinLines(l);
}

std::optional<int> ParseIniInteger(const QString& value) {
  QString v = value.trimmed();
  // The 0x form is recognised only at the very start and becomes the $ form, so "0x1F" and "$1F"
  // parse alike.
  if (v.size() > 2 && v[0] == QLatin1Char('0') && (v[1] == QLatin1Char('x') || v[1] == QLatin1Char('X')))
    v = QLatin1Char('$') + v.mid(2);
  bool negative = false;
  if (v.startsWith(QLatin1Char('-')) || v.startsWith(QLatin1Char('+'))) {
    negative = v[0] == QLatin1Char('-');
    v.remove(0, 1);
  }
  const bool hex = v.startsWith(QLatin1Char('$'));
  const auto magnitude = ParseDigits(hex ? v.mid(1) : v, hex ? 16 : 10);
  if (!magnitude) return std::nullopt;
  qint64 result = *magnitude;
  if (hex) {
    // Hexadecimal spells the 32 bits: $FFFFFFFF is -1.
    result = static_cast<qint32>(static_cast<quint32>(result));
  } else if (result > std::numeric_limits<int>::max() + qint64(negative ? 1 : 0)) {
    return std::nullopt;
  }
  return static_cast<int>(negative ? -result : result);
}
