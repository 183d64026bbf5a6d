#pragma once
#include "files/JoinPath.h"

#include <QString>

namespace pinxel {

// The running program's file name without its folder and extension ("pinxel").
QString ProgramName();

// The folder of the program file, with a trailing '/'; Media/ lies there.
QString ProgramFolder();

// The shared application-data folder ($XDG_DATA_HOME, by default ~/.local/share); "" if unknown.
QString SharedDataFolder();

// A folder below the program's data folder (shared data folder + program name), created when
// missing (the outcome is not examined). An empty subfolder gives the data folder with a '/'.
QString ProgramDataFolder(const QString& subfolder);

// The settings file: the program data folder + program name + ".ini". Creates that folder.
QString SettingsFilePath();

}  // namespace pinxel
