/*
 * Moves an item into a freedesktop-style trash. MoveToTrash makes the path absolute, then picks a
 * trash folder on the item's own device: the home trash, or a folder at the top of the item's
 * mount. It reserves a free name by creating the .trashinfo file exclusively, writes it, then
 * renames the item into files/. Every failure after the info file exists removes that file again.
 * The helpers above check folder ownership, find the mount top, format the date, shorten names and
 * write whole buffers.
 */
#include "Trash.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "cPlatforms.h"

namespace fs = std::filesystem;

namespace vantor {

namespace {

// Stores the reason only when the caller passed an Error pointer, and always yields false so
// failures can be returned in one line.
bool Fail(std::string* Error, const std::string& what) {
  if (Error) *Error = what;
  return false;
}

// Reads errno, so it has to run before any other call that may change it.
std::string SysReason() { return std::strerror(errno); }

// A trash folder we may use: a real folder (not a link) owned by us.
bool UsableOwnDir(const std::string& Dir) {
  struct stat st {};
  // lstat rather than stat, so a symbolic link to a folder is rejected instead of followed.
  return ::lstat(Dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

bool EnsureOwnDir(const std::string& Dir) {
  // An existing entry is accepted here and then checked by UsableOwnDir, so a link or another
  // user's folder still fails.
  if (::mkdir(Dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return UsableOwnDir(Dir);
}

// Top folder of the file system that holds Dir (an existing folder).
std::string MountTop(const std::string& Dir, dev_t Dev) {
  // Climbs while the parent is on the same device. For "/media/usb/docs" on a stick mounted at
  // /media/usb, it stops at "/media/usb" because /media lies on another device. The parent of "/"
  // is "/", which ends the loop.
  fs::path cur = fs::path(Dir);
  while (cur.has_parent_path() && cur.parent_path() != cur) {
    struct stat st {};
    const fs::path up = cur.parent_path();
    if (::stat(up.c_str(), &st) != 0 || st.st_dev != Dev) break;
    cur = up;
  }
  return cur.string();
}

std::string DeletionDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tmv{};
  ::localtime_r(&now, &tmv);
  char buf[32];
  // Local time without a zone, in the form YYYY-MM-DDThh:mm:ss.
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tmv);
  return buf;
}

// Cuts a name so name + ".NNN.trashinfo" stays within the 255-byte limit, at a UTF-8 boundary.
std::string FitName(std::string Name) {
  // 255 - 10 - 8 = 237 bytes, which leaves room for ".trashinfo" and a suffix of up to ".99999".
  // If byte 237 is a UTF-8 continuation byte (10xxxxxx), the cut moves back to the lead byte so no
  // character is split.
  const size_t limit = 255 - std::strlen(".trashinfo") - 8;
  if (Name.size() <= limit) return Name;
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(Name[cut]) & 0xC0) == 0x80) --cut;
  return Name.substr(0, cut);
}

bool WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    // write may store fewer bytes than asked. The loop resumes at the offset reached and retries
    // after EINTR.
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string HomeTrashFolder() { return XdgDataHome() + "/Trash/"; }

// Each byte is encoded separately with upper-case hex. "a b" becomes "a%20b", and "é" (bytes C3
// A9) becomes "%C3%A9".
std::string TrashPathEncode(const std::string& Path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : Path) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool MoveToTrash(const std::string& Path, std::string* Error) {
  if (Path.empty()) return Fail(Error, "No path given");
  std::error_code ec;
  fs::path item = fs::absolute(fs::path(Path), ec).lexically_normal();
  if (ec) return Fail(Error, ec.message());
  std::string itemStr = item.string();
  while (itemStr.size() > 1 && itemStr.back() == '/') itemStr.pop_back();
  item = itemStr;
  if (itemStr == "/" || !item.has_filename()) return Fail(Error, "Cannot move the root folder to the trash");

  struct stat st {};
  // lstat, so a link is trashed itself and not its target.
  if (::lstat(itemStr.c_str(), &st) != 0) return Fail(Error, SysReason());
  const std::string parent = item.parent_path().string();
  struct stat pst {};
  if (::stat(parent.c_str(), &pst) != 0) return Fail(Error, SysReason());

  // Pick the trash folder on the item's device and the Path= form it wants.
  std::string trash;
  std::string infoPath;
  const std::string home = HomeTrashFolder();
  fs::create_directories(XdgDataHome(), ec);
  struct stat hst {};
  // mkdir and lstat get the folder without its trailing slash.
  const bool homeOk = EnsureOwnDir(home.substr(0, home.size() - 1)) && ::stat(home.c_str(), &hst) == 0;
  // rename cannot cross devices, so the home trash is used only when it shares the item's device.
  // Only there is Path= absolute.
  if (homeOk && hst.st_dev == st.st_dev) {
    trash = home;
    infoPath = itemStr;
  } else {
    const std::string top = MountTop(parent, pst.st_dev);
    const std::string uid = std::to_string(::getuid());
    const std::string topSlash = top == "/" ? "/" : top + "/";
    // $topdir/.Trash must be a real folder with the sticky bit before its $uid folder is used.
    struct stat tst {};
    const std::string shared = topSlash + ".Trash";
    if (::lstat(shared.c_str(), &tst) == 0 && S_ISDIR(tst.st_mode) && (tst.st_mode & S_ISVTX) &&
        EnsureOwnDir(shared + "/" + uid))
      trash = shared + "/" + uid + "/";
    else if (EnsureOwnDir(topSlash + ".Trash-" + uid))
      trash = topSlash + ".Trash-" + uid + "/";
    else
      return Fail(Error, "No usable trash folder on the file system of " + itemStr);
    // Here Path= is relative to the mount top: "/media/usb/docs/a.txt" becomes "docs/a.txt".
    infoPath = itemStr.substr(topSlash.size());
  }
  if (!EnsureOwnDir(trash + "files") || !EnsureOwnDir(trash + "info"))
    return Fail(Error, "Cannot prepare the trash folder " + trash);

  // The info file is made first and exclusively: it reserves the name in files/.
  const std::string base = FitName(item.filename().string());
  const std::string content = "[Trash Info]\nPath=" + TrashPathEncode(infoPath) + "\nDeletionDate=" +
                              DeletionDateNow() + "\n";
  // Names tried are base, base.2, base.3 and so on. O_EXCL makes the info file the claim on a
  // name.
  for (int n = 1; n < 100000; ++n) {
    const std::string name = n == 1 ? base : base + "." + std::to_string(n);
    const std::string info = trash + "info/" + name + ".trashinfo";
    const std::string dest = trash + "files/" + name;
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return Fail(Error, "Cannot write " + info + ": " + SysReason());
    }
    struct stat dst {};
    // An entry in files/ with this name but no info file is left alone. The info file just made is
    // dropped, and the loop tries the next name.
    if (::lstat(dest.c_str(), &dst) == 0) {  // a leftover without info file: keep it, try the next name
      ::close(fd);
      ::unlink(info.c_str());
      continue;
    }
    const bool written = WriteAll(fd, content);
    // close is checked as well, because a write error may surface only there.
    if (::close(fd) != 0 || !written) {
      const std::string why = SysReason();
      ::unlink(info.c_str());
      return Fail(Error, "Cannot write " + info + ": " + why);
    }
    // The item moves only after a complete info file exists. If the rename fails, that info file
    // is removed again.
    if (::rename(itemStr.c_str(), dest.c_str()) != 0) {
      const std::string why = SysReason();
      ::unlink(info.c_str());
      return Fail(Error, "Cannot move " + itemStr + " to the trash: " + why);
    }
    return true;
  }
  return Fail(Error, "No free name in the trash for " + itemStr);
}

}  // namespace vantor
