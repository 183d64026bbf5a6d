#include "app/settings/SettingsIni.h"

#include <QList>

#include <limits>

namespace pinxel {

namespace {
// One line of the text: its content [begin, end) and its line end [end, next).
struct Line {
  qsizetype begin = 0;
  qsizetype end = 0;
  qsizetype next = 0;
};

QList<Line> SplitLines(const QByteArray& text) {
  QList<Line> lines;
  qsizetype begin = 0;
  // A byte-order mark belongs to no line: it stays where it is, before the first one.
  if (text.startsWith("\xEF\xBB\xBF")) begin = 3;
  while (begin < text.size()) {
    const qsizetype newline = text.indexOf('\n', begin);
    Line line;
    line.begin = begin;
    line.next = newline < 0 ? text.size() : newline + 1;
    line.end = newline < 0 ? text.size() : newline;
    if (newline >= 0 && line.end > line.begin && text[line.end - 1] == '\r') --line.end;
    lines.append(line);
    begin = line.next;
  }
  return lines;
}

QByteArray Content(const QByteArray& text, const Line& line) { return text.mid(line.begin, line.end - line.begin); }

// The line end of a line, or of the first line that has one; "\n" in a text without any.
QByteArray LineEnd(const QByteArray& text, const QList<Line>& lines, const Line& near) {
  if (near.next > near.end) return text.mid(near.end, near.next - near.end);
  for (const Line& line : lines)
    if (line.next > line.end) return text.mid(line.end, line.next - line.end);
  return "\n";
}

// "[name]" → name; nothing for other lines.
std::optional<QByteArray> SectionName(const QByteArray& line) {
  const QByteArray t = line.trimmed();
  if (!t.startsWith('[')) return std::nullopt;
  const qsizetype close = t.indexOf(']');
  if (close < 0) return std::nullopt;
  return t.mid(1, close - 1).trimmed();
}

bool IsComment(const QByteArray& line) {
  const QByteArray t = line.trimmed();
  return t.startsWith(';') || t.startsWith('#');
}

// For "key = value" lines: the key; nothing for others.
std::optional<QByteArray> KeyName(const QByteArray& line) {
  if (IsComment(line)) return std::nullopt;
  const qsizetype eq = line.indexOf('=');
  if (eq < 0) return std::nullopt;
  return line.left(eq).trimmed();
}

QByteArray ValueOf(const QByteArray& line) {
  QByteArray v = line.mid(line.indexOf('=') + 1).trimmed();
  // A value in matching quotes stands for the text inside them.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.mid(1, v.size() - 2);
  return v;
}

// Names are plain ASCII; bytes of other encodings never match one.
bool SameName(const QByteArray& a, const QString& b) { return a.compare(b.toLatin1(), Qt::CaseInsensitive) == 0; }

// The indexes [first, end) of the section's body lines, and the header's index.
struct SectionLines {
  qsizetype header = 0;
  qsizetype first = 0;
  qsizetype end = 0;
};

std::optional<SectionLines> FindSection(const QByteArray& text, const QList<Line>& lines, const QString& section) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(Content(text, lines[i]));
    if (!name || !SameName(*name, section)) continue;
    qsizetype end = i + 1;
    while (end < lines.size() && !SectionName(Content(text, lines[end]))) ++end;
    return SectionLines{i, i + 1, end};
  }
  return std::nullopt;
}

std::optional<qint64> ParseDigits(const QString& digits, int base) {
  if (digits.isEmpty()) return std::nullopt;
  qint64 value = 0;
  for (const QChar c : digits) {
    const int d = c.isDigit() ? c.digitValue()
                  : (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                      ? c.toLower().unicode() - 'a' + 10
                      : -1;
    if (d < 0 || d >= base || c.unicode() > 127) return std::nullopt;
    value = value * base + d;
    if (value > 0xFFFFFFFFLL) return std::nullopt;
  }
  return value;
}
}  // namespace

std::optional<QByteArray> IniValue(const QByteArray& text, const QString& section, const QString& key) {
  const QList<Line> lines = SplitLines(text);
  const auto range = FindSection(text, lines, section);
  if (!range) return std::nullopt;
  for (qsizetype i = range->first; i < range->end; ++i) {
    const QByteArray line = Content(text, lines[i]);
    const auto name = KeyName(line);
    if (name && SameName(*name, key)) return ValueOf(line);
  }
  return std::nullopt;
}

QByteArray IniWithValue(const QByteArray& text, const QString& section, const QString& key, const QString& value) {
  const QList<Line> lines = SplitLines(text);
  const QByteArray entry = (key + QLatin1Char('=') + value).toUtf8();
  QByteArray result = text;
  const auto range = FindSection(text, lines, section);
  if (!range) {
    // At the end, after a blank line; a last line without its line end gets one first.
    const QByteArray newline = lines.isEmpty() ? QByteArray("\n") : LineEnd(text, lines, lines.last());
    if (!lines.isEmpty() && lines.last().next == lines.last().end) result += newline;
    if (!lines.isEmpty() && !Content(text, lines.last()).trimmed().isEmpty()) result += newline;
    return result + '[' + section.toUtf8() + ']' + newline + entry + newline;
  }
  for (qsizetype i = range->first; i < range->end; ++i) {
    const auto name = KeyName(Content(text, lines[i]));
    if (name && SameName(*name, key)) return result.replace(lines[i].begin, lines[i].end - lines[i].begin, entry);
  }
  // After the section's last non-empty line, so a blank line before the next section stays.
  qsizetype after = range->end - 1;
  while (after > range->header && Content(text, lines[after]).trimmed().isEmpty()) --after;
  const Line& line = lines[after];
  const QByteArray newline = LineEnd(text, lines, line);
  // A last line without a line end stays without one: the new line ends the same way.
  if (line.next == line.end) return result.insert(line.end, newline + entry);
  return result.insert(line.next, entry + newline);
}

std::optional<int> ParseIniInteger(const QString& value) {
  QString v = value.trimmed();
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

}  // namespace pinxel
