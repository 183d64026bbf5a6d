#pragma once
#include <QString>

namespace pinxel {

namespace test {
// Folder of the committed fixtures (tests/data).
QString DataPath(const QString& name = {});
// A fresh folder below the run's private temporary folder.
QString MakeTempFolder(const QString& hint);
}  // namespace test

}  // namespace pinxel
