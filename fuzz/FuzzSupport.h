#pragma once
// What the fuzz targets share: the input as bytes, a scratch folder of this process for readers
// that take a file name, and a check that stops the run as a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace fuzz {

inline std::string Bytes(const uint8_t* Data, size_t Size) { return {reinterpret_cast<const char*>(Data), Size}; }

// "<TMPDIR or /tmp>/fuzz_<pid>/" + Name; the folder is made on first use.
inline std::string ScratchPath(const std::string& Name) {
  static const std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string d = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_" + std::to_string(::getpid()) + "/";
    ::mkdir(d.c_str(), 0700);
    return d;
  }();
  return dir + Name;
}

// Writes Bytes as the scratch file Name and returns its path.
inline std::string ScratchFile(const std::string& Name, const std::string& Bytes) {
  const std::string path = ScratchPath(Name);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!Bytes.empty() && std::fwrite(Bytes.data(), 1, Bytes.size(), f) != Bytes.size()) std::abort();
  std::fclose(f);
  return path;
}

}  // namespace fuzz

// A broken promise of the reader: libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(cond) \
  do {                   \
    if (!(cond)) __builtin_trap(); \
  } while (0)
