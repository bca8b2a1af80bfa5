/*
 * Checks a variable's name and value, then records it in the registry and, for the current user,
 * in a login-time environment file (and, for BLASTDB, in ~/.ncbirc), before setting it in the
 * running process. Each step runs only after the previous one succeeded, and every refusal or
 * failure goes through Fail, which fills *Why when it is given.
 */
#include "VantorEnv.h"

#include <cstdlib>

#include "AtomicFile.h"
#include "IniFile.h"
#include "PlatformPaths.h"
#include "VantorTPU.h"
#include "VantorRegistry.h"
#include "cIO.h"
#include "cPlatforms.h"

namespace vantor {

namespace {

const char* const kUserEnvKey = "Environment";
const char* const kMachineEnvKey = "System\\CurrentControlSet\\Control\\Session Manager\\Environment";

bool IsVariableName(const std::string& Name) {
  // Only ASCII letters, digits and '_' are allowed, with no leading digit: "BLAST_DB2" passes,
  // "2X" and "A-B" do not.
  if (Name.empty() || (Name[0] >= '0' && Name[0] <= '9')) return false;
  for (char c : Name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// environment.d expands "$" and "${...}" after unquoting, so '$' cannot be written literally;
// control characters would start a new assignment.
bool IsWritableValue(const std::string& Value) {
  for (unsigned char c : Value)
    if (c < 0x20 || c == 0x7F || c == '$') return false;
  return true;
}

// A double-quoted value of an environment.d assignment.
std::string QuotedEnvValue(const std::string& Value) {
  std::string q = "\"";
  for (char c : Value) {
    // Backslash, double quote and backquote get a backslash, so a"b is written as "a\"b".
    if (c == '"' || c == '\\' || c == '`') q += '\\';
    q += c;
  }
  return q + "\"";
}

bool Fail(std::string* Why, const std::string& Reason) {
  if (Why) *Why = Reason;
  return false;
}

}  // namespace

std::string EnvironmentDFile(const std::string& Name) {
  // The name is lower-cased, so BLASTDB goes to 60-vantor-blastdb.conf and names differing only in
  // case share one file.
  return XdgConfigHome() + "/environment.d/60-vantor-" + platform::LowerAscii(Name) + ".conf";
}

std::string NcbircFile() { return HomeFolder() + "/.ncbirc"; }

bool SetEnvVariable(const std::string& Name, const std::string& Value, bool UserLevel, std::string* Why) {
  if (!IsVariableName(Name)) return Fail(Why, "Invalid environment variable name: " + Name);
  if (!IsWritableValue(Value))
    return Fail(Why, "The value of " + Name + " cannot hold line breaks, control characters or '$': " + Value);

  // The machine root needs administrator rights to write; without them the registry refuses, and
  // its message ends up in *Why with nothing written anywhere.
  TRegistry reg(UserLevel ? rkCurrentUser : rkLocalMachine);
  // Windows always has these keys; the stand-in makes them on first use.
  if (!reg.OpenKey(UserLevel ? kUserEnvKey : kMachineEnvKey, true) || !reg.WriteString(Name, Value))
    return Fail(Why, "Cannot write " + Name + " to the registry: " + reg.LastError());

  // The all-users level stops after the registry; only the process environment is set after it.
  if (UserLevel) {
    const std::string envFile = EnvironmentDFile(Name);
    std::string err;
    if (!CreateFolder(ExtractFolder(envFile)) ||
        !WriteFileAtomic(envFile, "# Written by " + AppExeName() + "\n" + Name + "=" + QuotedEnvValue(Value) + "\n",
                         &err))
      return Fail(Why, "Cannot write " + envFile + (err.empty() ? "" : ": " + err));
    if (Name == "BLASTDB") {
      TIniFile rc(NcbircFile());
      if (!rc.WriteString("BLAST", "BLASTDB", Value)) return Fail(Why, "Cannot write " + NcbircFile() + ": " + rc.LastError());
    }
  }
  ::setenv(Name.c_str(), Value.c_str(), 1);
  // A successful call leaves *Why empty, so a stale reason from an earlier call does not survive.
  if (Why) Why->clear();
  return true;
}

}  // namespace vantor
