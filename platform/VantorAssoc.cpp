/*
 * Keeps two records of each file association in step: registry class keys naming an open command
 * and icon, and a shared-MIME-info package whose type is listed in the running program's .desktop
 * entry. AssociateWith writes the keys first and then ClaimMimeType; RemoveClassKey and
 * RestoreScfAssociation undo the MIME side through DropMimeType. One .desktop entry serves every
 * extension, so each claim or drop reads its MimeType list, edits it and rewrites the whole file.
 * NotifyAssociationChanged then rebuilds the caches of the user's folder, and of the all-users
 * folder with administrator rights.
 */
#include "VantorAssoc.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "AtomicFile.h"
#include "PlatformPaths.h"
#include "VantorAdmin.h"
#include "VantorAssert.h"
#include "VantorRegistry.h"
#include "VantorShell.h"
#include "VantorSpawn.h"
#include "VantorTPU.h"
#include "cIO.h"
#include "cPlatforms.h"

namespace vantor {

namespace {

std::string UserDataFolder() { return TrailDelimiter(XdgDataHome()); }
std::string DataFolder(bool AllUsers) { return AllUsers ? platform::XdgDataDirFirst() : UserDataFolder(); }

// Extension -> the part after "x-vantor-": lower case letters and digits, anything else as
// '-' plus its hex code, so the name is a valid MIME subtype and file name.
std::string ExtSubtype(const std::string& Ext) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  // The leading dot is skipped and letters are lower-cased: ".Tar.gz" gives "tar-2egz", the inner
  // '.' becoming "-2e".
  for (size_t i = (Ext.empty() || Ext[0] != '.') ? 0 : 1; i < Ext.size(); ++i) {
    const auto c = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(Ext[i])));
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      out += static_cast<char>(c);
    } else {
      out += '-';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string MimePackageFile(const std::string& Ext, bool AllUsers) {
  return DataFolder(AllUsers) + "mime/packages/vantor-" + ExtSubtype(Ext) + ".xml";
}

std::string DesktopEntryFile(bool AllUsers) {
  return DataFolder(AllUsers) + "applications/" + AssocDesktopFileName();
}

bool WriteMimePackage(const std::string& Ext, const std::string& Description, bool AllUsers) {
  const std::string file = MimePackageFile(Ext, AllUsers);
  if (!CreateFolder(ExtractFolder(file))) return false;
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"" + AssocMimeType(Ext) + "\">\n";
  // An empty description leaves the comment element out; the extension itself always goes into the
  // glob pattern.
  if (!Description.empty()) xml += "    <comment>" + EscapeXml(Description) + "</comment>\n";
  xml += "    <glob pattern=\"*" + EscapeXml(Ext) + "\"/>\n  </mime-type>\n</mime-info>\n";
  return WriteFileAtomic(file, xml);
}

std::vector<std::string> ReadMimeTypes(const std::string& EntryFile) {
  std::vector<std::string> types;
  std::ifstream in(EntryFile);
  std::string line;
  while (std::getline(in, line)) {
    // rfind from position 0 can only match at the start, so this is a prefix test; every MimeType=
    // line is read, empty items between ';' are dropped, and a missing file gives an empty list.
    if (line.rfind("MimeType=", 0) != 0) continue;
    std::stringstream ss(line.substr(9));
    std::string t;
    while (std::getline(ss, t, ';'))
      if (!t.empty()) types.push_back(t);
  }
  return types;
}

// The program's .desktop entry with exactly these MIME types; removed when none is left.
bool WriteDesktopEntry(bool AllUsers, const std::vector<std::string>& Types) {
  const std::string file = DesktopEntryFile(AllUsers);
  if (Types.empty()) {
    // The removal's result is ignored, so an entry that is already gone still counts as success.
    std::remove(file.c_str());
    return true;
  }
  if (!CreateFolder(ExtractFolder(file))) return false;
  const std::string exe = platform::ExecutablePath();
  // NoDisplay keeps the entry out of menus, and %f lets a launcher pass one file path.
  std::string text = "[Desktop Entry]\nType=Application\nName=" + DesktopString(platform::NameOf(exe)) +
                     "\nExec=" + DesktopExecArg(exe) + " %f\nNoDisplay=true\nTerminal=false\n" +
                     DesktopIconLine(exe) + "MimeType=";
  for (const std::string& t : Types) text += t + ";";
  text += "\n";
  return WriteFileAtomic(file, text);
}

bool ClaimMimeType(const std::string& Ext, const std::string& Description, bool AllUsers) {
  if (!WriteMimePackage(Ext, Description, AllUsers)) return false;
  // The types already listed are kept and the new one is added once, so claiming the same
  // extension twice leaves a single listing.
  std::vector<std::string> types = ReadMimeTypes(DesktopEntryFile(AllUsers));
  const std::string mime = AssocMimeType(Ext);
  bool listed = false;
  for (const std::string& t : types) listed = listed || t == mime;
  if (!listed) types.push_back(mime);
  // A failure here fails the claim, though the MIME package was already written.
  if (!WriteDesktopEntry(AllUsers, types)) return false;
  // Default handler for the user; for all users the entry is the type's only handler.
  if (!AllUsers && !FindProgram("xdg-mime").empty())
    RunProgram({"xdg-mime", "default", AssocDesktopFileName(), mime});
  // xdg-mime is optional, and whether it succeeded does not change the result.
  return true;
}

void DropMimeType(const std::string& Ext, bool AllUsers) {
  // The package is removed whether or not the entry lists the type.
  std::remove(MimePackageFile(Ext, AllUsers).c_str());
  const std::string file = DesktopEntryFile(AllUsers);
  if (!FileExists(file)) return;
  std::vector<std::string> types = ReadMimeTypes(file);
  const std::string mime = AssocMimeType(Ext);
  std::vector<std::string> kept;
  for (const std::string& t : types)
    if (t != mime) kept.push_back(t);
  // The entry is rewritten only when the type was listed; dropping the last type deletes the file
  // through WriteDesktopEntry.
  if (kept.size() != types.size()) WriteDesktopEntry(AllUsers, kept);
}

// The leading backslash does no harm: key paths are normalised, which drops empty segments.
const char* const kUserClasses = "\\Software\\Classes\\";
const char* const kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char* const kVendorKey = "Software\\VantorDesign\\";

}  // namespace

