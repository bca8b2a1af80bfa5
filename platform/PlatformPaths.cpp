#include "PlatformPaths.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <filesystem>
#include <unistd.h>

namespace vantor::platform {

namespace {
std::string WithSlash(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

// An XDG variable counts only when it holds an absolute path.
std::string AbsEnv(const char* Name) {
  const char* v = std::getenv(Name);
  if (!v || v[0] != '/') return {};
  return WithSlash(v);
}
}  // namespace

std::string HomeFolder() {
  const char* h = std::getenv("HOME");
  if (h && h[0]) return WithSlash(h);
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return WithSlash(pw->pw_dir);
  return "/";
}

std::string XdgConfigHome() {
  std::string s = AbsEnv("XDG_CONFIG_HOME");
  return s.empty() ? HomeFolder() + ".config/" : s;
}

std::string XdgDataHome() {
  std::string s = AbsEnv("XDG_DATA_HOME");
  return s.empty() ? HomeFolder() + ".local/share/" : s;
}

std::string XdgDataDirFirst() {
  const char* v = std::getenv("XDG_DATA_DIRS");
  if (v && v[0] == '/') {
    std::string all(v);
    return WithSlash(all.substr(0, all.find(':')));
  }
  return "/usr/local/share/";
}

std::string UserDesktopFolder() {
  // The same file xdg-user-dir reads: lines like XDG_DESKTOP_DIR="$HOME/Desktop".
  std::ifstream in(XdgConfigHome() + "user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DESKTOP_DIR=\"";
    if (line.rfind(key, 0) != 0) continue;
    const size_t end = line.rfind('"');
    if (end <= key.size()) break;
    std::string v = line.substr(key.size(), end - key.size());
    if (v.rfind("$HOME/", 0) == 0) v = HomeFolder() + v.substr(6);
    else if (v == "$HOME") v = HomeFolder();
    if (!v.empty() && v[0] == '/') return WithSlash(v);
    break;
  }
  return HomeFolder() + "Desktop/";
}

std::string UserAppsFolder() { return XdgDataHome() + "applications/"; }
std::string AutostartFolder() { return XdgConfigHome() + "autostart/"; }

std::string ExecutablePath() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string ExecutableFolder() {
  const std::string p = ExecutablePath();
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

std::string NameOf(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

std::string NameNoExt(const std::string& Path) {
  std::string n = NameOf(Path);
  const size_t dot = n.rfind('.');
  if (dot != std::string::npos && dot > 0) n.resize(dot);
  return n;
}

std::string SafeFileName(const std::string& Text) {
  std::string out = Text;
  for (char& c : out)
    if (c == '/' || static_cast<unsigned char>(c) < 32) c = '_';
  if (out.empty() || out == "." || out == "..") out = "_" + out;
  return out;
}

bool MakeFolders(const std::string& Folder) {
  std::error_code ec;
  std::filesystem::create_directories(Folder, ec);
  return IsDir(Folder);
}

bool IsDir(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace vantor::platform
