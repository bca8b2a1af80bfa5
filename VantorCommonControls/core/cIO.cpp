#include "cIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

#include "AtomicFile.h"
#include "Trash.h"
#include "VantorAssert.h"
#include "VantorLog.h"
#include "VantorTPU.h"
#include "Win1252.h"
#include "cPlatforms.h"

namespace fs = std::filesystem;

std::string AppName;

namespace {
const std::string CRLF = "\r\n";
const std::string Utf8Bom = "\xEF\xBB\xBF";
}  // namespace

// ---------------------------------------------------------------------------------------------
// Notifier
// ---------------------------------------------------------------------------------------------
namespace vantor {

namespace {
TUserNotifier& Notifier() {
  static TUserNotifier n;
  return n;
}
}  // namespace

void SetUserNotifier(TUserNotifier N) { Notifier() = std::move(N); }

TRamLog& NotifyLog() {
  static TRamLog log;
  return log;
}

void ShowUserMessage(TMsgKind Kind, const std::string& Text) {
  if (Notifier().Show) {
    Notifier().Show(Kind, Text);
    return;
  }
  switch (Kind) {
    case TMsgKind::mkInfo: NotifyLog().AddInfo(Text); break;
    case TMsgKind::mkWarning: NotifyLog().AddWarn(Text); break;
    case TMsgKind::mkError: NotifyLog().AddError(Text); break;
  }
}

bool ConfirmUser(const std::string& Question) {
  return Notifier().Confirm ? Notifier().Confirm(Question) : true;
}

}  // namespace vantor

using vantor::ShowUserMessage;
using vantor::TMsgKind;

namespace {

std::string SysReason() { return std::strerror(errno); }

std::string NameOf(const std::string& Path) {
  const size_t p = Path.rfind('/');
  return p == std::string::npos ? Path : Path.substr(p + 1);
}

std::string FolderOf(const std::string& Path) {
  const size_t p = Path.rfind('/');
  return p == std::string::npos ? std::string() : Path.substr(0, p + 1);
}

// Extension of a bare name with its dot; a leading dot (".bashrc") starts no extension.
std::string ExtOf(const std::string& Name) {
  const size_t p = Name.rfind('.');
  return (p == std::string::npos || p == 0) ? std::string() : Name.substr(p);
}

bool EntryExists(const std::string& Path) {
  struct stat st {};
  return ::lstat(Path.c_str(), &st) == 0;
}

// Counts UTF-8 characters (every byte that does not continue a sequence).
size_t CharCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The first Count characters of s.
std::string FirstChars(const std::string& s, size_t Count) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == Count) return s.substr(0, i);
      ++chars;
    }
  }
  return s;
}

void CheckAppName(const std::string& Name) {
  VASSERT_MSG(!Name.empty(), "AppName is empty!");
  const bool bad = Name == "." || Name == ".." || Name.find_first_of(std::string("/\\\0", 3)) != std::string::npos;
  VASSERT_MSG(!bad, "Invalid chars in AppName: " + Name);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Application and data folders
// ---------------------------------------------------------------------------------------------
std::string AppDataFolder() { return AppDataFolder(AppName); }

std::string AppDataFolder(const std::string& aAppName) {
  CheckAppName(aAppName);
  return TrailDelimiter(vantor::XdgDataHome()) + aAppName + "/";
}

std::string AppDataFolderForce() { return AppDataFolderForce(AppName); }

std::string AppDataFolderForce(const std::string& aAppName) {
  const std::string folder = AppDataFolder(aAppName);
  ForceFolder(folder);
  return folder;
}

namespace {
std::optional<std::string>& AppFolderOverride() {
  static std::optional<std::string> value;
  return value;
}
}  // namespace

void OverrideAppFolderForTesting(std::optional<std::string> Folder) {
  AppFolderOverride() = Folder ? std::optional<std::string>(TrailDelimiter(*Folder)) : std::nullopt;
}

std::string AppFolder() {
  if (AppFolderOverride()) return *AppFolderOverride();
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return TrailDelimiter(fs::current_path(ec).string());
  return TrailDelimiter(exe.parent_path().string());
}

std::string AppSysFolder() {
  const std::string beside = AppFolder() + "system/";
  if (FolderExists(beside)) return beside;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !AppFolderOverride()) {
    const std::string installed =
        (exe.parent_path().parent_path() / "share" / exe.filename() / "system").lexically_normal().string() + "/";
    if (FolderExists(installed)) return installed;
  }
  return beside;
}

// ---------------------------------------------------------------------------------------------
// Path texts
// ---------------------------------------------------------------------------------------------
std::string TrailDelimiter(const std::string& Path) {
  if (Path.empty() || Path.back() == '/') return Path;
  return Path + "/";
}

std::string ExtractFolder(const std::string& Path) {
  if (Path.empty()) throw EIOError("The path cannot be empty!");
  if (Path.find('\0') != std::string::npos) throw EIOError("Illegal characters in path.");  // the only one on Linux
  return FolderOf(Path);
}

