#pragma once
// The user's environment variables, as the programs set them on Windows (the "Environment"
// registry key plus a broadcast to running programs). On Linux a user variable is written to
// the registry stand-in's "Environment" key and to ~/.config/environment.d/, which the session
// reads at the next login; BLASTDB also goes to ~/.ncbirc ([BLAST] BLASTDB=), which BLAST+
// reads at every run, so it takes effect at once. Nothing on Linux can change the environment
// of programs already running.
#include <string>

namespace vantor {

// Sets Name to Value for the current user (UserLevel) or for all users (the local machine's
// Environment key; needs administrator rights) and in the running process. A name that is no
// variable name and a value holding control characters or '$' (which the session's
// environment files would expand) are refused before anything is written. False, with the
// reason in *Why, when refused or a write failed.
bool SetEnvVariable(const std::string& Name, const std::string& Value, bool UserLevel, std::string* Why = nullptr);

// Where the user level writes.
std::string EnvironmentDFile(const std::string& Name);  // ~/.config/environment.d/60-vantor-<name>.conf
std::string NcbircFile();                                // ~/.ncbirc

}  // namespace vantor
