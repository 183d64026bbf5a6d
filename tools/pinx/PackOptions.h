#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace pinxel {

// Command-line words of one pinx subcommand: positional arguments and "--name value"
// options (or "--name" alone for a switch).
struct CommandLine {
  QStringList positional;
  QMap<QString, QString> options;
  QString error;  // not empty when the words do not fit the command
};

// `valueOptions` take a value, `switches` do not; anything else starting with "--" is an error.
CommandLine ParseCommandLine(const QStringList& args, const QStringList& valueOptions,
                             const QStringList& switches = {});

// An integer option within [minimum, maximum]; `fallback` when absent; nullopt when invalid.
std::optional<qint64> IntegerOption(const CommandLine& line, const QString& name, qint64 fallback, qint64 minimum,
                                    qint64 maximum);

// Prints the usage line(s) to stderr and gives the usage exit code 2.
int UsageError(const char* usage, const QString& problem = {});
// Prints the error text as the first line on stderr and gives exit code 1.
int CommandError(const QString& text);

}  // namespace pinxel