std::string ExtractNameNoExt(const std::string& Path) {
  const std::string name = NameOf(Path);
  return name.substr(0, name.size() - ExtOf(name).size());
}

std::string PrefixFileName(const std::string& Path, const std::string& Prefix) {
  return FolderOf(Path) + Prefix + NameOf(Path);
}

std::string SuffixFileName(const std::string& Path, const std::string& Suffix) {
  const std::string name = NameOf(Path);
  const std::string ext = ExtOf(name);
  return FolderOf(Path) + name.substr(0, name.size() - ext.size()) + Suffix + ext;
}

std::string ShortenFileName(const std::string& Path, int MaxLength) {
  if (static_cast<long>(CharCount(Path)) <= MaxLength) return Path;
  const std::string folder = FolderOf(Path);
  const std::string name = NameOf(Path);
  const std::string ext = ExtOf(name);
  const long keep = static_cast<long>(MaxLength) - static_cast<long>(CharCount(folder)) - static_cast<long>(CharCount(ext));
  const std::string stem = name.substr(0, name.size() - ext.size());
  return folder + FirstChars(stem, keep > 0 ? static_cast<size_t>(keep) : 0) + ext;
}

std::string LastFolderName(const std::string& Path) {
  std::string folder = ExtractFolder(Path);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return NameOf(folder);
}

std::string CorrectFilename(const std::string& Text, char ReplaceWith) {
  static const std::string invalid = "\"*/:<>?\\|";
  std::string out = Text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || invalid.find(c) != std::string::npos) c = ReplaceWith;
  // Trim blanks and control characters at both ends (multi-byte characters are kept).
  const auto outer = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t b = 0, e = out.size();
  while (b < e && outer(out[b])) ++b;
  while (e > b && outer(out[e - 1])) --e;
  return out.substr(b, e - b);
}

std::string ForceDelimiters(const std::string& Text, char Delimiter, bool AtStart, bool AtEnd) {
  VASSERT_MSG(!Text.empty(), "ForceDelimiters - Text is empty!");
  std::string out = Text;
  if (AtStart && out.front() != Delimiter) out.insert(out.begin(), Delimiter);
  if (AtEnd && out.back() != Delimiter) out.push_back(Delimiter);
  return out;
}

bool IsFolder(const std::string& Path) { return !FileExists(Path) && FolderExists(Path); }

// ---------------------------------------------------------------------------------------------
// Folders
// ---------------------------------------------------------------------------------------------
bool FolderExists(const std::string& Path) {
  if (Path.empty() || Path.back() == ' ') return false;
  struct stat st {};
  return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderExistsMsg(const std::string& Path) {
  if (FolderExists(Path)) return true;
  if (Path.empty())
    ShowUserMessage(TMsgKind::mkInfo, "No folder specified!");
  else if (Path.front() == '/')  // a full path that is simply not there
    ShowUserMessage(TMsgKind::mkError, "Folder does not exist:" + CRLF + Path);
  else
    ShowUserMessage(TMsgKind::mkError, "A relative path was provided instead of a full path!" + CRLF + Path);
  return false;
}

bool CreateFolder(const std::string& Path) {
  std::error_code ec;
  if (!Path.empty()) fs::create_directories(fs::path(Path), ec);
  return FolderExists(Path);
}

int ForceFolder(const std::string& Path) {
  VASSERT_MSG(!Path.empty(), "ForceFolder - The path is empty!");
  if (FolderExists(Path)) return 0;
  return CreateFolder(Path) ? 1 : -1;
}

bool ForceFolderMsg(const std::string& Path) {
  if (ForceFolder(Path) >= 0) return true;
  ShowUserMessage(TMsgKind::mkError, "Cannot create folder: " + Path + CRLF +
                                         "Probably you are trying to write to a folder to which you don't have "
                                         "write permissions, or, the folder you want to create is invalid.");
  return false;
}

void EmptyFolder(const std::string& Path) {
  if (!FolderExists(Path)) return;
  // The folder itself stays (with its permissions, or as the link it may be); its entries go.
  // remove_all does not follow links, so nothing outside the folder is touched.
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(fs::path(Path), ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  for (const auto& p : entries) fs::remove_all(p, ec);
}

// ---------------------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------------------
bool FileExists(const std::string& FileName) {
  struct stat st {};
  return !FileName.empty() && ::stat(FileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FileExistsMsg(const std::string& FileName) {
  if (FileExists(FileName)) return true;
  if (FileName.empty())
    ShowUserMessage(TMsgKind::mkInfo, "No file specified!");
  else
    ShowUserMessage(TMsgKind::mkInfo, "File \"" + FileName + "\" does not exist");
  return false;
}

double GetFileDate(const std::string& FileName) {
  struct stat st {};
  if (::stat(FileName.c_str(), &st) != 0) return -1;
  std::tm local{};
  if (!::localtime_r(&st.st_mtim.tv_sec, &local)) return -1;
  // Local wall-clock seconds since 1970-01-01, which is day 25569 of the date-time scale.
  const double secs = static_cast<double>(st.st_mtim.tv_sec + local.tm_gmtoff) + st.st_mtim.tv_nsec / 1e9;
  return 25569.0 + secs / 86400.0;
}

int64_t GetFileSize(const std::string& FileName) {
  if (!FileExistsMsg(FileName)) throw EIOError("GetFileSize - File does not exist!");
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    ShowUserMessage(TMsgKind::mkError, SysReason());
    if (fd >= 0) ::close(fd);
    return 0;
  }
  ::close(fd);
  return static_cast<int64_t>(st.st_size);
}

std::string GetFileSizeFormat(const std::string& FileName) { return FormatBytes(2, GetFileSize(FileName)); }

bool FileIsInUse(const std::string& FileName) {
  if (!FileExists(FileName)) throw EIOError("File does not exist!" + CRLF + FileName);
  // Windows answers this with an exclusive open. Linux has no share modes, so the nearest test
  // is whether another process holds an advisory lock: a whole-file flock, or a POSIX/OFD
  // record lock that would conflict with a write lock.
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;
  bool inUse = false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    inUse = errno == EWOULDBLOCK;
  else
    ::flock(fd, LOCK_UN);
  if (!inUse) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_GETLK, &fl) == 0) inUse = fl.l_type != F_UNLCK;
  }
  ::close(fd);
  return inUse;
}

