/*
 * Checks how paths are joined and where the program keeps its data. The program name and folder
 * come from the running executable, and the data folders sit under XDG_DATA_HOME.
 */
#include "app/settings/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace pinxel {

namespace {

TEST(JoinPath, ExactlyOneSlashBetweenFolderAndName) {
  // Any run of slashes where folder and name meet becomes exactly one: "/a//" plus "//c" gives
  // "/a/c". An empty folder gives "/c", and an empty name leaves the trailing slash.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"/a/b", "c", "/a/b/c"}, {"/a/b/", "c", "/a/b/c"},
      {"", "c", "/c"},         {"/a/", "Media/select.wav", "/a/Media/select.wav"},
      {"/a", "", "/a/"},       {"/a//", "//c", "/a/c"},
      {"/", "c", "/c"},
  };
  for (const auto& [folder, name, joined] : cases) EXPECT_EQ(JoinPath(folder, name), QString(joined)) << folder;
}

TEST(ProgramFolders, NamedAfterTheProgramUnderTheSharedDataFolder) {
  // The test executable plays the program: its data lives in <XDG_DATA_HOME>/<name>/.
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  EXPECT_EQ(ProgramName(), name);
  EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath() + "/");
  const QString shared = qEnvironmentVariable("XDG_DATA_HOME");
  // The test environment must set XDG_DATA_HOME, or the expected paths below cannot be built.
  ASSERT_FALSE(shared.isEmpty());
  EXPECT_EQ(SharedDataFolder(), shared);

  // The folder asked for with an empty name ends in a slash, while "Data" does not. Both must
  // exist on disk after the call.
  const QString dataFolder = ProgramDataFolder("");
  EXPECT_EQ(dataFolder, shared + "/" + name + "/");
  EXPECT_TRUE(QFileInfo(dataFolder).isDir());
  const QString pictures = ProgramDataFolder("Data");
  EXPECT_EQ(pictures, shared + "/" + name + "/Data");
  EXPECT_TRUE(QFileInfo(pictures).isDir());
  EXPECT_EQ(SettingsFilePath(), shared + "/" + name + "/" + name + ".ini");
}

}  // namespace

}  // namespace pinxel
