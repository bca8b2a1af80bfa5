/*
 * Collects machine, user, memory and CPU figures for a report. It reads /proc files through
 * ReadProcPairs, plus uname, sysinfo, getrlimit and the CPU identification instruction. Byte
 * counts go through FormatBytesHW and decimals through CutDecimals, which cuts digits instead of
 * rounding. The program version is the only shared state: a pair of strings guarded by one mutex.
 */
#include "VantorHardID.h"

#include <malloc.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "VantorAssert.h"

namespace vantor {

namespace {

// Guards gVersion and gVersionShort, which SetAppFileVersion writes and the getters copy out.
std::mutex gVersionMutex;
std::string gVersion = "0";
std::string gVersionShort = "0";

std::string TrimBlanks(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// "key : value" pairs of a /proc file; for /proc/cpuinfo only the first processor's block.
std::map<std::string, std::string> ReadProcPairs(const char* path, char sep) {
  std::map<std::string, std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) {
      // A blank line after the first pairs ends the read, which in /proc/cpuinfo keeps only the
      // first processor. Blank lines before any pair are skipped.
      if (!out.empty()) break;
      continue;
    }
    const size_t p = line.find(sep);
    if (p == std::string::npos) continue;
    // emplace keeps the first value when a key repeats.
    out.emplace(TrimBlanks(line.substr(0, p)), TrimBlanks(line.substr(p + 1)));
  }
  return out;
}

// A "/proc/meminfo"-style value in kB, as bytes; 0 when absent.
uint64_t KbValue(const std::map<std::string, std::string>& m, const char* key) {
  auto it = m.find(key);
  if (it == m.end()) return 0;
  // strtoull stops at the space, so "16384 kB" gives 16384 * 1024 = 16777216 bytes.
  return std::strtoull(it->second.c_str(), nullptr, 10) * 1024u;
}

std::map<std::string, std::string> MemInfo() { return ReadProcPairs("/proc/meminfo", ':'); }

// Shortest decimal text with 15 significant digits, "." as separator; exponent as "1E20".
std::string FloatText(double v) {
  char buf[64];
  // %G switches to an exponent below 1E-4 or from 1E15 on. 1e20 prints as "1E+20" and is rewritten
  // to "1E20", and 1e-5 ("1E-05") becomes "1E-5".
  std::snprintf(buf, sizeof buf, "%.15G", v);
  std::string s = buf;
  const size_t e = s.find('E');
  if (e != std::string::npos) {
    std::string mant = s.substr(0, e);
    std::string ex = s.substr(e + 1);
    const bool neg = !ex.empty() && ex[0] == '-';
    if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) ex.erase(0, 1);
    while (ex.size() > 1 && ex[0] == '0') ex.erase(0, 1);
    s = mant + "E" + (neg ? "-" : "") + ex;
  }
  return s;
}

// Cuts (never rounds) after Decimals digits behind the point. Exponent forms stay whole.
std::string CutDecimals(int Decimals, double Value, bool KeepPoint) {
  VASSERT_MSG(!std::isnan(Value), "Float number is NAN!");
  std::string s = FloatText(Value);
  if (s.find('E') != std::string::npos) return s;
  const size_t dot = s.find('.');
  if (dot == std::string::npos) return s;
  // "12.75" gives "12." with KeepPoint and "12" without it. A text without a dot, such as "3", is
  // returned unchanged.
  if (Decimals <= 0) return s.substr(0, KeepPoint ? dot + 1 : dot);
  // With 2 decimals, "12.3456" gives "12.34"; shorter texts stay whole.
  return s.substr(0, std::min(s.size(), dot + 1 + static_cast<size_t>(Decimals)));
}

}  // namespace

std::string Real2StrHW(int Decimals, double Value) { return CutDecimals(Decimals, Value, true); }

std::string FormatBytesHW(int Decimals, int64_t Bytes) {
  if (Bytes == 0) return "0 Bytes";
  // Negative counts also land here, as "-5 bytes".
  if (Bytes < 1024) return std::to_string(Bytes) + " bytes";
  const double b = static_cast<double>(Bytes);
  // 1536 bytes gives 1.5, so the text is "1.5 KB".
  if (Bytes < (int64_t{1} << 20)) return CutDecimals(Decimals, b / 1024.0, false) + " KB";
  if (Bytes < (int64_t{1} << 30)) return CutDecimals(Decimals, b / 1048576.0, false) + " MB";
  if (Bytes < (int64_t{1} << 40)) return CutDecimals(Decimals, b / 1073741824.0, false) + " GB";
  return " Huge size!";
}

