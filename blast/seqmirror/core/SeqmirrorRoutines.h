#pragma once
// Small routines of the downloader: its own forms of the time and size texts, dates, free
// space, the names that come from the server, and starting 7-Zip with its output in a file.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace seqmirror {

// Lets the window thread answer while a long step waits (the window installs the pump).
using TPump = std::function<void()>;

// Days since 1899-12-30 of the current local time.
double NowAsDays();
// A moment given in UTC as local days since 1899-12-30 (the clock NowAsDays reads).
double UtcToLocalDays(std::time_t Utc);

// Seconds as "[<d> days ][<h>h ][<m>m ][ <s>s]": hours only when not 0, minutes while the time
// is at most seven days, seconds only when there are no whole days.
std::string SecondsToText(uint32_t Seconds);
// "<n> bytes" below 1 KB, else KB or MB (no larger unit), decimals cut.
std::string BytesToTextShort(int64_t Size, int Decimals);

// Free bytes on the file system holding Path (its nearest existing folder); 0 when none.
int64_t PathFreeSpace(const std::string& Path);
// The file name without folder and without its last extension; a name without '.' unchanged.
std::string FileNameNoExt(const std::string& Path);
// False for a missing file; true when it cannot be opened for reading and writing or another
// program holds a lock on it.
bool IsFileLockedRW(const std::string& FileName);

// A name from the server's listing that can become a file in our folders: not empty, at most
// 255 bytes, no '/', '\' or control character, not "." or "..".
bool IsSafeRemoteName(const std::string& Name);
// Name with control characters shown as '?', for log lines.
std::string PrintableName(const std::string& Name);

// 7-Zip: "7za" in the program's system/ folder, else on PATH; "" when neither has it.
std::string Find7za();
// The place where 7za is expected in the program's system/ folder (for the message).
std::string System7zaPath();

// Runs Argv (Argv[0] a path or a name on PATH) with standard output and error written to
// OutputFile, and waits for it while Pump runs. True when it started and ended (whatever its
// exit code, which the log file tells); false with Error set when it could not be started.
bool ExecuteAndWait(const std::vector<std::string>& Argv, const std::string& OutputFile, const TPump& Pump,
                    std::string* Error = nullptr, int* ExitCode = nullptr);

}  // namespace seqmirror
