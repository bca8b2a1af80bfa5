#pragma once
// The few path helpers of the shell and registry stand-ins that the shared path routines
// (cIO, cPlatforms) do not offer.
#include <string>

namespace vantor::platform {

// First folder of $XDG_DATA_DIRS (default /usr/local/share), with '/': where all-users
// desktop entries and MIME packages go.
std::string XdgDataDirFirst();
// The running program ("" when unknown).
std::string ExecutablePath();
// File name without folder.
std::string NameOf(const std::string& Path);
// A form of Text usable as a file name: '/' and control characters become '_'.
std::string SafeFileName(const std::string& Text);
std::string LowerAscii(std::string s);

}  // namespace vantor::platform
