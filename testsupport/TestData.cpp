#include "TestData.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

extern char** environ;

namespace testsupport {

std::string TestDataDir() {
  const char* env = std::getenv("SUITE_TESTDATA");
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
  return fs::exists(full, ec) ? full : std::string();
}

ScopedEnv::~ScopedEnv() {
  for (const auto& [name, old] : FSaved) {
    if (old) setenv(name.c_str(), old->c_str(), 1);
    else unsetenv(name.c_str());
  }
}

void ScopedEnv::Set(const std::string& Name, const std::string& Value) {
  if (!FSaved.count(Name)) {
    const char* v = std::getenv(Name.c_str());
    FSaved[Name] = v ? std::optional<std::string>(v) : std::nullopt;
  }
  setenv(Name.c_str(), Value.c_str(), 1);
}

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path p = fs::temp_directory_path() / ("suite-test-" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      FPath = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(FPath, ec);
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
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
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
    Why = "Biopython (python3-biopython) is not installed";
    return TPeerRun::rpMissing;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return TPeerRun::rpOk;
  Why = "python failed";
  return TPeerRun::rpFailed;
}

bool WaitUntilCatching(long long Pid, int Signal, int TimeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  const std::string status = "/proc/" + std::to_string(Pid) + "/status";
  for (;;) {
    std::ifstream in(status);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("SigCgt:", 0) == 0) {
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        if (mask & (1ULL << (Signal - 1))) return true;
      }
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace testsupport