void SetAppFileVersion(uint16_t Major, uint16_t Minor, uint16_t Release, uint16_t Build) {
  std::lock_guard<std::mutex> lock(gVersionMutex);
  // Four zeros reset both texts to "0".
  if (Major == 0 && Minor == 0 && Release == 0 && Build == 0) {
    gVersion = gVersionShort = "0";
    return;
  }
  gVersionShort = std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Release);
  gVersion = gVersionShort + "." + std::to_string(Build);
}

std::string GetAppVersion() {
  std::lock_guard<std::mutex> lock(gVersionMutex);
  return gVersion;
}

std::string GetAppVersionShort() {
  std::lock_guard<std::mutex> lock(gVersionMutex);
  return gVersionShort;
}

std::string OSDescription() {
  std::string distro;
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      // Every PRETTY_NAME line overwrites the last one, so the last one in the file wins.
      distro = line.substr(12);
      // Drops the first and last character once the first one is a quote.
      if (distro.size() >= 2 && (distro.front() == '"' || distro.front() == '\''))
        distro = distro.substr(1, distro.size() - 2);
    }
  }
  utsname u{};
  std::string kernel = "n/a";
  std::string machine;
  if (uname(&u) == 0) {
    kernel = std::string(u.sysname) + " " + u.release + " (" + u.version + ")";
    machine = u.machine;
  }
  std::string out = distro.empty() ? kernel : distro + ", " + kernel;
  if (!machine.empty()) out += ", " + machine;
  // Pointer size describes this build, not the kernel.
  out += sizeof(void*) == 8 ? ", 64-bit" : ", 32-bit";
  return out;
}

std::string ComputerName() {
  char host[256] = {};
  // size - 1 keeps a terminating zero in the zero-filled buffer even when the name is truncated.
  if (gethostname(host, sizeof host - 1) != 0) return "n/a";
  return host;
}

std::string UserName() {
  std::string name;
  passwd pw{};
  passwd* found = nullptr;
  char buf[4096];
  if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &found) == 0 && found) name = found->pw_name;
  // Falls back to $USER when the password entry cannot be read or has no name.
  if (name.empty())
    if (const char* env = std::getenv("USER")) name = env;
  name = TrimBlanks(name);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

std::string WindowsUpTime() {
  double secs = -1;
  std::ifstream in("/proc/uptime");
  if (!(in >> secs) || secs < 0) return "n/a";
  // Whole days, then the hour of the day, minutes, and seconds only for less than a day.
  const auto total = static_cast<uint64_t>(secs);
  const uint64_t days = total / 86400, hours = total / 3600 % 24, minutes = total / 60 % 60,
                 seconds = total % 60;
  std::string out;
  if (days > 0) out += std::to_string(days) + " days ";
  if (hours != 0) out += std::to_string(hours) + "h:";
  out += std::to_string(minutes) + "m";
  if (days == 0) out += " :" + std::to_string(seconds) + "s";
  return out;
}

std::string TotalRAM() {
  struct sysinfo si {};
  if (sysinfo(&si) != 0) return "n/a";
  // totalram counts units of mem_unit bytes.
  const double bytes = static_cast<double>(si.totalram) * si.mem_unit;
  return Real2StrHW(2, bytes / 1073741824.0) + " GB";
}

std::string FreeRAM() {
  const auto m = MemInfo();
  return FormatBytesHW(2, static_cast<int64_t>(KbValue(m, "MemAvailable")));
}

int MemoryLoad() {
  const auto m = MemInfo();
  const uint64_t total = KbValue(m, "MemTotal");
  const uint64_t avail = KbValue(m, "MemAvailable");
  // Guards against division by zero and against underflow of total - avail. Total 16000000 kB with
  // 4000000 kB available gives 75.
  if (total == 0 || avail > total) return 0;
  return static_cast<int>((total - avail) * 100 / total);
}

