#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vantor {

namespace {
// Err 0: the text stands alone (a refusal is no failed call); errno is the caller's to set then.
// Otherwise errno says it too, as it would after a failed call.
void SetError(std::string* Error, const std::string& what, int Err) {
  if (Error) *Error = Err ? what + ": " + std::strerror(Err) : what;
  if (Err) errno = Err;
}
void SetError(std::string* Error, const std::string& what) { SetError(Error, what, errno); }

class Fd {
public:
  explicit Fd(int F = -1) : F_(F) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  void Reset(int F = -1) {
    if (F_ >= 0) ::close(F_);
    F_ = F;
  }
  int Get() const { return F_; }
  int Release() {
    const int F = F_;
    F_ = -1;
    return F;
  }

private:
  int F_;
};

// Anyone may plant an entry in a sticky folder that everyone may write to (/tmp, a lab's drop
// folder). The kernel follows a link there (fs.protected_symlinks), and opens a regular file there
// for creation (fs.protected_regular), only when it belongs to the process's user or to the
// folder's owner. Resolving links ourselves and replacing files by rename bypass those guards, so
// the same rule is kept here: for every link on the way, and for the entry a save replaces.
bool MayTrustEntry(int FolderFd, const struct stat& EntrySt) {
  struct stat folder {};
  if (::fstat(FolderFd, &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || EntrySt.st_uid == ::geteuid() || EntrySt.st_uid == folder.st_uid;
}

// Names of a path, the first at the back, so a link's target can be put in front of the rest.
void PushParts(const std::string& Path, std::vector<std::string>& Rest) {
  size_t end = Path.size();
  while (end > 0) {
    const size_t slash = Path.rfind('/', end - 1);
    const size_t begin = slash == std::string::npos ? 0 : slash + 1;
    const std::string part = Path.substr(begin, end - begin);
    if (!part.empty() && part != ".") Rest.push_back(part);
    if (slash == std::string::npos) break;
    end = slash;
  }
}

// A path that ends in a folder ("a/", "a/.", "a/..") names no file to write.
bool NamesAFolder(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  const std::string last = slash == std::string::npos ? Path : Path.substr(slash + 1);
  return last.empty() || last == "." || last == "..";
}

// Where a save of a path lands: a handle of the folder holding the final target and the target's
// name there. Links, on the way and at the end, are resolved here one by one, so that each one
// passes MayFollowLink and the folder written is the very folder checked; a final link stays a
// link and its target is written. FolderText is the folder as text, for messages.
struct SaveTarget {
  Fd Folder;  // O_PATH
  std::string Name;
  std::string FolderText;  // "" (working folder) or ending with '/'
  // What was at Name when the walk reached it (O_PATH, never a link), or -1 when the name was
  // free. Everything the save learns about the file it replaces comes from this handle: the name
  // may hold something else a moment later.
  Fd Entry;
  struct stat EntrySt {};
};

// A name with more names after it must be a folder or a link. Asking for a folder makes the
// lookup mount an automounted folder (a lab's NAS after its idle time), which a bare O_PATH open
// does not; a link is then opened as itself.
int OpenPart(int Folder, const std::string& Part, bool MustBeFolder) {
  if (MustBeFolder) {
    const int fd = ::openat(Folder, Part.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOTDIR) return fd;
  }
  return ::openat(Folder, Part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

bool FindSaveTarget(const std::string& Path, SaveTarget& T, std::string* Error) {
  if (Path.empty()) {
    SetError(Error, "Cannot create a file without a name", 0);
    errno = ENOENT;
    return false;
  }
  if (NamesAFolder(Path)) {
    SetError(Error, "Cannot replace " + Path, EISDIR);
    return false;
  }
  std::vector<std::string> rest;
  PushParts(Path, rest);
  T.Folder.Reset(::open(Path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  T.FolderText = Path[0] == '/' ? "/" : "";
  if (T.Folder.Get() < 0) {
    SetError(Error, "Cannot create " + Path);
    return false;
  }
  int links = 0;
  while (!rest.empty()) {
    const std::string part = rest.back();
    rest.pop_back();
    const bool last = rest.empty();
    if (part == "..") {
      const int up = ::openat(T.Folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (up < 0) {
        SetError(Error, "Cannot create " + Path);
        return false;
      }
      T.Folder.Reset(up);
      // Each name in the text was one step down from the folder before it, so ".." takes it
      // back off; only a leading ".." (or the root) stays.
      std::string& text = T.FolderText;
      if (text == "/") {
      } else if (text.empty() || text == "../" || text.ends_with("/../")) {
        text += "../";
      } else {
        const size_t slash = text.rfind('/', text.size() - 2);
        text.resize(slash == std::string::npos ? 0 : slash + 1);
      }
      continue;
    }
    // The entry itself, never what it points to: its kind, owner and link text all come from
    // this one handle.
    Fd entry(OpenPart(T.Folder.Get(), part, !last));
    struct stat st {};
    if (entry.Get() < 0) {
      if (last && errno == ENOENT) {  // a new file
        T.Name = part;
        return true;
      }
      SetError(Error, "Cannot create " + Path);
      return false;
    }
    if (::fstat(entry.Get(), &st) != 0) {
      SetError(Error, "Cannot create " + Path);
      return false;
    }
    if (S_ISLNK(st.st_mode)) {
      const std::string linkText = T.FolderText + part;
      if (!MayTrustEntry(T.Folder.Get(), st)) {
        SetError(Error,
                 "Refused to follow the link " + linkText +
                     ": it lies in a folder shared by all users and belongs to another user",
                 0);
        errno = EACCES;  // what the kernel answers there
        return false;
      }
      if (++links > 40) {
        SetError(Error, "Cannot follow the link " + Path, ELOOP);
        return false;
      }
      std::string target(4096, '\0');
      const ssize_t n = ::readlinkat(entry.Get(), "", target.data(), target.size());
      if (n <= 0 || static_cast<size_t>(n) >= target.size()) {
        const int err = n < 0 ? errno : (n == 0 ? ENOENT : ENAMETOOLONG);
        SetError(Error, "Cannot follow the link " + linkText, err);
        return false;
      }
      target.resize(static_cast<size_t>(n));
      // A relative target goes on from the link's own folder, an absolute one from the root.
      if (target[0] == '/') {
        T.Folder.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        T.FolderText = "/";
        if (T.Folder.Get() < 0) {
          SetError(Error, "Cannot follow the link " + linkText);
          return false;
        }
      }
      if (last && NamesAFolder(target)) {
        SetError(Error, "Cannot replace " + Path, EISDIR);
        return false;
      }
      PushParts(target, rest);
      continue;
    }
    if (last) {
      T.Name = part;
      T.EntrySt = st;
      T.Entry.Reset(entry.Release());
      return true;
    }
    if (!S_ISDIR(st.st_mode)) {
      SetError(Error, "Cannot create " + Path, ENOTDIR);
      return false;
    }
    T.Folder.Reset(entry.Release());
    T.FolderText += part + "/";
  }
  // Only names that vanish on the way ("a/b/.."): a folder.
  SetError(Error, "Cannot replace " + Path, EISDIR);
  return false;
}

// An O_PATH handle cannot be flushed: the folder is opened for reading for that.
void SyncFolder(int FolderFd) {
  const int dfd = ::openat(FolderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Whether this process may write the file behind an O_PATH handle, asked of that very file and
// not of whatever its name holds by now.
bool MayWrite(int EntryFd, int& Err) {
  if (::faccessat(EntryFd, "", W_OK, AT_EACCESS | AT_EMPTY_PATH) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    Err = errno;
    return false;
  }
  // Kernels without faccessat2: the handle's own entry in /proc names the same file.
  const std::string self = "/proc/self/fd/" + std::to_string(EntryFd);
  if (::faccessat(AT_FDCWD, self.c_str(), W_OK, AT_EACCESS) == 0) return true;
  Err = errno;
  return false;
}

std::function<void(const std::string&)>& AfterWalk() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
std::function<void(const std::string&)>& BeforeRename() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
std::function<unsigned()>& TempNumbers() {
  static std::function<unsigned()> numbers;
  return numbers;
}

// Without the owner's write bit a file is read-only for everyone, root included, as a read-only
// attribute is.
bool ReadOnlyMode(const struct stat& St) { return S_ISREG(St.st_mode) && (St.st_mode & S_IWUSR) == 0; }

// The answer for an entry that is no regular file, which these routines never open.
int NotRegularError(const struct stat& St) { return S_ISDIR(St.st_mode) ? EISDIR : EINVAL; }

// Opens for reading the regular file behind the O_PATH handle PathFd, through the handle's entry
// in /proc: that very file, not whatever its name holds by now. The open waits as any open does,
// so a file under a lease is read once its holder lets go (without waiting it is refused with
// EAGAIN). Without /proc only the name (Name in DirFd, opened with NameFlags) is left: that open
// does not wait, as a FIFO may stand there by then, and keeps only a regular file.
int ReopenRegular(int PathFd, int DirFd, const char* Name, int NameFlags) {
  const std::string self = "/proc/self/fd/" + std::to_string(PathFd);
  const int fd = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0 || errno != ENOENT) return fd;
  const int named = ::openat(DirFd, Name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | NameFlags);
  if (named < 0) return -1;
  struct stat now {};
  if (::fstat(named, &now) == 0 && S_ISREG(now.st_mode)) return named;
  const int err = now.st_mode ? NotRegularError(now) : errno;
  ::close(named);
  errno = err;
  return -1;
}

}  // namespace

bool IsReadOnlyFile(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.c_str(), &st) == 0 && ReadOnlyMode(st);
}

std::string TempNameBeside(const std::string& Path, const std::string& Kind) {
  constexpr size_t kNameMax = 255;  // bytes of one file name
  thread_local std::mt19937 gen{std::random_device{}()};
  const size_t slash = Path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
  const std::string name = Path.substr(folder.size());
  const unsigned number = TempNumbers() ? TempNumbers()() : static_cast<unsigned>(gen() % 1000000);
  const std::string tail = Kind + std::to_string(number);
  const std::string own = "." + name + "." + tail;
  return folder + (own.size() <= kNameMax ? own : ".~" + tail);
}

int CreateTempBeside(int DirFd, const std::string& Path, const std::string& Kind, mode_t Mode, std::string& Tmp) {
  // Another user may have planted the name first: that one is left alone and another tried.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string candidate = TempNameBeside(Path, Kind);
    const int fd = ::openat(DirFd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Mode);
    if (fd >= 0) {
      Tmp = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

bool WriteFileAtomic(const std::string& Path, const std::string& Bytes, std::string* Error, bool Sync) {
  SaveTarget target;
  if (!FindSaveTarget(Path, target, Error)) return false;
  const int dir = target.Folder.Get();
  const char* name = target.Name.c_str();
  const struct stat& st = target.EntrySt;
  const bool existed = target.Entry.Get() >= 0;
  // Only a regular file hands its owner and mode on; whatever else stood at the name is
  // replaced by an ordinary new file.
  const bool keepsMode = existed && S_ISREG(st.st_mode);
  if (existed) {
    if (S_ISDIR(st.st_mode)) {
      SetError(Error, "Cannot replace " + Path, EISDIR);
      return false;
    }
    // What another user put there first is theirs: root would otherwise hand them its data
    // (their owner and mode kept), and nobody else could rename over it anyway.
    if (!MayTrustEntry(dir, st)) {
      SetError(Error,
               "Refused to replace " + target.FolderText + target.Name +
                   ": it lies in a folder shared by all users and belongs to another user",
               0);
      errno = EACCES;
      return false;
    }
    // A file the user may not write is not replaced behind their back, although its folder
    // would allow the rename.
    int err = 0;
    if (!MayWrite(target.Entry.Get(), err) || ReadOnlyMode(st)) {
      SetError(Error, "Cannot replace " + Path, err ? err : EACCES);
      return false;
    }
  }
  // Nothing below needs the replaced file itself. A handle held on it through the rename makes an
  // NFS client first move it to a hidden name, and other computers see the name missing meanwhile.
  target.Entry.Reset();
  if (AfterWalk()) AfterWalk()(Path);
  // Owner-only until the owner, group and mode are set: anyone who opens the file meanwhile keeps
  // that handle and would read everything written later.
  const mode_t createMode = keepsMode ? (st.st_mode & 0600) : 0644;
  std::string tmpName;
  int fd = CreateTempBeside(dir, target.Name, "tmp", createMode, tmpName);
  if (fd < 0) {
    SetError(Error, "Cannot create a temporary file beside " + Path);
    return false;
  }
  const std::string tmp = target.FolderText + tmpName;
  auto fail = [&](const std::string& what) {
    SetError(Error, what);
    ::close(fd);
    ::unlinkat(dir, tmpName.c_str(), 0);
    return false;
  };
  if (keepsMode) {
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
    ::unlinkat(dir, tmpName.c_str(), 0);
    return false;
  }
  if (BeforeRename()) BeforeRename()(Path);
  if (::renameat(dir, tmpName.c_str(), dir, name) != 0) {
    SetError(Error, "Cannot replace " + Path);
    ::unlinkat(dir, tmpName.c_str(), 0);
    return false;
  }
  // The rename itself reaches the disk only with the folder.
  if (Sync) SyncFolder(dir);
  return true;
}

void OverrideAfterWalkForTesting(std::function<void(const std::string& Path)> Hook) { AfterWalk() = std::move(Hook); }
void OverrideBeforeRenameForTesting(std::function<void(const std::string& Path)> Hook) {
  BeforeRename() = std::move(Hook);
}
void OverrideTempNumbersForTesting(std::function<unsigned()> Numbers) { TempNumbers() = std::move(Numbers); }

bool SyncFile(const std::string& Path) {
  SaveTarget target;
  if (!FindSaveTarget(Path, target, nullptr)) return false;
  int err = 0;
  // Only a regular file is opened: a FIFO would wait for a writer for good. The file the walk
  // found is reopened through its handle (without /proc: by name, where a flush of another
  // regular file harms nothing).
  if (target.Entry.Get() < 0) {
    err = ENOENT;
  } else if (!S_ISREG(target.EntrySt.st_mode)) {
    err = NotRegularError(target.EntrySt);
  } else {
    const int fd = ReopenRegular(target.Entry.Get(), target.Folder.Get(), target.Name.c_str(), O_NOFOLLOW);
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) err = errno;
    if (fd >= 0) ::close(fd);
  }
  SyncFolder(target.Folder.Get());
  if (err) errno = err;
  return err == 0;
}

int OpenRegularFile(const std::string& Path, struct stat& St) {
  // O_PATH opens nothing for reading: no FIFO waits for a writer, no lease is broken yet.
  Fd entry(::open(Path.c_str(), O_PATH | O_CLOEXEC));
  if (entry.Get() < 0 || ::fstat(entry.Get(), &St) != 0) return -1;
  if (!S_ISREG(St.st_mode)) {
    errno = NotRegularError(St);
    return -1;
  }
  return ReopenRegular(entry.Get(), AT_FDCWD, Path.c_str(), 0);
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
