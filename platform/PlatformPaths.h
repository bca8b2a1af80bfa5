#pragma once
// Linux folders behind the shell and registry stand-ins: the XDG base folders, the user's
// desktop and menu folders, the running executable. Folder paths end with '/'.
#include <string>

namespace vantor::platform {

std::string HomeFolder();
std::string XdgConfigHome();   // $XDG_CONFIG_HOME, else ~/.config/
std::string XdgDataHome();     // $XDG_DATA_HOME, else ~/.local/share/
std::string XdgDataDirFirst(); // first folder of $XDG_DATA_DIRS, else /usr/local/share/
std::string UserDesktopFolder();   // XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop/
std::string UserAppsFolder();      // the Start menu: $XDG_DATA_HOME/applications/
std::string AutostartFolder();     // $XDG_CONFIG_HOME/autostart/

std::string ExecutablePath();      // the running program ("" when unknown)
std::string ExecutableFolder();    // its folder with '/'

// File name without folder and without its last extension.
std::string NameNoExt(const std::string& Path);
// File name without folder.
std::string NameOf(const std::string& Path);
// A file-name-safe form of a text: '/' and control characters become '_'.
std::string SafeFileName(const std::string& Text);
// Creates a folder with its parents; true when it exists afterwards.
bool MakeFolders(const std::string& Folder);
bool IsDir(const std::string& Path);
bool IsRegularFile(const std::string& Path);

std::string LowerAscii(std::string s);

}  // namespace vantor::platform
