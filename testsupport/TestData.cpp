/*
 * Implements the shared test helpers: finding the test-data folder and its files, scratch folders
 * and environment changes undone on destruction, whole-file reads and writes, running a Python
 * peer script, polling /proc for caught signals, and making a folder unwritable. TestDataFile
 * builds on TestDataDir, which returns the folder with a trailing '/'. Both signal waits share one
 * poller over the SigCgt mask. UnwritableFolder tries removing write bits first and falls back to
 * the immutable attribute, undoing both on destruction.
 */
#include "TestData.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

// Passed to posix_spawn so the peer inherits whatever the test set with setenv.
extern char** environ;

namespace testsupport {

std::string TestDataDir() {
  const char* env = std::getenv("SUITE_TESTDATA");
  // An unset or empty SUITE_TESTDATA falls back to the build's default; a path that is not a
  // directory, or cannot be checked, yields "", which callers treat as absent data.
  std::string dir = env && *env ? env : SUITE_TESTDATA_DEFAULT;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {};
  if (dir.back() != '/') dir += '/';
  return dir;
}

std::string TestDataFile(const std::string& relative) {
  const std::string dir = TestDataDir();
  if (dir.empty()) return {};
  std::error_code ec;
  const std::string full = dir + relative;
  // An error from exists is swallowed through ec and counts as absent.
  return fs::exists(full, ec) ? full : std::string();
}

ScopedEnv::~ScopedEnv() {
  for (const auto& [name, old] : FSaved) {
    if (old) setenv(name.c_str(), old->c_str(), 1);
    else unsetenv(name.c_str());
  }
}

void ScopedEnv::Set(const std::string& Name, const std::string& Value) {
  // Only the first Set of a name records the old value, so setting a name twice still restores the
  // value from before the test.
  if (!FSaved.count(Name)) {
    const char* v = std::getenv(Name.c_str());
    FSaved[Name] = v ? std::optional<std::string>(v) : std::nullopt;
  }
  setenv(Name.c_str(), Value.c_str(), 1);
}

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // create_directory returns false when the name exists, so a clash just moves on to the next
    // random draw.
    fs::path p = fs::temp_directory_path() / ("suite-test-" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      FPath = p;
      return;
    }
  }
  // After 100 failed attempts the constructor throws rather than leave FPath empty.
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Errors go to ec, so the destructor never throws.
  fs::remove_all(FPath, ec);
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  // An unopenable file inserts nothing, so the result is "".
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TPeerRun RunPythonPeer(const std::string& Script, const std::vector<std::string>& Args, std::string& Why) {
  const char* python = "/usr/bin/python3";
  if (access(python, X_OK) != 0) {
    Why = "no /usr/bin/python3";
    return TPeerRun::rpMissing;
  }
  // The script goes in through -c and each argument is its own argv entry, so no shell splits or
  // interprets them; args must outlive argv, which points into its strings.
  std::vector<std::string> args = {python, "-c", Script};
  args.insert(args.end(), Args.begin(), Args.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, python, nullptr, nullptr, argv.data(), environ) != 0) {
    Why = "python could not be started";
    return TPeerRun::rpMissing;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Exit code 3 is the scripts' signal for missing imports, so the test skips instead of failing.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
    Why = "Biopython (python3-biopython) is not installed";
    return TPeerRun::rpMissing;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return TPeerRun::rpOk;
  // Any other exit code, or ending by a signal, counts as a real failure.
  Why = "python failed";
  return TPeerRun::rpFailed;
}

namespace {

// Waits until process Pid catches Signal (Catching) or no longer does.
bool WaitForCatch(long long Pid, int Signal, bool Catching, int TimeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  const std::string status = "/proc/" + std::to_string(Pid) + "/status";
  for (;;) {
    std::ifstream in(status);
    // The status file is gone once the process has ended, which ends the wait with false.
    if (!in) return false;
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("SigCgt:", 0) == 0) {
        // SigCgt is a hexadecimal mask where signal n is bit n-1: for SIGTERM (15) that is bit 14,
        // value 0x4000.
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        if (static_cast<bool>(mask & (1ULL << (Signal - 1))) == Catching) return true;
      }
    // The deadline is checked only after a read, so even a zero timeout looks once.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

bool WaitUntilCatching(long long Pid, int Signal, int TimeoutMs) { return WaitForCatch(Pid, Signal, true, TimeoutMs); }

bool WaitUntilNotCatching(long long Pid, int Signal, int TimeoutMs) {
  return WaitForCatch(Pid, Signal, false, TimeoutMs);
}

namespace {

// True when a file can still be made in Folder.
bool CanMakeFileIn(const fs::path& Folder) {
  const fs::path probe = Folder / ".write-probe";
  // O_EXCL fails on an existing name, so a leftover file is never taken for a successful create.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// Sets or clears the immutable attribute of Folder; false when the file system or the process
// cannot.
bool SetImmutable(const fs::path& Folder, bool On) {
  const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    // Only the immutable bit changes; the other flags are written back as read.
    flags = On ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

}  // namespace

UnwritableFolder::UnwritableFolder(fs::path Folder) : FFolder(std::move(Folder)) {
  std::error_code ec;
  FPerms = fs::status(FFolder, ec).permissions();
  // Read and execute stay so the folder can still be listed and entered.
  fs::permissions(FFolder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                  ec);
  FHow = "without write bits";
  // Creating a real file catches a process, such as root, that permission bits do not stop.
  FUnwritable = !CanMakeFileIn(FFolder);
  if (!FUnwritable && SetImmutable(FFolder, true)) {
    FImmutable = true;
    FHow = "immutable";
    FUnwritable = !CanMakeFileIn(FFolder);
  }
  if (!FUnwritable) FHow = "neither write bits nor the immutable attribute keep this process out";
}

UnwritableFolder::~UnwritableFolder() {
  // The immutable bit goes first, since while it is set the permissions cannot be changed back.
  if (FImmutable) SetImmutable(FFolder, false);
  std::error_code ec;
  fs::permissions(FFolder, FPerms, ec);
}

}  // namespace testsupport