std::string AssocMimeType(const std::string& Ext) { return "application/x-vantor-" + ExtSubtype(Ext); }

std::string AssocDesktopFileName() {
  std::string name = platform::NameOf(platform::ExecutablePath());
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  return "vantor-" + (name.empty() ? std::string("program") : name) + ".desktop";
}

bool AssociateWith(const std::string& Ext, const std::string& Description, bool AllUsers, bool ShowErrors,
                   bool Notify) {
  VASSERT_MSG(Ext.find('*') == std::string::npos, "Invalid file extension in AssociateWith!");
  // Per-user class keys go under the current user's Software\Classes; all-users ones go directly
  // under the classes root, which needs administrator rights to write.
  const TRegRoot root = AllUsers ? rkClassesRoot : rkCurrentUser;
  const std::string prefix = AllUsers ? "" : kUserClasses;
  // The type key is the extension minus its first character plus "_file": ".ab1" gives "ab1_file",
  // an empty extension "_file".
  const std::string type = (Ext.empty() ? std::string() : Ext.substr(1)) + "_file";
  const std::string exe = platform::ExecutablePath();
  bool ok = false;
  // The steps run in order and stop at the first failure, leaving the keys already written; any
  // exception from them counts as a failure instead of leaving the call.
  try {
    // The program path is quoted too: unquoted, a path with blanks names another program.
    ok = RegWriteString(root, prefix + Ext, "", type, true) &&
         RegWriteString(root, prefix + type, "", Description, true) &&
         RegWriteString(root, prefix + type + "\\shell", "", "open", true) &&
         RegWriteString(root, prefix + type + "\\shell\\open\\command", "", "\"" + exe + "\" \"%L\"", true) &&
         RegWriteString(root, prefix + type + "\\DefaultIcon", "", exe + ",0", true) &&
         ClaimMimeType(Ext, Description, AllUsers);
  } catch (...) {
    ok = false;
  }
  if (!ok && ShowErrors) ShowUserMessage(TMsgKind::mkWarning, "Cannot associate application with " + Ext);
  // Caches are rebuilt only after full success and only when asked, so a run of calls can pass
  // false and notify once at the end.
  if (ok && Notify) NotifyAssociationChanged();
  return ok;
}

