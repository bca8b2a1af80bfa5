#pragma once
// Helpers shared by the test programs: real files from the shared test-data folder and
// scratch folders that clean up after themselves.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

// Folder of the shared real test files ("" when it is absent).
std::string TestDataDir();

// Full path of a file under the test-data folder, or "" when the folder or file is absent.
std::string TestDataFile(const std::string& relative);

// A fresh folder under the system temp folder, removed with its contents on destruction.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return FPath; }
  // The folder as text, ending with '/'.
  std::string str() const { return FPath.string() + "/"; }
  std::filesystem::path operator/(const std::string& name) const { return FPath / name; }

private:
  std::filesystem::path FPath;
};

// Environment variables changed for one test, restored (or removed again) on destruction.
class ScopedEnv {
public:
  ScopedEnv() = default;
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  void Set(const std::string& Name, const std::string& Value);

private:
  std::map<std::string, std::optional<std::string>> FSaved;
};

// Reads a whole file as bytes ("" when unreadable).
std::string ReadAll(const std::filesystem::path& file);
// Writes bytes to a file, creating it.
void WriteAll(const std::filesystem::path& file, const std::string& bytes);

// Waits until process Pid has a handler for Signal (from /proc/<pid>/status), so a test that
// sends it does not race the program's start under load. False on time-out or when Pid is gone.
bool WaitUntilCatching(long long Pid, int Signal, int TimeoutMs);
// Waits until process Pid no longer has a handler for Signal (a handler that gives it back to
// its default action once it ran). False on time-out or when Pid is gone.
bool WaitUntilNotCatching(long long Pid, int Signal, int TimeoutMs);

// Makes a folder unwritable for this process and the programs it starts, and writable again on
// destruction: its write bits go, and where they do not count (for root) it is also made
// immutable (the file system's attribute, as chattr +i). Unwritable() says whether a file can
// no longer be made in it; tests skip the case when the file system offers neither means.
class UnwritableFolder {
public:
  explicit UnwritableFolder(std::filesystem::path Folder);
  ~UnwritableFolder();
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;
  bool Unwritable() const { return FUnwritable; }
  // How it was made so, for a skip message or a trace.
  const std::string& How() const { return FHow; }

private:
  std::filesystem::path FFolder;
  std::filesystem::perms FPerms{};
  bool FImmutable = false;
  bool FUnwritable = false;
  std::string FHow;
};

// Runs Script with Debian's /usr/bin/python3 through an argument vector (never a shell), for the
// independent peers (Biopython) that tests compare with. A script exits with 3 when its imports
// are missing. rpMissing (Why says what) means the peer is not installed: skip.
enum class TPeerRun { rpOk, rpMissing, rpFailed };
TPeerRun RunPythonPeer(const std::string& Script, const std::vector<std::string>& Args, std::string& Why);

}  // namespace testsupport

// Skips the current test with a visible message when a shared test file is absent.
#define REQUIRE_TESTDATA(var, relative)                                              \
  const std::string var = ::testsupport::TestDataFile(relative);                    \
  if (var.empty()) GTEST_SKIP() << "shared test data absent: " << (relative)
