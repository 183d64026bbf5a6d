#pragma once
#include "app/window/StartupPreload.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pinxel {

// The start-up's read of the Data folder: the pictures that came with the program and this
// user was never offered join it (usually a read of one small file), then the first picture
// is loaded on the preload's helper thread while the caller goes on.
struct DataFolderRead {
  QStringList offerProblems;  // in Czech, for one report once the main window stands
  std::unique_ptr<StartupPreload> preload;
};
DataFolderRead ReadDataFolder(const QString& dataFolder);

// With the settings dialog first (`pinxel P`): `settingsDialog` runs, and the Data folder is
// read only once it has returned, so a picture the parent adds meanwhile is listed.
DataFolderRead ReadDataFolderAfter(const std::function<void()>& settingsDialog, const QString& dataFolder);

}  // namespace pinxel
