/*
 * Starts programs from an argument vector without a shell. Each entry point resolves Argv[0] with
 * FindProgram, copies the arguments so CArgv can hand out writable pointers, and then spawns the
 * program. RunProgram and RunProgramOutput use posix_spawn through SpawnQuiet, tie standard input
 * and error to /dev/null, and reap the child themselves, killing it when its time runs out.
 * StartDetached instead forks twice so the program is adopted by init, and it learns of a failed
 * exec through a close-on-exec pipe. SplitParameters turns a Windows-style parameter text into the
 * vector these calls take.
 */
#include "VantorSpawn.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace vantor {

namespace {

// Regular file with execute permission for this process (access X_OK); stat follows symbolic
// links.
bool IsExecutableFile(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(Path.c_str(), X_OK) == 0;
}

// The pointers point into the buffers of Args, so Args must stay alive and unchanged while the
// result is used; callers pass a local copy of Argv for this. The trailing null ends the list as
// execve expects.
std::vector<char*> CArgv(std::vector<std::string>& Args) {
  std::vector<char*> v;
  v.reserve(Args.size() + 1);
  for (std::string& a : Args) v.push_back(a.data());
  v.push_back(nullptr);
  return v;
}

// Waits for Pid at most TimeoutMs; true with Status filled when it ended.
bool WaitFor(pid_t Pid, int TimeoutMs, int& Status) {
  // Polls with WNOHANG every 5 ms instead of blocking, so the deadline can be checked. A result of
  // 0 means still running, and an interrupted call is retried.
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
  // A name with a folder part is never searched on PATH.
  if (Name.find('/') != std::string::npos) return IsExecutableFile(Name) ? Name : std::string();
  const char* path = std::getenv("PATH");
  // When PATH is unset, a fixed default list is searched.
  std::string all = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // Using <= lets a trailing ':' yield one more, empty entry. An empty entry means the current
  // folder, so "a::b" searches "a", "." and "b" in that order.
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    const std::string full = (end > start ? all.substr(start, end - start) : std::string(".")) + "/" + Name;
    if (IsExecutableFile(full)) return full;
    start = end + 1;
  }
  return {};
}

namespace {

// Spawns Exe with standard input from /dev/null, standard error discarded and standard output
// into StdOut (-1: discarded). 0 when it failed to start.
pid_t SpawnQuiet(const std::string& Exe, std::vector<char*>& Argv, int StdOut) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // All three standard streams are replaced, so the child never reads from or writes to the
  // caller's terminal.
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  // dup2 onto descriptor 1 gives the child a copy without close-on-exec, even though the pipe was
  // made with O_CLOEXEC.
  if (StdOut >= 0) posix_spawn_file_actions_adddup2(&fa, StdOut, 1);
  else posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, Exe.c_str(), &fa, nullptr, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // posix_spawn returns an error number instead of setting errno. Pid 0 serves as the failure
  // marker because no spawned child gets it.
  return rc == 0 ? pid : 0;
}

int ExitCodeOf(pid_t Pid, int TimeoutMs) {
  int status = 0;
  if (!WaitFor(Pid, TimeoutMs, status)) {
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, &status, 0);
    return -1;
  }
  // Death by a signal maps to -1, the same as a timeout.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunProgram(const std::vector<std::string>& Argv, int TimeoutMs) {
  if (Argv.empty()) return -1;
  const std::string exe = FindProgram(Argv[0]);
  if (exe.empty()) return -1;
  std::vector<std::string> args = Argv;
  std::vector<char*> cargv = CArgv(args);
  const pid_t pid = SpawnQuiet(exe, cargv, -1);
  return pid ? ExitCodeOf(pid, TimeoutMs) : -1;
}

int RunProgramOutput(const std::vector<std::string>& Argv, std::string& Output, int TimeoutMs, size_t MaxOutput) {
  Output.clear();
  if (Argv.empty()) return -1;
  const std::string exe = FindProgram(Argv[0]);
  if (exe.empty()) return -1;
  std::vector<std::string> args = Argv;
  std::vector<char*> cargv = CArgv(args);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return -1;
  const pid_t pid = SpawnQuiet(exe, cargv, out[1]);
  ::close(out[1]);
  if (!pid) {
    ::close(out[0]);
    return -1;
  }

  // Read until the output closes or the program has ended (a child it left behind may keep
  // the pipe open) or the time is up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  int status = 0;
  bool ended = false;
  char buf[4096];
  for (;;) {
    const int64_t left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd pfd{out[0], POLLIN, 0};
    // Waits at most 20 ms at a time so the loop can notice the program's end. Once the program has
    // ended, a zero timeout only drains data already waiting.
    const int pr = ::poll(&pfd, 1, ended ? 0 : static_cast<int>(std::min<int64_t>(left, 20)));
    if (pr < 0 && errno != EINTR) break;
    if (pr > 0) {
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // Bytes beyond MaxOutput are read and dropped. With MaxOutput 10, 8 bytes kept and 5 read,
      // only 2 are appended.
      Output.append(buf, std::min(MaxOutput - std::min(MaxOutput, Output.size()), static_cast<size_t>(n)));
      continue;
    }
    if (ended) break;  // nothing more is waiting
    // Checked only when no data was ready, so output still in the pipe is read before the exit
    // status ends the loop.
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
  }
  ::close(out[0]);
  if (ended) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const int64_t left = std::max<int64_t>(
      0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
  // The program is not yet reaped, whether the loop ended on end of file, an error or the
  // deadline. It gets whatever time is left (0 when none) before ExitCodeOf kills it.
  return ExitCodeOf(pid, static_cast<int>(left));
}

bool StartDetached(const std::vector<std::string>& Argv, int WaitExitMs) {
  if (Argv.empty()) return false;
  const std::string exe = FindProgram(Argv[0]);
  if (exe.empty()) return false;
  // Everything the children use is prepared here: after fork only async-signal-safe calls.
  std::vector<std::string> args = Argv;
  std::vector<char*> cargv = CArgv(args);
  int errPipe[2];
  // The error pipe is close-on-exec. A successful execve closes the program's write end so the
  // parent's read sees end of file, while a failed exec first writes errno into the pipe.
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
      // Waits in steps of 10 ms. The program's own exit code is passed on when it ends in time,
      // and 0 when it is still running at the end.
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
    // Blocks until every write end is closed. n == 0 means the exec worked, and n > 0 brings the
    // errno of a failed exec or fork.
    n = ::read(errPipe[0], &childErr, sizeof childErr);
  } while (n < 0 && errno == EINTR);
  ::close(errPipe[0]);
  int status = 0;
  // The intermediate child is reaped in every case, so it leaves no zombie, and the program
  // becomes a child of init.
  while (::waitpid(mid, &status, 0) < 0 && errno == EINTR) {
  }
  if (n > 0) return false;  // exec failed
  // Exit status 0 of the intermediate child means the program started, or ended with 0 within
  // WaitExitMs.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> SplitParameters(const std::string& Parameters) {
  std::vector<std::string> out;
  std::string cur;
  bool inQuotes = false, have = false;
  for (char c : Parameters) {
    // A quote toggles grouping and counts as content, so "" gives an empty argument. For example,
    // a "b c" x"y z" splits into a, b c and xy z.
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
