#pragma once
#include <QString>

namespace pinxel {

// pinx pack never replaces a picture silently. Before writing: an existing OUT, or a
// colouring of it (its colouring-state file), is an error unless `force`; the message is
// returned, empty when the target may be written.
QString CheckPackTarget(const QString& output, bool force);

// After OUT was written with --force: the old colouring of that name goes too, so the new
// picture does not open with the old one's colours. Returns an error message, empty when
// nothing was left behind.
QString RemoveOldColouring(const QString& output);

}  // namespace pinxel
