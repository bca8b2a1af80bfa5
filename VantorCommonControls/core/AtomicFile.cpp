#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

namespace {
void SetError(std::string* Error, const std::string& what) {
  if (Error) *Error = what + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : Path.substr(0, slash));
}

void SyncFolder(const std::string& Path) {
  int dfd = ::open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// The kernel follows a link in a sticky folder that everyone may write to only when the link
// belongs to the follower or to the folder's owner (fs.protected_symlinks): anyone may plant a
// link there. Resolving links ourselves bypasses that guard, so the same rule is kept here.
bool MayFollowLink(const std::string& Link, const struct stat& LinkSt) {
  struct stat folder {};
  if (::stat(FolderOf(Link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || LinkSt.st_uid == ::geteuid() || LinkSt.st_uid == folder.st_uid;
}

// The file a save of Path lands on: Path itself, or the final target of a chain of symbolic
// links (relative targets taken from the link's folder), so the links stay links. False with
// the reason on a cycle or a link that must not be followed.
bool FinalTarget(const std::string& Path, std::string& Target, std::string* Error) {
  Target = Path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(Target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (!MayFollowLink(Target, st)) {
      SetError(Error, "Refused to follow the link " + Target +
                          ": it lies in a folder shared by all users and belongs to another user");
      return false;
    }
    std::string link(4096, '\0');
    const ssize_t n = ::readlink(Target.c_str(), link.data(), link.size());
    if (n < 0) {
      SetError(Error, "Cannot follow the link " + Path);
      return false;
    }
    link.resize(static_cast<size_t>(n));
    if (link.empty()) return true;
    if (link[0] != '/') {
      const size_t slash = Target.rfind('/');
      link = (slash == std::string::npos ? std::string() : Target.substr(0, slash + 1)) + link;
    }
    Target = link;
  }
  errno = ELOOP;
  SetError(Error, "Cannot follow the link " + Path);
  return false;
}

// Without the owner's write bit a file is read-only for everyone, root included, as a read-only
// attribute is.
bool ReadOnlyMode(const struct stat& St) { return S_ISREG(St.st_mode) && (St.st_mode & S_IWUSR) == 0; }
}  // namespace

bool IsReadOnlyFile(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.c_str(), &st) == 0 && ReadOnlyMode(st);
}

bool WriteFileAtomic(const std::string& Path, const std::string& Bytes, std::string* Error, bool Sync) {
  std::string target;
  if (!FinalTarget(Path, target, Error)) return false;
  // A file the user may not write is not replaced behind their back, although its folder
  // would allow the rename.
  struct stat st {};
  const bool existed = ::stat(target.c_str(), &st) == 0;
  if (existed) {
    const bool denied = ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0;
    if (denied || ReadOnlyMode(st)) {
      if (!denied) errno = EACCES;
      SetError(Error, "Cannot replace " + Path);
      return false;
    }
  }
  std::random_device rd;
  // The temporary name must fit the 255-byte name limit even when the target's own name is that
  // long, so a long name gets a short temporary one in the same folder.
  const size_t slash = target.rfind('/');
  const size_t nameLen = slash == std::string::npos ? target.size() : target.size() - slash - 1;
  const std::string suffix = ".tmp" + std::to_string(rd() % 1000000);
  const std::string tmp = nameLen + suffix.size() <= 255
                              ? target + suffix
                              : target.substr(0, slash == std::string::npos ? 0 : slash + 1) + ".~" + suffix;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(Error, "Cannot create " + tmp);
    return false;
  }
  auto fail = [&](const std::string& what) {
    SetError(Error, what);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  };
  if (existed) {
    // The replaced file's owner and group where this process may set them (root: both; a user:
    // a group of theirs), then its mode, which a change of owner would have cleared bits of.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    if (::fchmod(fd, st.st_mode & 07777) != 0) return fail("Cannot set the mode of " + tmp);
  }
  size_t done = 0;
  while (done < Bytes.size()) {
    ssize_t n = ::write(fd, Bytes.data() + done, Bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("Cannot write " + tmp);
    }
    done += static_cast<size_t>(n);
  }
  if (Sync && ::fsync(fd) != 0 && errno != EINVAL) return fail("Cannot flush " + tmp);
  if (::close(fd) != 0) {
    SetError(Error, "Cannot write " + tmp);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    SetError(Error, "Cannot replace " + Path);
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename itself reaches the disk only with the folder.
  if (Sync) SyncFolder(target);
  return true;
}

bool SyncFile(const std::string& Path) {
  bool ok = false;
  int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
  }
  std::string target;
  SyncFolder(FinalTarget(Path, target, nullptr) ? target : Path);
  return ok;
}

bool ReadFileBytes(const std::string& Path, std::string& Bytes, std::string* Error) {
  Bytes.clear();
  FILE* f = std::fopen(Path.c_str(), "rb");
  if (!f) {
    SetError(Error, "Cannot open " + Path);
    return false;
  }
  // One block of the file's size where it has one: growing the string chunk by chunk costs more
  // than the read itself on files of a few hundred kilobytes.
  struct stat st {};
  if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    Bytes.resize(static_cast<size_t>(st.st_size));
    Bytes.resize(std::fread(Bytes.data(), 1, Bytes.size(), f));
  }
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) Bytes.append(buf, n);
  const bool ok = !std::ferror(f);
  if (!ok) SetError(Error, "Cannot read " + Path);
  std::fclose(f);
  return ok;
}

}  // namespace vantor
