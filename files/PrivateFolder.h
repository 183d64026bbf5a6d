#pragma once
#include <QString>

namespace pinxel {

// The user's runtime folder ($XDG_RUNTIME_DIR, which only the user may enter; the temporary
// folder when there is none).
QString UserRuntimeFolder();

// Makes `path` a folder only this user may enter (mode 0700), creating it when missing and
// taking the rights of group and others away from one of ours. False when that cannot be: it
// is not a folder (a link, say), or another user owns it.
bool MakePrivateFolder(const QString& path);

}  // namespace pinxel
