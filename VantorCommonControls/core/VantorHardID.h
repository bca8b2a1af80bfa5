#pragma once
// Machine and program information for the support report and the memory figures of the
// information window. Linux sources: /proc, uname, sysinfo, the CPU identification instruction.
#include <cstdint>
#include <string>

namespace vantor {

// Program version. Linux executables carry no version resource: the program registers its
// version once at start; until then (or after 0.0.0.0) GetAppVersion is "0".
void SetAppFileVersion(uint16_t Major, uint16_t Minor, uint16_t Release, uint16_t Build);
std::string GetAppVersion();       // "major.minor.release.build", or "0"
std::string GetAppVersionShort();  // "major.minor.release", or "0"

// Operating system and user.
std::string OSDescription();  // distribution, kernel name, release and build, machine, 32/64-bit
std::string ComputerName();   // host name
std::string UserName();       // login name, trimmed and upper-cased
std::string WindowsUpTime();  // time since boot ("1h:30m :0s", "2 days 3h:4m")

// Memory. Byte figures are 64-bit.
std::string TotalRAM();  // installed memory in GB, 2 decimals cut
std::string FreeRAM();   // available memory, FormatBytesHW with 2 decimals
int MemoryLoad();        // percent of the memory in use
// 4 total page file (memory + swap), 5 available page file, 6 total virtual address space,
// 7 available virtual address space, in bytes; 0 for any other selector.
uint64_t GetMemStatus(int Selector);
std::string MemStatusMB(int Selector);  // GetMemStatus / 2^20 with 1 decimal + " MB"
// 1 working set, 2 page faults, 3 peak working set, 4..7 pools (none on Linux: 0), 8 virtual
// size, 9 peak virtual size; 0 when the counters cannot be read. Any other selector is an
// assertion failure.
uint64_t ProcessMemory(int Selector);
std::string PeakMemUsed();
std::string CurrentMemUsed();
// Returns freed heap memory to the system.
void TrimWorkingSet();

// Processor.
std::string CPUVendor();  // 12 characters of the identification instruction, or "Unknown CPU vendor"
std::string CPUFamily();  // "<machine> Family f Model m Stepping s"; empty when unknown
int CPUSpeed();           // MHz (the highest clock when known); -1 when unknown

// Number texts: Real2StrHW keeps the decimal point with 0 decimals; FormatBytesHW writes
// " Huge size!" from 2^40 bytes on.
std::string Real2StrHW(int Decimals, double Value);
std::string FormatBytesHW(int Decimals, int64_t Bytes);

}  // namespace vantor
