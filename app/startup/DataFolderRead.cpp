/*
 * Offers the bundled pictures to the Data folder and only then starts the preload, so the preload
 * starts only after any copy has finished; problems found during the offer are kept for a later
 * report.
 */
#include "app/startup/DataFolderRead.h"

#include "app/StartupTrace.h"
#include "app/settings/Folders.h"
#include "app/startup/BundledPictures.h"
#include "files/JoinPath.h"

namespace pinxel {

DataFolderRead ReadDataFolder(const QString& dataFolder) {
  DataFolderRead read;
  read.offerProblems =
      OfferBundledPictures(BundledPicturesFolder(), dataFolder,
                           JoinPath(ProgramDataFolder(QString()), QStringLiteral("offered-pictures.txt")));
  // Made only after the offer has returned.
  read.preload = std::make_unique<StartupPreload>(dataFolder);
  StartupStamp("bundled pictures offered, preload started");
  return read;
}

DataFolderRead ReadDataFolderAfter(const std::function<void()>& settingsDialog, const QString& dataFolder) {
  settingsDialog();
  StartupStamp("settings dialog closed");
  return ReadDataFolder(dataFolder);
}

}  // namespace pinxel
