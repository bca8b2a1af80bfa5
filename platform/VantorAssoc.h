#pragma once
// File associations and install records. Each association is written twice: as the registry
// records the programs keep (extension key -> "<ext>_file" type key with its open command and
// icon), and as its Linux counterpart: a shared-MIME-info package that gives the extension a
// MIME type, listed in the program's .desktop entry (made the default handler with xdg-mime
// for the current user). All-users associations go to the first $XDG_DATA_DIRS folder and need
// administrator rights; per-user ones go to $XDG_DATA_HOME.
#include <string>

namespace vantor {

// Registers Ext (with its dot) for the running program. An Ext holding '*' is an assertion
// failure ("Invalid file extension in AssociateWith!"). True when everything was written;
// on failure with ShowErrors the warning "Cannot associate application with " + Ext.
bool AssociateWith(const std::string& Ext, const std::string& Description, bool AllUsers, bool ShowErrors,
                   bool Notify);
// Rebuilds the MIME and .desktop caches (update-mime-database, update-desktop-database) of the
// user's data folder, and of the all-users one with administrator rights.
void NotifyAssociationChanged();
// Deletes a class key (an extension or a type key) with its subkeys; for an extension the
// MIME package and the .desktop entry's claim go too. True when the key was deleted.
bool RemoveClassKey(const std::string& Key, bool AllUsers);
bool UnassociateWith(const std::string& Key, bool AllUsers);
// The all-users ".scf" class back to the system's "SHCmdFile"; our *.scf MIME type dropped.
bool RestoreScfAssociation();

// The MIME type an extension gets ("application/x-vantor-ab1") and the name of the running
// program's .desktop entry ("vantor-<program>.desktop").
std::string AssocMimeType(const std::string& Ext);
std::string AssocDesktopFileName();

// Install records under the current user's registry root.
bool AddToUninstallList(const std::string& UninstallerPath, const std::string& DisplayName);
// "uninstall" in the program's system/ folder, listed under AppName.
bool RegisterUninstaller(const std::string& AppName);
// "Software\VantorDesign\" + AppName: "App data path" = $XDG_DATA_HOME/AppName/.
bool WriteAppDataPathKey(const std::string& AppName);
// The same key: "Install path" = the program's folder.
bool WriteInstallPathKey(const std::string& AppName);

}  // namespace vantor
