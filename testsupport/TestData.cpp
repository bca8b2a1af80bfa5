#include "TestData.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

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

}  // namespace testsupport