uint64_t GetMemStatus(int Selector) {
  switch (Selector) {
    case 4: {
      const auto m = MemInfo();
      return KbValue(m, "MemTotal") + KbValue(m, "SwapTotal");
    }
    case 5: {
      const auto m = MemInfo();
      return KbValue(m, "MemAvailable") + KbValue(m, "SwapFree");
    }
    case 6:
    case 7: {
      // The user address space: the process limit when one is set, else the usual 47 bits.
      uint64_t total = sizeof(void*) == 8 ? (uint64_t{1} << 47) : (uint64_t{3} << 30);
      rlimit rl{};
      if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) total = rl.rlim_cur;
      if (Selector == 6) return total;
      const uint64_t used = ProcessMemory(8);
      // Available space is the limit minus VmSize, never below 0.
      return used < total ? total - used : 0;
    }
    default:
      return 0;
  }
}

std::string MemStatusMB(int Selector) {
  return CutDecimals(1, static_cast<double>(GetMemStatus(Selector)) / 1048576.0, false) + " MB";
}

uint64_t ProcessMemory(int Selector) {
  // A selector outside 1..9 throws EAssertionFailed.
  VASSERT_MSG(Selector >= 1 && Selector <= 9, "ProcessMemory: unknown selector " + std::to_string(Selector));
  if (Selector == 2) {
    rusage ru{};
    if (getrusage(RUSAGE_SELF, &ru) != 0) return 0;
    // Minor and major page faults together.
    return static_cast<uint64_t>(ru.ru_minflt) + static_cast<uint64_t>(ru.ru_majflt);
  }
  // Indexed by selector. A null entry, including the unused index 0, yields 0.
  static const char* const keys[10] = {nullptr, "VmRSS", nullptr, "VmHWM", nullptr,
                                       nullptr, nullptr, nullptr, "VmSize", "VmPeak"};
  if (!keys[Selector]) return 0;  // paged and non-paged pools: no such thing here
  return KbValue(ReadProcPairs("/proc/self/status", ':'), keys[Selector]);
}

std::string PeakMemUsed() { return FormatBytesHW(2, static_cast<int64_t>(ProcessMemory(3))); }
std::string CurrentMemUsed() { return FormatBytesHW(2, static_cast<int64_t>(ProcessMemory(1))); }

// glibc malloc_trim(0) gives free heap memory back to the system.
void TrimWorkingSet() { malloc_trim(0); }

std::string CPUVendor() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(0, &a, &b, &c, &d)) {
    char v[13] = {};
    // Leaf 0 stores the 12 vendor bytes in EBX, EDX, ECX, in that order. The 13th byte stays zero
    // as the terminator.
    std::memcpy(v, &b, 4);
    std::memcpy(v + 4, &d, 4);
    std::memcpy(v + 8, &c, 4);
    return v;
  }
#endif
  const auto info = ReadProcPairs("/proc/cpuinfo", ':');
  auto it = info.find("vendor_id");
  return it != info.end() && !it->second.empty() ? it->second : "Unknown CPU vendor";
}

std::string CPUFamily() {
  const auto info = ReadProcPairs("/proc/cpuinfo", ':');
  auto get = [&](const char* k) {
    auto it = info.find(k);
    return it == info.end() ? std::string() : it->second;
  };
  // Without a "cpu family" key in /proc/cpuinfo, the result is empty.
  if (get("cpu family").empty()) return "";
  utsname u{};
  const std::string machine = uname(&u) == 0 ? u.machine : "";
  return machine + " Family " + get("cpu family") + " Model " + get("model") + " Stepping " + get("stepping");
}

int CPUSpeed() {
  std::ifstream in("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
  long khz = 0;
  // The sysfs value is in kHz, so 3600000 gives 3600.
  if (in >> khz && khz > 0) return static_cast<int>(khz / 1000);
  const auto info = ReadProcPairs("/proc/cpuinfo", ':');
  auto it = info.find("cpu MHz");
  // Otherwise the fractional "cpu MHz" of the first processor is truncated.
  if (it != info.end() && !it->second.empty()) return static_cast<int>(std::strtod(it->second.c_str(), nullptr));
  return -1;
}

}  // namespace vantor
