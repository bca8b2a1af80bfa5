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
}  // namespace

bool WriteFileAtomic(const std::string& Path, const std::string& Bytes, std::string* Error, bool Sync) {
  std::random_device rd;
  // The temporary name must fit the 255-byte name limit even when Path's own name is that long,
  // so a long name gets a short temporary one in the same folder.
  const size_t slash = Path.rfind('/');
  const size_t nameLen = slash == std::string::npos ? Path.size() : Path.size() - slash - 1;
  const std::string suffix = ".tmp" + std::to_string(rd() % 1000000);
  const std::string tmp = nameLen + suffix.size() <= 255
                              ? Path + suffix
                              : Path.substr(0, slash == std::string::npos ? 0 : slash + 1) + ".~" + suffix;
  // Keep the permissions of the file being replaced.
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(Path.c_str(), &st) == 0) mode = st.st_mode & 07777;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    SetError(Error, "Cannot create " + tmp);
    return false;
  }
  size_t done = 0;
  while (done < Bytes.size()) {
    ssize_t n = ::write(fd, Bytes.data() + done, Bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(Error, "Cannot write " + tmp);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (Sync && ::fsync(fd) != 0 && errno != EINVAL) {
    SetError(Error, "Cannot flush " + tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  ::close(fd);
  if (::rename(tmp.c_str(), Path.c_str()) != 0) {
    SetError(Error, "Cannot replace " + Path);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool SyncFile(const std::string& Path) {
  bool ok = false;
  int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
  }
  const size_t slash = Path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : Path.substr(0, slash));
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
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
