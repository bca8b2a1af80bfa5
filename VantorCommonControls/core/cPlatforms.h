#pragma once
// The user's standard folders and the few platform tests the programs ask for. On Linux the
// standard folders are the XDG ones; every folder path handed out ends with '/'.
#include <cstdint>
#include <string>

enum TSpecialFolder : uint8_t {
  sfAppData,    // $XDG_DATA_HOME, default ~/.local/share
  sfPersonal,   // xdg-user-dir DOCUMENTS
  sfDesktop,    // xdg-user-dir DESKTOP
  sfStartMenu,  // ~/.local/share/applications (where .desktop entries go)
};

// The folder, with trailing '/'; created (with parents) when Create and missing.
std::string GetSpecialFolder(TSpecialFolder Folder, bool Create);
std::string GetMyDocuments();
std::string GetDesktopFolder();
std::string GetStartMenuFolder();

// Callers use these to switch off work-arounds for old Windows versions; Linux needs none.
bool IsNT();
bool IsVistaOrLater();

namespace vantor {
// $HOME, else the password database entry; no trailing '/'.
std::string HomeFolder();
// $XDG_DATA_HOME when absolute, else ~/.local/share; no trailing '/'.
std::string XdgDataHome();
// $XDG_CONFIG_HOME when absolute, else ~/.config; no trailing '/'.
std::string XdgConfigHome();
// What `xdg-user-dir Name` prints (Name as "DOCUMENTS", "DESKTOP", ...); no trailing '/'.
std::string XdgUserDir(const std::string& Name);
}  // namespace vantor
