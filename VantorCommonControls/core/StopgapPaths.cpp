/*
 * Builds the per-user data folder and the program's system folder, each ending in '/', and creates
 * folders on demand; AppName must be set before AppDataFolder is called.
 */
#include "StopgapPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "VantorAssert.h"

namespace fs = std::filesystem;

namespace vantor::stopgap {

std::string AppName;

std::string AppDataFolder() {
  VASSERT_MSG(AppName.find_first_of("/\\:*?\"<>|") == std::string::npos && AppName != "." && AppName != "..",
              "Invalid chars in AppName: " + AppName);
  std::string base;
  // Only an absolute XDG_DATA_HOME is used; an empty or relative one falls back to HOME.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') {
    base = x;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.local/share";
  }
  if (base.empty() || base.back() != '/') base += '/';
  return base + AppName + "/";
}

std::string AppSysFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without /proc/self/exe, the relative path "system/" is returned.
  if (ec) return "system/";
  const fs::path dir = exe.parent_path();
  const fs::path beside = dir / "system";
  if (fs::is_directory(beside, ec)) return beside.string() + "/";
  const fs::path installed = dir.parent_path() / "share" / exe.filename() / "system";
  if (fs::is_directory(installed, ec)) return installed.string() + "/";
  return beside.string() + "/";
}

int ForceFolder(const std::string& Path) {
  VASSERT(!Path.empty());
  std::error_code ec;
  if (fs::is_directory(Path, ec)) return 0;
  // A folder that someone else created in the meantime still counts as existing and gives 0.
  return fs::create_directories(Path, ec) && !ec ? 1 : (fs::is_directory(Path, ec) ? 0 : -1);
}

}  // namespace vantor::stopgap
