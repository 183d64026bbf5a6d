#pragma once
#include <QStringList>

namespace pinxel {

// Each subcommand gets its own arguments (without the command word) and returns the exit code:
// 0 success, 1 an error (message printed first on stderr), 2 a usage error.
int RunInfo(const QStringList& args);
int RunUnpack(const QStringList& args);
int RunPack(const QStringList& args);
int RunList(const QStringList& args);
int RunFill(const QStringList& args);
int RunScale(const QStringList& args);

}  // namespace pinxel