bool CanWriteTo(const std::string& Path) {
  if (Path.empty()) return false;  // no folder to test
  if (!FolderExists(ExtractFolder(Path))) return false;
  const std::string probe = IsFolder(Path) ? TrailDelimiter(Path) + "WriteAccessTest.DeleteMe" : Path;
  // Root opens anything; a file without its owner's write bit is still read-only to the saves.
  if (vantor::IsReadOnlyFile(probe)) return false;
  bool created = false;
  int fd = ::open(probe.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    created = fd >= 0;
  }
  if (fd < 0) return false;
  ::close(fd);
  if (created) ::unlink(probe.c_str());
  return true;
}

bool CanWriteToMsg(const std::string& Path) {
  if (CanWriteTo(Path)) return true;
  ShowUserMessage(TMsgKind::mkInfo, CannotWriteMessage(Path));
  return false;
}

std::string CannotWriteMessage(const std::string& Path) {
  return "Cannot write to \"" + Path + "\"" + CRLF + CRLF + "Possilbe cause:" + CRLF +
         " * the file/folder is read-only" + CRLF + " * the file/folder is locked by other program" + CRLF +
         " * you don't have necessary privileges to write there" + CRLF + " * the drive is not ready" + CRLF +
         CRLF + "You can try to:" + CRLF + " * use a different folder" + CRLF +
         " * change the privileges (or contact the admin to do it)" + CRLF +
         " * run the program with elevated rights (as administrator)";
}

