/*
 * Helpers for the downloader: local-time day counts from 1899-12-30, short texts for durations and
 * byte sizes, free space for a folder that may not exist yet, checks on names taken from the
 * server listing, and finding and running 7za with its output captured in a file. NowAsDays and
 * UtcToLocalDays both go through LocalDays, so their results compare on one clock. ExecuteAndWait
 * polls the child rather than blocking, so the caller's pump keeps running while it waits.
 */
#include "SeqmirrorRoutines.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "VantorSpawn.h"
#include "VantorTPU.h"
#include "cIO.h"

extern char** environ;

namespace fs = std::filesystem;

namespace seqmirror {

namespace {

// Days from 1899-12-30 to 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;

// localtime_r splits T into local fields, and timegm reads them back as if UTC, which adds the
// zone offset. Example: T = 0 at UTC+2 gives local 02:00, timegm returns 7200, and the result is
// 25569 + 7200/86400 = 25569.0833.
double LocalDays(std::time_t T, long Nanos) {
  std::tm local{};
  localtime_r(&T, &local);
  // The local wall-clock time read as if it were UTC gives the local day count.
  const std::time_t wall = timegm(&local);
  return kUnixEpochDays + (static_cast<double>(wall) + Nanos / 1e9) / 86400.0;
}

}  // namespace

double NowAsDays() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return LocalDays(ts.tv_sec, ts.tv_nsec);
}

double UtcToLocalDays(std::time_t Utc) { return LocalDays(Utc, 0); }

// Example: 90061 s is 1 day, 1 h, 1 m and 1 s and gives "1 days 1h 1m "; the seconds are dropped
// once there is a whole day. 61 gives "1m  1s", because the seconds part brings its own leading
// space.
std::string SecondsToText(uint32_t Seconds) {
  const uint32_t days = Seconds / 86400, hours = Seconds / 3600 % 24, minutes = Seconds / 60 % 60,
                 secs = Seconds % 60;
  std::string s;
  if (days != 0) s += std::to_string(days) + " days ";
  if (hours != 0) s += std::to_string(hours) + "h ";
  if (days <= 7) s += std::to_string(minutes) + "m ";
  if (days == 0) s += " " + std::to_string(secs) + "s";
  return s;
}

// The limits are 1024 and 1048576 bytes: 1536 bytes are 1.5 in KB, and any size from 1048576 up,
// however large, is shown in MB.
std::string BytesToTextShort(int64_t Size, int Decimals) {
  if (Size < 1024) return Int2Str(Size) + " bytes";
  if (Size < 1048576) return Real2Str(Decimals, static_cast<double>(Size) / 1024.0) + " KB";
  return Real2Str(Decimals, static_cast<double>(Size) / 1048576.0) + " MB";
}

int64_t PathFreeSpace(const std::string& Path) {
  if (Path.empty()) return 0;
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(Path), ec);
  // A path that cannot be made absolute gives 0, as an empty one does.
  if (ec) return 0;
  // A folder that is still to be made lives on the file system of its nearest parent.
  while (!p.empty()) {
    if (fs::is_directory(p, ec)) return DriveFreeSpace(p.string());
    // At the root the parent equals the path itself; stopping there ends the climb with 0 when no
    // existing directory was met.
    if (p == p.parent_path()) break;
    p = p.parent_path();
  }
  return 0;
}

std::string FileNameNoExt(const std::string& Path) {
  const size_t slash = Path.find_last_of('/');
  const std::string name = slash == std::string::npos ? Path : Path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool IsFileLockedRW(const std::string& FileName) {
  if (!FileExists(FileName)) return false;
  // An open for reading and writing that fails for any reason, a permission refusal included,
  // counts as locked.
  const int fd = ::open(FileName.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  ::close(fd);
  try {
    return FileIsInUse(FileName);
  } catch (const std::exception&) {
    return false;  // gone meanwhile: nothing holds it
  }
}

bool IsSafeRemoteName(const std::string& Name) {
  // 255 counts bytes, so a name made of multibyte UTF-8 characters reaches it sooner; bytes from
  // 128 up pass.
  if (Name.empty() || Name.size() > 255 || Name == "." || Name == "..") return false;
  for (unsigned char c : Name)
    if (c < 32 || c == 127 || c == '/' || c == '\\') return false;
  return true;
}

std::string PrintableName(const std::string& Name) {
  // The name is cut to 300 bytes first; then each control byte, 0 to 31 or 127, becomes '?'.
  std::string s = Name.substr(0, 300);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return s;
}

std::string System7zaPath() { return AppSysFolder() + "7za"; }

std::string Find7za() {
  const std::string beside = System7zaPath();
  // The copy beside the program must pass the execute check and also exist as a file; otherwise
  // the PATH lookup decides.
  if (::access(beside.c_str(), X_OK) == 0 && FileExists(beside)) return beside;
  return vantor::FindProgram("7za");
}

bool ExecuteAndWait(const std::vector<std::string>& Argv, const std::string& OutputFile, const TPump& Pump,
                    std::string* Error, int* ExitCode) {
  const auto fail = [&](const std::string& Why) {
    if (Error) *Error = Why;
    return false;
  };
  if (Argv.empty()) return fail("No program given.");
  const std::string exe = vantor::FindProgram(Argv[0]);
  if (exe.empty()) return fail("Program not found: " + Argv[0]);

  // The arguments are copied because posix_spawn takes writable char pointers; those point into
  // args, which lives until the function returns.
  std::vector<std::string> args = Argv;
  std::vector<char*> cargv;
  for (std::string& a : args) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Standard input is /dev/null, so the child cannot wait for typed input; standard output is
  // created or truncated in OutputFile with mode 0644.
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, OutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The dup2 is applied after the open in the child, so standard error goes into the same file.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  // posix_spawn gives its error as the return value rather than in errno, hence strerror(rc).
  const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return fail(std::strerror(rc));

  int status = 0;
  for (;;) {
    // WNOHANG makes waitpid return 0 while the child runs, so the loop calls Pump every 10 ms
    // instead of blocking the window thread; an EINTR is retried.
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) return fail(std::strerror(errno));
    if (Pump) Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A child ended by a signal reports -1 instead of an exit code, and the return is still true.
  if (ExitCode) *ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

}  // namespace seqmirror
