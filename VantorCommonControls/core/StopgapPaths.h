#pragma once
// Stop-gap for the application name and the folders the settings file and the single-instance
// marker live in, until the shared path routines land; then these go.
#include <string>

namespace vantor::stopgap {

// The program-wide application name; each program sets it before the settings are used.
extern std::string AppName;

// $XDG_DATA_HOME (default ~/.local/share) + "/" + AppName + "/".
std::string AppDataFolder();
// "system/" beside the executable, else "../share/<program>/system/" of an installed tree.
std::string AppSysFolder();
// 0 when the folder existed, 1 when it was created, -1 when it could not be made.
int ForceFolder(const std::string& Path);

}  // namespace vantor::stopgap