// ---------------------------------------------------------------------------------------------
// Text files
// ---------------------------------------------------------------------------------------------
namespace {

enum class TTextEnc { teNone, teUtf8Bom, teUtf16LE, teUtf16BE };

TTextEnc DetectBom(const std::string& Bytes) {
  if (Bytes.compare(0, 3, Utf8Bom) == 0) return TTextEnc::teUtf8Bom;
  if (Bytes.size() >= 2 && Bytes[0] == '\xFF' && Bytes[1] == '\xFE') return TTextEnc::teUtf16LE;
  if (Bytes.size() >= 2 && Bytes[0] == '\xFE' && Bytes[1] == '\xFF') return TTextEnc::teUtf16BE;
  return TTextEnc::teNone;
}

// UTF-8 where valid; stray bytes read as Windows-1252 one by one.
std::string LenientUtf8(const std::string& s, size_t From) {
  std::string out;
  out.reserve(s.size() - From);
  for (size_t i = From; i < s.size();) {
    char32_t cp;
    if (vantor::DecodeUtf8(s, i, cp)) {
      vantor::AppendUtf8(out, cp);
    } else {
      vantor::AppendUtf8(out, vantor::Win1252ToCodePoint(static_cast<uint8_t>(s[i])));
      ++i;
    }
  }
  return out;
}

std::string Utf16ToUtf8(const std::string& s, size_t From, bool BigEndian) {
  std::string out;
  out.reserve(s.size() - From);
  const auto unit = [&](size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
    return static_cast<char16_t>(BigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  size_t i = From;
  while (i + 1 < s.size()) {
    const char16_t u = unit(i);
    i += 2;
    char32_t cp = u;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < s.size() && unit(i) >= 0xDC00 && unit(i) <= 0xDFFF) {
        cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (unit(i) - 0xDC00);
        i += 2;
      } else {
        cp = 0xFFFD;
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      cp = 0xFFFD;
    }
    vantor::AppendUtf8(out, cp);
  }
  if (i < s.size()) vantor::AppendUtf8(out, 0xFFFD);  // odd trailing byte
  return out;
}

std::string Utf8ToUtf16(const std::string& Utf8, bool BigEndian) {
  std::string out;
  const auto put = [&](char16_t u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += BigEndian ? hi : lo;
    out += BigEndian ? lo : hi;
  };
  const std::string s = vantor::AnyToUtf8(Utf8);
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    if (!vantor::DecodeUtf8(s, i, cp)) {  // cannot happen after AnyToUtf8; stay safe
      cp = 0xFFFD;
      ++i;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(static_cast<char16_t>(0xD800 + (cp >> 10)));
      put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      put(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string DecodeText(const std::string& Bytes) {
  switch (DetectBom(Bytes)) {
    case TTextEnc::teUtf8Bom: return LenientUtf8(Bytes, 3);
    case TTextEnc::teUtf16LE: return Utf16ToUtf8(Bytes, 2, false);
    case TTextEnc::teUtf16BE: return Utf16ToUtf8(Bytes, 2, true);
    case TTextEnc::teNone: break;
  }
  return vantor::AnyToUtf8(Bytes);
}

bool ReportWriteFailure(const std::string& FileName, const std::string& Why) {
  ShowUserMessage(TMsgKind::mkError, "Cannot write file: " + FileName + CRLF + Why);
  return false;
}

bool AppendBytes(const std::string& FileName, const std::string& Bytes) {
  const int fd = ::open(FileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return ReportWriteFailure(FileName, SysReason());
  size_t done = 0;
  while (done < Bytes.size()) {
    const ssize_t n = ::write(fd, Bytes.data() + done, Bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string why = SysReason();
      ::close(fd);
      return ReportWriteFailure(FileName, why);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) return ReportWriteFailure(FileName, SysReason());
  return true;
}

bool ReplaceFile(const std::string& FileName, const std::string& Bytes) {
  std::string why;
  if (!vantor::WriteFileAtomic(FileName, Bytes, &why)) return ReportWriteFailure(FileName, why);
  return true;
}

// Appends Text (UTF-8) in the file's own encoding:
//  - UTF-8 byte-order mark: UTF-8;
//  - UTF-16 byte-order mark: UTF-16 in the file's byte order;
//  - no mark, contents valid UTF-8 (or empty/missing): UTF-8;
//  - no mark, Windows-1252 contents: Windows-1252 while the text fits, else the whole file is
//    first rewritten as UTF-8 with a byte-order mark.
bool AppendText(const std::string& FileName, const std::string& Text) {
  std::string existing;
  if (EntryExists(FileName)) {
    std::string why;
    if (!vantor::ReadFileBytes(FileName, existing, &why)) return ReportWriteFailure(FileName, why);
  }
  switch (DetectBom(existing)) {
    case TTextEnc::teUtf8Bom: return AppendBytes(FileName, vantor::AnyToUtf8(Text));
    case TTextEnc::teUtf16LE: return AppendBytes(FileName, Utf8ToUtf16(Text, false));
    case TTextEnc::teUtf16BE: return AppendBytes(FileName, Utf8ToUtf16(Text, true));
    case TTextEnc::teNone: break;
  }
  if (vantor::IsValidUtf8(existing)) return AppendBytes(FileName, vantor::AnyToUtf8(Text));
  bool fits = true;
  const std::string ansi = vantor::Utf8ToWin1252(Text, &fits);
  if (fits) return AppendBytes(FileName, ansi);
  return ReplaceFile(FileName, Utf8Bom + vantor::Win1252ToUtf8(existing) + vantor::AnyToUtf8(Text));
}

bool PrepareFolder(const std::string& FileName, bool aForceFolder) {
  if (FileName.empty()) {
    ShowUserMessage(TMsgKind::mkError, "No file specified!");
    return false;
  }
  if (!aForceFolder) return true;
  const std::string folder = ExtractFolder(FileName);
  return folder.empty() || ForceFolderMsg(folder);
}

}  // namespace

bool StringToFile(const std::string& FileName, const std::string& Text, int WriteOp, bool aForceFolder) {
  if (!PrepareFolder(FileName, aForceFolder)) return false;
  if (WriteOp == 1) return ReplaceFile(FileName, Text);
  return AppendText(FileName, Text);
}

bool StringToFileA(const std::string& FileName, const std::string& Data, int WriteOp, bool aForceFolder) {
  if (!PrepareFolder(FileName, aForceFolder)) return false;
  // 8-bit text goes to disk as it is: squeezing it to 7 bits would lose every accented letter.
  if (WriteOp == 1) return ReplaceFile(FileName, Data);
  return AppendText(FileName, vantor::AnyToUtf8(Data));
}

std::string StringFromFile(const std::string& FileName, bool* Ok) {
  std::string bytes, why;
  const bool ok = vantor::ReadFileBytes(FileName, bytes, &why);
  if (Ok) *Ok = ok;
  if (!ok) {
    ShowUserMessage(TMsgKind::mkError, "Cannot read file: " + FileName + CRLF + why);
    return {};
  }
  return DecodeText(bytes);
}

TTSL StringListFromFile(const std::string& FileName) {
  TTSL list;
  list.SetText(StringFromFile(FileName));
  return list;
}

std::string FileToString(const std::string& FileName) {
  struct stat st {};
  if (::stat(FileName.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
    ShowUserMessage(TMsgKind::mkError, "Cannot read file: " + FileName + CRLF +
                                           (S_ISDIR(st.st_mode) ? std::string("It is a folder.") : SysReason()));
    return {};
  }
  if (st.st_size >= 2147483647) {
    ShowUserMessage(TMsgKind::mkError,
                    "File is larger than 2GB! Only files below 2GB are supported." + CRLF + FileName);
    return {};
  }
  std::string bytes, why;
  if (!vantor::ReadFileBytes(FileName, bytes, &why)) {
    ShowUserMessage(TMsgKind::mkError, "Cannot read file: " + FileName + CRLF + why);
    return {};
  }
  return bytes;
}

// ---------------------------------------------------------------------------------------------
// Copy, move, delete
// ---------------------------------------------------------------------------------------------
namespace {

vantor::RFsRefusals& Refusals() {
  static vantor::RFsRefusals refusals;
  return refusals;
}
std::function<void(const std::string&)>& Meanwhile() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
std::function<void(const std::string&, const std::string&)>& MoveSteps() {
  static std::function<void(const std::string&, const std::string&)> hook;
  return hook;
}
void Step(const char* Name, const std::string& Path) {
  if (MoveSteps()) MoveSteps()(Name, Path);
}

bool SameFile(const struct stat& A, const struct stat& B) { return A.st_dev == B.st_dev && A.st_ino == B.st_ino; }

bool NoHardLinks(int Err) { return Err == EPERM || Err == EOPNOTSUPP || Err == ENOSYS || Err == EMLINK; }

// Claims Target with a hard link to Source (SourceSt). 1: linked; 0: failed, errno EEXIST when
// the name was taken; -1: the file system has no hard links.
int LinkNoReplace(const std::string& Source, const std::string& Target, const struct stat& SourceSt) {
  struct stat t {};
  // Taken before the link is tried, so that a link reply lost below cannot be confused with a
  // name that held this very file already.
  if (::lstat(Target.c_str(), &t) == 0) {
    errno = EEXIST;
    return 0;
  }
  const vantor::RFsRefusals& fsr = Refusals();
  if (fsr.HardLinks) {
    errno = EPERM;
    return -1;
  }
  if (Meanwhile()) Meanwhile()(Target);
  int r = ::link(Source.c_str(), Target.c_str());
  if (r == 0 && (fsr.LinkReplyLost || fsr.LinkAnsweredEIO)) {
    r = -1;
    errno = fsr.LinkReplyLost ? EEXIST : EIO;
  }
  if (r == 0) return 1;
  // NFS: a lost reply makes the client's retry answer EEXIST for the link the first call made, and
  // a soft mount answers EIO for a call the server carried out; the name then holds this very
  // file (as open(2) advises, ask stat, not the answer).
  const int err = errno;
  if (::lstat(Target.c_str(), &t) == 0 && SameFile(t, SourceSt)) return 1;
  errno = err;
  return NoHardLinks(err) ? -1 : 0;
}

// Removes the source name of a move. Whatever the removal answered, a name that is gone counts as
// removed: a lost reply's retry answers ENOENT, a soft NFS mount EIO or ETIMEDOUT, for a removal
// the server carried out (or another program removed it).
bool RemoveSource(const std::string& Source) {
  const vantor::RFsRefusals& fsr = Refusals();
  int r;
  if (fsr.UnlinkRefused) {
    r = -1;
    errno = EACCES;
  } else {
    r = ::unlink(Source.c_str());
    if (r == 0 && (fsr.UnlinkReplyLost || fsr.UnlinkAnsweredEIO)) {
      r = -1;
      errno = fsr.UnlinkReplyLost ? ENOENT : EIO;
    }
  }
  if (r == 0) return true;
  const int err = errno;
  struct stat s {};
  if (::lstat(Source.c_str(), &s) != 0 && errno == ENOENT) return true;
  errno = err;
  return false;
}

// Source is linked at Target: the source name goes. When it cannot, the target goes again, but
// only while the source still is there and the target still is its file; where that is not
// known both names stay, as two names of a file lose nothing.
bool DropSourceAfterLink(const std::string& Source, const std::string& Target, const struct stat& SourceSt) {
  if (RemoveSource(Source)) return true;
  const int err = errno;
  struct stat s {}, t {};
  if (::lstat(Source.c_str(), &s) == 0 && SameFile(s, SourceSt) && ::lstat(Target.c_str(), &t) == 0 &&
      SameFile(t, SourceSt))
    ::unlink(Target.c_str());
  errno = err;
  return false;
}

// Where neither rename flags nor hard links serve: an empty file (a folder for a folder) claims
// the name, failing when it is taken, and the source is renamed over that claim. The claim goes
// again when the rename fails, while it still is the claim.
bool ClaimThenRename(const std::string& Source, const std::string& Target, bool Folder) {
  struct stat claim {};
  if (Folder) {
    if (::mkdir(Target.c_str(), 0700) != 0) return false;
    if (::lstat(Target.c_str(), &claim) != 0) return false;
  } else {
    const int fd = ::open(Target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool known = ::fstat(fd, &claim) == 0;
    ::close(fd);
    if (!known) return false;
  }
  if (Meanwhile()) Meanwhile()(Target);
  if (::rename(Source.c_str(), Target.c_str()) == 0) return true;
  const int err = errno;
  struct stat t {};
  if (::lstat(Target.c_str(), &t) == 0 && SameFile(t, claim)) Folder ? ::rmdir(Target.c_str()) : ::unlink(Target.c_str());
  errno = err;
  return false;
}

// Renames Source to Target only while Target is free, however it came there: another run may
// claim the same name at the same moment. errno EEXIST when it was taken.
bool RenameNoReplace(const std::string& Source, const std::string& Target) {
  if (Refusals().RenameFlags) {
    errno = EINVAL;
  } else if (::renameat2(AT_FDCWD, Source.c_str(), AT_FDCWD, Target.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The NFS client refuses every rename flag; a hard link claims the name as atomically (and
  // fails when it is taken), then the source name goes. Folders have no hard links.
  struct stat src {};
  if (::lstat(Source.c_str(), &src) != 0) return false;
  const bool folder = S_ISDIR(src.st_mode);
  if (!folder) {
    const int linked = LinkNoReplace(Source, Target, src);
    if (linked > 0) return DropSourceAfterLink(Source, Target, src);
    if (linked == 0) return false;
  }
  return ClaimThenRename(Source, Target, folder);
}

// Puts a finished temporary file in place; without Replace an existing Target wins.
bool PlaceFile(const std::string& Tmp, const std::string& Target, bool Replace) {
  if (Replace) return ::rename(Tmp.c_str(), Target.c_str()) == 0;
  return RenameNoReplace(Tmp, Target);
}

bool CopyBytes(int In, int Out) {
  std::vector<char> buf(1 << 18);
  for (;;) {
    const ssize_t n = ::read(In, buf.data(), buf.size());
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(Out, buf.data() + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += w;
    }
  }
}

// fsync for the moves; a file system without it (EINVAL) keeps nothing to flush.
bool Flush(int Fd) {
  if (Refusals().FlushRefused) {
    errno = EIO;
    return false;
  }
  return ::fsync(Fd) == 0 || errno == EINVAL;
}

// A rename reaches the disk only with its folder. A folder this process may not read (a drop
// folder) cannot be opened to be flushed: nothing more can be done there.
bool FlushFolderOf(const std::string& Path) {
  const std::string folder = FolderOf(Path);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool ok = Flush(fd);
  const int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

// Copies a regular file (links followed) through a temporary file beside Target, keeping the
// permissions and the modification time, as a copy in a file manager does. Durable: the copy is
// on the disk under Target's name when this returns true (a move removes its source next).
bool CopyRegularFile(const std::string& Source, const std::string& Target, bool Replace, bool Durable) {
  struct stat st {};
  const int in = vantor::OpenRegularFile(Source, st);
  if (in < 0) return false;
  struct stat tst {};
  const bool folder = ::stat(Target.c_str(), &tst) == 0 && S_ISDIR(tst.st_mode);
  if (folder || (!Replace && EntryExists(Target))) {
    ::close(in);
    errno = folder ? EISDIR : EEXIST;
    return false;
  }
  std::string tmp;
  const int out = vantor::CreateTempBeside(AT_FDCWD, Target, "tmp", 0600, tmp);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    errno = err;
    return false;
  }
  const timespec times[2] = {st.st_atim, st.st_mtim};
  bool ok = CopyBytes(in, out);
  int err = errno;
  // Rights and times as well where the file system keeps them (a FAT stick refuses some modes).
  (void)::fchmod(out, st.st_mode & 07777);
  ::futimens(out, times);
  ::close(in);
  if (ok && Durable) {
    Step("flush copy", tmp);
    ok = Flush(out);
    err = errno;
  }
  if (::close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok) {
    if (Durable) Step("place", Target);
    ok = PlaceFile(tmp, Target, Replace);
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    errno = err;
    return false;
  }
  if (!Durable) return true;
  Step("flush folder", FolderOf(Target));
  return FlushFolderOf(Target);
}

bool MoveEntry(const std::string& Source, const std::string& Target, bool Replace) {
  if (!EntryExists(Source)) return false;
  bool renamed = false;
  if (Refusals().OtherDisk) {
    errno = EXDEV;
  } else {
    renamed = Replace ? ::rename(Source.c_str(), Target.c_str()) == 0 : RenameNoReplace(Source, Target);
  }
  if (renamed) return true;
  if (errno != EXDEV) return false;
  // Another file system: copy, then remove the source only once the copy is on the disk under its
  // name, so a power cut in between leaves the source, not an empty or short target alone.
  struct stat st {};
  if (::lstat(Source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (!CopyRegularFile(Source, Target, Replace, true)) return false;
  Step("remove source", Source);
  return RemoveSource(Source);
}

// Entries below Dir (files, links, folders), for counting what a failed folder takes with it.
int CountEntries(const fs::path& Dir) {
  int n = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(Dir, ec), end; !ec && it != end; it.increment(ec)) ++n;
  return n;
}

std::vector<fs::directory_entry> SortedEntries(const fs::path& Dir, std::error_code& ec) {
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(Dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
    const std::string na = a.path().filename().string(), nb = b.path().filename().string();
    const int c = vantor::CompareTextAscii(na, nb);
    return c != 0 ? c < 0 : na < nb;
  });
  return entries;
}

// Copies the contents of Source into Target; returns the failures at every depth, or -1 when
// Source cannot be listed.
int CopyTree(const fs::path& Source, const fs::path& Target, bool Overwrite) {
  std::error_code ec;
  const auto entries = SortedEntries(Source, ec);
  if (ec) return -1;
  int failed = 0;
  for (const auto& e : entries) {
    const fs::path src = e.path();
    const fs::path dst = Target / src.filename();
    const fs::file_status ls = fs::symlink_status(src, ec);
    const fs::file_status fsStatus = fs::status(src, ec);
    if (fs::is_symlink(ls) && !fs::is_regular_file(fsStatus)) {
      // A linked folder (or a dangling link) is copied as the link itself: following it could
      // copy a tree into itself for ever.
      const fs::path linkTarget = fs::read_symlink(src, ec);
      bool ok = !ec;
      if (ok && EntryExists(dst.string())) {
        ok = Overwrite && fs::is_symlink(fs::symlink_status(dst, ec));
        if (ok) ok = fs::remove(dst, ec);
      }
      if (ok) {
        fs::create_symlink(linkTarget, dst, ec);
        ok = !ec;
      }
      if (!ok) ++failed;
    } else if (fs::is_directory(ls)) {
      if (ForceFolder(dst.string()) < 0) {
        failed += 1 + CountEntries(src);
        continue;
      }
      const int sub = CopyTree(src, dst, Overwrite);
      failed += sub < 0 ? 1 : sub;
    } else if (fs::is_regular_file(fsStatus)) {
      if (!FileCopy(src.string(), dst.string(), Overwrite)) ++failed;
    } else {
      ++failed;  // devices, pipes and sockets are not copied
    }
  }
  return failed;
}

}  // namespace

namespace vantor {
void RefuseFsFeaturesForTesting(RFsRefusals Refusals) { ::Refusals() = Refusals; }
void OverrideNoReplaceMeanwhileForTesting(std::function<void(const std::string& Target)> Hook) {
  ::Meanwhile() = std::move(Hook);
}
void OverrideMoveStepsForTesting(std::function<void(const std::string& Step, const std::string& Path)> Hook) {
  ::MoveSteps() = std::move(Hook);
}
}  // namespace vantor

bool FileCopy(const std::string& Source, const std::string& Target, bool Overwrite) {
  if (Source.empty() || Target.empty()) {
    errno = ENOENT;
    return false;
  }
  // A copy that keeps its source is not flushed: nothing is lost with it.
  return CopyRegularFile(Source, Target, Overwrite, false);
}

bool CopyFileTo(const std::string& FileName, const std::string& Folder, bool Overwrite) {
  return FileCopy(FileName, TrailDelimiter(Folder) + NameOf(FileName), Overwrite);
}

bool FileMove(const std::string& Source, const std::string& Target, bool Overwrite) {
  if (Source.empty() || Target.empty()) {
    errno = ENOENT;
    return false;
  }
  return MoveEntry(Source, Target, Overwrite);
}

bool MoveFileTo(const std::string& FileName, const std::string& Folder, bool Overwrite) {
  if (ForceFolder(Folder) < 0) return false;
  return MoveEntry(FileName, TrailDelimiter(Folder) + NameOf(FileName), Overwrite);
}

int CopyFolder(const std::string& Source, const std::string& Target, bool Overwrite) {
  std::error_code ec;
  if (!FolderExists(Source)) return -1;
  // A target inside the source would be copied into itself again and again.
  const fs::path src = fs::canonical(fs::path(Source), ec);
  if (ec) return -1;
  const fs::path dst = fs::weakly_canonical(fs::absolute(fs::path(Target), ec), ec);
  if (ec) return -1;
  const std::string s = TrailDelimiter(src.string()), d = TrailDelimiter(dst.string());
  if (d.compare(0, s.size(), s) == 0) return -1;
  // An unlistable source copies nothing, not even its folder.
  SortedEntries(src, ec);
  if (ec) return -1;
  if (ForceFolder(Target) < 0) return CountEntries(src);
  return CopyTree(src, fs::path(Target), Overwrite);
}

bool ShellDelete(const std::string& Path, bool AllowUndo, bool Confirm, bool Silent) {
  const auto fail = [&](const std::string& why) {
    if (!Silent) ShowUserMessage(TMsgKind::mkError, "Cannot delete \"" + Path + "\"" + CRLF + why);
    return false;
  };
  if (Path.empty() || !EntryExists(Path)) return fail("The file or folder does not exist.");
  if (Confirm && !Silent) {
    const std::string q = AllowUndo ? "Move \"" + Path + "\" to the trash?" : "Delete \"" + Path + "\" for good?";
    if (!vantor::ConfirmUser(q)) return false;
  }
  if (AllowUndo) {
    std::string why;
    return vantor::MoveToTrash(Path, &why) || fail(why);
  }
  std::error_code ec;
  fs::remove_all(fs::path(Path), ec);
  return !ec || fail(ec.message());
}

// ---------------------------------------------------------------------------------------------
// Listings and free space
// ---------------------------------------------------------------------------------------------
namespace {

void CollectSubFolders(const std::string& Folder, bool Recursive, TTSL& Out) {
  std::error_code ec;
  for (const auto& e : SortedEntries(fs::path(Folder), ec)) {
    if (!e.is_directory(ec)) continue;  // links to folders count, as folders
    const std::string path = Folder + e.path().filename().string() + "/";
    Out.Add(path);
    if (Recursive && !e.is_symlink(ec)) CollectSubFolders(path, true, Out);  // never enter links: no loops
  }
}

void CollectFiles(const std::string& Folder, const std::vector<std::string>& Masks, bool Recursive, TTSL& Out) {
  std::error_code ec;
  const auto entries = SortedEntries(fs::path(Folder), ec);
  std::vector<std::string> subs;
  for (const auto& e : entries) {
    const std::string name = e.path().filename().string();
    if (e.is_directory(ec)) {
      if (Recursive && !e.is_symlink(ec)) subs.push_back(Folder + name + "/");
      continue;
    }
    if (!e.exists(ec)) continue;  // dangling link
    for (const auto& m : Masks)
      if (MatchesMask(name, m)) {
        Out.Add(Folder + name);
        break;
      }
  }
  for (const auto& s : subs) CollectFiles(s, Masks, true, Out);
}

}  // namespace

TTSL ListSubFolders(const std::string& Folder, bool Recursive) {
  TTSL out;
  if (FolderExists(Folder)) CollectSubFolders(TrailDelimiter(Folder), Recursive, out);
  return out;
}

TTSL ListFilesOf(const std::string& Folder, const std::string& Masks, bool Recursive) {
  TTSL out;
  if (!FolderExists(Folder)) return out;
  std::vector<std::string> masks;
  size_t start = 0;
  while (start <= Masks.size()) {
    size_t end = Masks.find(';', start);
    if (end == std::string::npos) end = Masks.size();
    std::string m = Masks.substr(start, end - start);
    const size_t b = m.find_first_not_of(' ');
    m = b == std::string::npos ? std::string() : m.substr(b, m.find_last_not_of(' ') - b + 1);
    if (!m.empty()) masks.push_back(m);
    start = end + 1;
  }
  if (masks.empty()) masks.push_back("*");  // no mask: every file
  CollectFiles(TrailDelimiter(Folder), masks, Recursive, out);
  return out;
}

bool MatchesMask(const std::string& Name, const std::string& Mask) {
  if (Mask == "*.*" || Mask == "*") return true;
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  size_t n = 0, m = 0, starM = std::string::npos, starN = 0;
  while (n < Name.size()) {
    if (m < Mask.size() && (Mask[m] == '?' || lower(Mask[m]) == lower(Name[n]))) {
      ++n;
      ++m;
    } else if (m < Mask.size() && Mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < Mask.size() && Mask[m] == '*') ++m;
  return m == Mask.size();
}

int DriveLetterToNumber(char Letter) {
  const char up = (Letter >= 'a' && Letter <= 'z') ? static_cast<char>(Letter - 32) : Letter;
  return up - 'A' + 1;
}

bool DriveIsReady(const std::string& Path) {
  struct statvfs vfs {};
  return !Path.empty() && ::statvfs(Path.c_str(), &vfs) == 0;
}

bool DriveHasSize(const std::string& Path) {
  struct statvfs vfs {};
  return !Path.empty() && ::statvfs(Path.c_str(), &vfs) == 0 && vfs.f_blocks > 0;
}

int64_t DriveFreeSpace(const std::string& Path) {
  struct statvfs vfs {};
  if (Path.empty() || ::statvfs(Path.c_str(), &vfs) != 0 || vfs.f_blocks == 0) return 0;
  return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

std::string DriveFreeSpaceFormat(const std::string& Path) { return FormatBytes(1, DriveFreeSpace(Path)); }
