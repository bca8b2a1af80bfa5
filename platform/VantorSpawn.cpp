#include "VantorSpawn.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace vantor {

namespace {

bool IsExecutableFile(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(Path.c_str(), X_OK) == 0;
}

std::vector<char*> CArgv(std::vector<std::string>& Args) {
  std::vector<char*> v;
  v.reserve(Args.size() + 1);
  for (std::string& a : Args) v.push_back(a.data());
  v.push_back(nullptr);
  return v;
}

// Waits for Pid at most TimeoutMs; true with Status filled when it ended.
bool WaitFor(pid_t Pid, int TimeoutMs, int& Status) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  for (;;) {
    const pid_t r = ::waitpid(Pid, &Status, WNOHANG);
    if (r == Pid) return true;
    if (r < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

std::string FindProgram(const std::string& Name) {
  if (Name.empty()) return {};
  if (Name.find('/') != std::string::npos) return IsExecutableFile(Name) ? Name : std::string();
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    const std::string full = (end > start ? all.substr(start, end - start) : std::string(".")) + "/" + Name;
    if (IsExecutableFile(full)) return full;
    start = end + 1;
  }
  return {};
}

int RunProgram(const std::vector<std::string>& Argv, int TimeoutMs) {
  if (Argv.empty()) return -1;
  const std::string exe = FindProgram(Argv[0]);
  if (exe.empty()) return -1;
  std::vector<std::string> args = Argv;
  std::vector<char*> cargv = CArgv(args);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;

  int status = 0;
  if (!WaitFor(pid, TimeoutMs, status)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool StartDetached(const std::vector<std::string>& Argv, int WaitExitMs) {
  if (Argv.empty()) return false;
  const std::string exe = FindProgram(Argv[0]);
  if (exe.empty()) return false;
  // Everything the children use is prepared here: after fork only async-signal-safe calls.
  std::vector<std::string> args = Argv;
  std::vector<char*> cargv = CArgv(args);
  int errPipe[2];
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return false;

  const pid_t mid = ::fork();
  if (mid < 0) {
    ::close(errPipe[0]);
    ::close(errPipe[1]);
    return false;
  }
  if (mid == 0) {
    // Intermediate child: starts the program and ends, so init adopts the program.
    ::close(errPipe[0]);
    const pid_t prog = ::fork();
    if (prog == 0) {
      ::setsid();
      ::execve(exe.c_str(), cargv.data(), environ);
      const int e = errno;
      (void)!::write(errPipe[1], &e, sizeof e);
      ::_exit(127);
    }
    if (prog < 0) {
      const int e = errno;
      (void)!::write(errPipe[1], &e, sizeof e);
      ::_exit(1);
    }
    ::close(errPipe[1]);
    if (WaitExitMs > 0) {
      int status = 0;
      const timespec step{0, 10 * 1000 * 1000};
      for (int waited = 0; waited < WaitExitMs; waited += 10) {
        const pid_t r = ::waitpid(prog, &status, WNOHANG);
        if (r == prog) ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
        if (r < 0) break;
        ::nanosleep(&step, nullptr);
      }
    }
    ::_exit(0);
  }

  ::close(errPipe[1]);
  int childErr = 0;
  ssize_t n;
  do {
    n = ::read(errPipe[0], &childErr, sizeof childErr);
  } while (n < 0 && errno == EINTR);
  ::close(errPipe[0]);
  int status = 0;
  while (::waitpid(mid, &status, 0) < 0 && errno == EINTR) {
  }
  if (n > 0) return false;  // exec failed
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> SplitParameters(const std::string& Parameters) {
  std::vector<std::string> out;
  std::string cur;
  bool inQuotes = false, have = false;
  for (char c : Parameters) {
    if (c == '"') {
      inQuotes = !inQuotes;
      have = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (have) out.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur += c;
      have = true;
    }
  }
  if (have) out.push_back(cur);
  return out;
}

}  // namespace vantor
