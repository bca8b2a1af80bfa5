/*
 * Provides file-system helpers for the browser: free names for new entries, a filter for names the
 * shell must not touch, move/copy/delete/rename without overwriting, and parsing of the mount
 * table into user-visible mount points. Paths lose trailing slashes before file operations and
 * gain one for mount comparisons, so that prefix matching works on whole folder names.
 */
#include "TraceShell.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "cIO.h"

namespace fs = std::filesystem;

namespace traceview {

namespace {

bool EntryExists(const std::string& Path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts as existing. The
  // error_code form never throws and gives false for a missing path.
  return fs::exists(fs::symlink_status(fs::path(Path), ec));
}

std::string NoTrail(std::string Path) {
  while (Path.size() > 1 && Path.back() == '/') Path.pop_back();
  return Path;
}

std::string TargetFor(const std::string& From, const std::string& To) {
  // Into a folder, the entry keeps its own name. For example, From "/d/s.ab1/" and To "/x" give
  // "/x/s.ab1".
  if (IsFolder(To)) return TrailDelimiter(To) + fs::path(NoTrail(From)).filename().string();
  return NoTrail(To);
}

// "\040" and friends: the mount table escapes blanks, tabs, new lines and backslashes.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Needs a backslash followed by three octal digits. For example, "\040" gives 4*8+0 = 32, a
    // blank.
    if (s[i] == '\\' && i + 3 < s.size() &&
        std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i) + 1, s.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Kernel and runtime file systems: nothing a user keeps files on.
bool IsPseudoFs(std::string_view Type) {
  static constexpr std::array<std::string_view, 24> kPseudo = {
      "proc",     "sysfs",     "devtmpfs", "devpts",    "cgroup",     "cgroup2",  "securityfs", "pstore",
      "bpf",      "tracefs",   "debugfs",  "mqueue",    "hugetlbfs",  "configfs", "fusectl",    "autofs",
      "binfmt_misc", "nsfs",   "efivarfs", "rpc_pipefs", "selinuxfs", "ramfs",    "squashfs",   "fuse.portal"};
  return std::find(kPseudo.begin(), kPseudo.end(), Type) != kPseudo.end();
}

bool UnderSystemTree(const std::string& Mount) {
  for (const char* p : {"/proc/", "/sys/", "/dev/", "/run/", "/snap/", "/boot/efi/"})
    if (Mount.rfind(p, 0) == 0) return Mount.rfind("/run/media/", 0) != 0;
  return false;
}

}  // namespace

std::string NextFreeName(const std::string& Folder, const std::string& Name) {
  const std::string base = TrailDelimiter(Folder);
  std::string candidate = base + Name;
  // For example, with "New" and "New 1" taken, "New 2" is the result.
  for (int n = 1; EntryExists(candidate); ++n) candidate = base + Name + " " + std::to_string(n);
  return candidate;
}

bool IsShellOperable(const std::string& Name) {
  return !Name.empty() && Name != "Control Panel" && Name != "Recycle Bin" &&
         Name.find("nethood") == std::string::npos;
}

bool ShellFileOperation(const std::string& From, const std::string& To, int Kind, int Flags) {
  if (!IsShellOperable(From)) return false;
  // Delete runs before the existence and target checks, and the flag bits map to trash, confirm
  // and silent.
  if (Kind == skDelete)
    return ShellDelete(NoTrail(From), (Flags & sfAllowUndo) != 0, (Flags & sfNoConfirmation) == 0,
                       (Flags & sfSilent) != 0);
  if (To.empty() || !EntryExists(From)) return false;
  const std::string target = Kind == skRename ? NoTrail(To) : TargetFor(From, To);
  // An existing target is never replaced, so the whole operation is refused.
  if (EntryExists(target)) return false;
  std::error_code ec;
  switch (Kind) {
    case skMove:
      return FileMove(NoTrail(From), target);
    case skCopy:
      // Folder copies report success through a zero result.
      if (IsFolder(From)) return CopyFolder(From, target, false) == 0;
      return FileCopy(From, target, false);
    case skRename:
      fs::rename(fs::path(NoTrail(From)), fs::path(target), ec);
      return !ec;
    default:
      return false;
  }
}

std::vector<std::string> MountPoints(const std::string& MountTable) {
  std::vector<std::string> out;
  std::istringstream in(MountTable);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string device, mount, type;
    // Lines with fewer than three fields are skipped.
    if (!(fields >> device >> mount >> type)) continue;
    // Octal escapes are undone first, and then a trailing '/' is added so the result can be
    // compared with paths.
    mount = TrailDelimiter(Unescape(mount));
    if (mount.empty() || mount[0] != '/' || IsPseudoFs(type) || UnderSystemTree(mount)) continue;
    if (std::find(out.begin(), out.end(), mount) == out.end()) out.push_back(mount);
  }
  // "/" is always present, so an empty table yields just {"/"}.
  if (std::find(out.begin(), out.end(), "/") == out.end()) out.push_back("/");
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    // "/" sorts before everything else, and all other mount points sort by plain string order.
    if (a == "/" || b == "/") return a == "/" && b != "/";
    return a < b;
  });
  return out;
}

std::vector<std::string> SystemMountPoints() {
  // Files under /proc report no size: read them as a stream.
  std::ifstream in("/proc/self/mounts");
  std::ostringstream table;
  table << in.rdbuf();
  return MountPoints(table.str());
}

std::string MountPointOf(const std::string& Path, const std::vector<std::string>& Mounts) {
  // The trailing '/' stops "/media/usb2/" from matching the mount "/media/usb/". An empty string
  // means no mount is a prefix.
  const std::string p = TrailDelimiter(Path);
  std::string best;
  for (const std::string& m : Mounts)
    if (p.rfind(m, 0) == 0 && m.size() > best.size()) best = m;
  return best;
}

}  // namespace traceview