void NotifyAssociationChanged() {
  std::vector<std::string> folders{UserDataFolder()};
  // The all-users folder is added only with administrator rights.
  if (AppHasAdminRights()) folders.push_back(platform::XdgDataDirFirst());
  const bool haveMime = !FindProgram("update-mime-database").empty();
  const bool haveDesktop = !FindProgram("update-desktop-database").empty();
  for (const std::string& f : folders) {
    // Each tool runs only when installed and only for folders that exist, so a user with no
    // associations starts no processes.
    if (haveMime && FolderExists(f + "mime/packages")) RunProgram({"update-mime-database", f + "mime"}, 120000);
    if (haveDesktop && FolderExists(f + "applications"))
      RunProgram({"update-desktop-database", f + "applications"}, 120000);
  }
}

bool RemoveClassKey(const std::string& Key, bool AllUsers) {
  const bool deleted = AllUsers ? RegKeyDelete(rkClassesRoot, Key) : RegKeyDelete(rkCurrentUser, kUserClasses + Key);
  // MIME cleanup applies only to extension keys (leading '.') and, for all users, only with
  // administrator rights; it runs even when the key was missing, and the result reports the
  // registry deletion alone.
  if (!Key.empty() && Key[0] == '.' && (!AllUsers || AppHasAdminRights())) DropMimeType(Key, AllUsers);
  return deleted;
}

bool UnassociateWith(const std::string& Key, bool AllUsers) {
  const bool deleted = RemoveClassKey(Key, AllUsers);
  // The caches are rebuilt only when a key was actually deleted.
  if (deleted) NotifyAssociationChanged();
  return deleted;
}

bool RestoreScfAssociation() {
  const bool ok = RegWriteString(rkClassesRoot, ".scf", "", "SHCmdFile", true);
  // The .scf MIME claim is dropped only when the system class was written back; the caches are
  // rebuilt either way.
  if (ok) DropMimeType(".scf", true);
  NotifyAssociationChanged();
  return ok;
}

bool AddToUninstallList(const std::string& UninstallerPath, const std::string& DisplayName) {
  TRegistry reg(rkCurrentUser);
  // The key is named after DisplayName, always under the current user's root; the chain stops at
  // the first failing step.
  return reg.OpenKey(kUninstallKey + DisplayName, true) && reg.WriteString("DisplayName", DisplayName) &&
         reg.WriteString("UninstallString", UninstallerPath);
}

bool RegisterUninstaller(const std::string& AppName) {
  VASSERT_MSG(!AppName.empty(), "AppName is empty!");
  return AddToUninstallList(AppSysFolder() + "uninstall", AppName);
}

bool WriteAppDataPathKey(const std::string& AppName) {
  VASSERT_MSG(!AppName.empty(), "AppName is empty!");
  return RegWriteString(rkCurrentUser, kVendorKey + AppName, "App data path", AppDataFolder(AppName));
}

bool WriteInstallPathKey(const std::string& AppName) {
  VASSERT_MSG(!AppName.empty(), "AppName is empty!");
  return RegWriteString(rkCurrentUser, kVendorKey + AppName, "Install path", AppFolder());
}

}  // namespace vantor
