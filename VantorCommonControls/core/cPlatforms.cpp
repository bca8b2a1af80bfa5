/*
 * Works out the user's folders on Linux: HomeFolder from $HOME or the password database, the XDG
 * data and config roots from their variables, and named user folders from user-dirs.dirs under the
 * config root. GetSpecialFolder maps the enum onto these and adds the trailing delimiter.
 */
#include "cPlatforms.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "cIO.h"

namespace vantor {

namespace {
std::string EnvAbsolute(const char* Name) {
  const char* v = std::getenv(Name);
  // Only an absolute value counts; an unset, empty or relative variable gives an empty string, so
  // the caller uses its default.
  if (v && v[0] == '/') return v;
  return {};
}

std::string StripTrailingSlashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}
}  // namespace

std::string HomeFolder() {
  if (const char* h = std::getenv("HOME"); h && *h) return StripTrailingSlashes(h);
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // getpwuid_r writes the entry's strings into buf; only a zero return with a non-null found is
  // used, otherwise the root folder is returned.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return StripTrailingSlashes(found->pw_dir);
  return "/";
}

std::string XdgDataHome() {
  const std::string v = EnvAbsolute("XDG_DATA_HOME");
  return v.empty() ? HomeFolder() + "/.local/share" : StripTrailingSlashes(v);
}

std::string XdgConfigHome() {
  const std::string v = EnvAbsolute("XDG_CONFIG_HOME");
  return v.empty() ? HomeFolder() + "/.config" : StripTrailingSlashes(v);
}

std::string XdgUserDir(const std::string& Name) {
  const std::string key = "XDG_" + Name + "_DIR";
  const std::string home = HomeFolder();
  std::string value;
  // user-dirs.dirs holds shell assignments: XDG_DOCUMENTS_DIR="$HOME/Documents".
  std::ifstream in(XdgConfigHome() + "/user-dirs.dirs");
  for (std::string line; std::getline(in, line);) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    // The key must start the line after any blanks and be followed directly by '='; a space before
    // '=' does not match.
    if (line.compare(start, key.size() + 1, key + "=") != 0) continue;
    std::string v = line.substr(start + key.size() + 1);
    while (!v.empty() && (v.back() == '\r' || v.back() == ' ' || v.back() == '\t')) v.pop_back();
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // With home "/home/u", "$HOME/Documents" becomes "/home/u/Documents"; other variables are kept
    // as written.
    if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
    value = v;  // the last assignment wins, as in the shell
  }
  // A missing file or one without the key falls back to the environment variable of the same name,
  // then to the home folder or its Desktop subfolder.
  if (value.empty())
    if (const char* e = std::getenv(key.c_str()); e && *e) value = e;
  if (value.empty()) value = Name == "DESKTOP" ? home + "/Desktop" : home;
  return StripTrailingSlashes(value);
}

}  // namespace vantor

std::string GetSpecialFolder(TSpecialFolder Folder, bool Create) {
  std::string path;
  switch (Folder) {
    case sfAppData: path = vantor::XdgDataHome(); break;
    case sfPersonal: path = vantor::XdgUserDir("DOCUMENTS"); break;
    case sfDesktop: path = vantor::XdgUserDir("DESKTOP"); break;
    case sfStartMenu: path = vantor::XdgDataHome() + "/applications"; break;
  }
  path = TrailDelimiter(path);
  if (Create) CreateFolder(path);
  return path;
}

std::string GetMyDocuments() { return GetSpecialFolder(sfPersonal, false); }
std::string GetDesktopFolder() { return GetSpecialFolder(sfDesktop, false); }
std::string GetStartMenuFolder() { return GetSpecialFolder(sfStartMenu, false); }

bool IsNT() { return true; }
bool IsVistaOrLater() { return true; }
