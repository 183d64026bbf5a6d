/*
 * Splits the words of a pinx subcommand and turns problems into exit codes. ParseCommandLine
 * separates positional arguments from known options, and IntegerOption then reads a numeric option
 * from the result. UsageError returns 2 and CommandError returns 1, after printing to stderr; the
 * commands pass these on as their exit codes.
 */
#include "tools/pinx/PackOptions.h"

#include <cstdio>

namespace pinxel {

CommandLine ParseCommandLine(const QStringList& args, const QStringList& valueOptions, const QStringList& switches) {
  CommandLine line;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& word = args[i];
    // Any word not starting with "--" is positional, so "-" or "-x" is kept as an argument.
    // Positional words and options may come in any order.
    if (!word.startsWith(QLatin1String("--"))) {
      line.positional << word;
    } else if (switches.contains(word)) {
      line.options.insert(word, QString());
    } else if (valueOptions.contains(word)) {
      if (i + 1 >= args.size()) {
        line.error = QStringLiteral("%1 needs a value").arg(word);
        return line;
      }
      // The word after the option is taken as its value even if it starts with "--". A repeated
      // option overwrites the earlier value, so "--repeat 3 --repeat 5" keeps 5.
      line.options.insert(word, args[++i]);
    } else {
      line.error = QStringLiteral("unknown option %1").arg(word);
      return line;
    }
  }
  return line;
}

std::optional<qint64> IntegerOption(const CommandLine& line, const QString& name, qint64 fallback, qint64 minimum,
                                    qint64 maximum) {
  if (!line.options.contains(name)) return fallback;
  bool ok = false;
  // Base 0 accepts C-style prefixes: "0x10" gives 16 and "010" gives 8.
  const qint64 value = line.options.value(name).toLongLong(&ok, 0);
  if (!ok || value < minimum || value > maximum) return std::nullopt;
  return value;
}

int UsageError(const char* usage, const QString& problem) {
  if (!problem.isEmpty()) std::fprintf(stderr, "pinx: %s\n", problem.toLocal8Bit().constData());
  std::fputs(usage, stderr);
  return 2;
}

int CommandError(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  return 1;
}

}  // namespace pinxel
