#pragma once
// Starting programs with an argument vector. No command line is ever given to a shell, so
// names, folders and arguments from outside reach the program exactly as they are.
#include <string>
#include <vector>

namespace vantor {

// Full path of a program: a name holding '/' is taken as it is (when executable), else it is
// looked up on PATH. "" when not found.
std::string FindProgram(const std::string& Name);

// Runs Argv[0] (looked up on PATH) with its output discarded and waits for it, at most
// TimeoutMs (then it is killed). The exit code, or -1 when it could not start, was killed or
// died by a signal.
int RunProgram(const std::vector<std::string>& Argv, int TimeoutMs = 30000);
// The same, keeping what the program writes to its standard output (at most MaxOutput bytes;
// more is read and dropped, so a chatty program never blocks on a full pipe).
int RunProgramOutput(const std::vector<std::string>& Argv, std::string& Output, int TimeoutMs = 30000,
                     size_t MaxOutput = 1 << 20);

// Starts Argv[0] (looked up on PATH) detached from this process: it outlives the caller and
// leaves no zombie behind. False when it could not be started. When WaitExitMs > 0 and the
// program ends within that time, its exit code decides (0 = success); one still running then
// counts as started.
bool StartDetached(const std::vector<std::string>& Argv, int WaitExitMs = 0);

// Splits a Windows-style parameter text into arguments: blanks separate them, double quotes
// group blanks into one argument and are dropped. Nothing else is interpreted.
std::vector<std::string> SplitParameters(const std::string& Parameters);

}  // namespace vantor
