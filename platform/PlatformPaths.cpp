/*
 * Small pure string helpers over paths, plus two readers of process state: the environment for the
 * data folder and /proc for the executable.
 */
#include "PlatformPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vantor::platform {

std::string XdgDataDirFirst() {
  const char* v = std::getenv("XDG_DATA_DIRS");
  // Only an absolute first entry is used: "/usr/share:/opt/share" gives "/usr/share/"; an unset,
  // empty or relative value falls back to the default.
  std::string first = (v && v[0] == '/') ? std::string(v).substr(0, std::string(v).find(':')) : "/usr/local/share";
  if (first.back() != '/') first += '/';
  return first;
}

std::string ExecutablePath() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string NameOf(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

std::string SafeFileName(const std::string& Text) {
  std::string out = Text;
  for (char& c : out)
    if (c == '/' || static_cast<unsigned char>(c) < 32) c = '_';
  // Names meaning nothing, the folder itself or its parent get a leading '_': "" becomes "_", ".."
  // becomes "_..".
  if (out.empty() || out == "." || out == "..") out = "_" + out;
  return out;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace vantor::platform
