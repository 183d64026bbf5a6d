#pragma once

#include <QString>

namespace pinxel {

// `folder` and `name` joined by exactly one '/', whatever slashes either brings at the seam.
QString JoinPath(const QString& folder, const QString& name);

}  // namespace pinxel
