/*
 * Assembles the plain-text "[ SYSTEM LOG ]" support report from five sections, each built as
 * tab-aligned "label: value" lines joined by CR LF. ReportApplication, ReportSystem and
 * ReportPaths read the running process, the environment and helper routines themselves.
 * ReportHardware also reads such helpers but, like ReportScreen, takes its screen figures from an
 * RScreenInfo that the caller filled. SystemReport calls the sections in a fixed order and puts
 * two blank lines between them, while OutputDebug writes separately to standard error.
 */
#include "VantorSysReport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "VantorHardID.h"
#include "cIO.h"
#include "cPlatforms.h"
#include "cInternet.h"

namespace vantor {

namespace {

// The report uses CR LF line breaks whatever the platform.
const char* const CRLF = "\r\n";

std::string TrueFalse(bool b) { return b ? "True" : "False"; }

// Adds one trailing slash unless one is already there; an empty path stays empty rather than
// becoming "/".
std::string WithSlash(std::string p) {
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

// The target of the /proc/self/exe link is the running executable's full path; any error while
// reading it prints "n/a".
std::string ExecutablePath() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("n/a") : p.string();
}

// An effective user id of 0 (root) counts as admin rights.
bool HasAdminRights() { return geteuid() == 0; }

// The first system-wide data folder ($XDG_DATA_DIRS).
std::string CommonDataFolder() {
  // XDG_DATA_DIRS is a colon-separated list and only its first entry is used, so
  // "/usr/share:/opt/data" gives "/usr/share/". An unset or empty variable, or a first entry that
  // is not absolute, falls back to "/usr/local/share/".
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string first = dirs && *dirs ? std::string(dirs).substr(0, std::string(dirs).find(':')) : "";
  return first.empty() || first[0] != '/' ? std::string("/usr/local/share/") : WithSlash(first);
}

// Prints Top, Left, Bottom, Right in that order, separated by a comma and two blanks.
std::string RectToStr(const RScreenRect& R) {
  return "Top: " + std::to_string(R.Top) + ",  Left: " + std::to_string(R.Left) +
         ",  Bottom: " + std::to_string(R.Bottom) + ",  Right: " + std::to_string(R.Right);
}

}  // namespace

std::string ReportApplication(const std::string& DataPath) {
  // Called before the choice below, so the per-user data folder is made even when DataPath is
  // given.
  const std::string own = AppDataFolderForce();
  return std::string(" [APPLICATION]") + CRLF + "  Application name: \t" + ExecutablePath() + CRLF +
         "  Application datapath: " + (DataPath.empty() ? own : DataPath) + CRLF +
         "  Application version: \t" + GetAppVersion();
}

std::string ReportSystem() {
  std::string s = std::string(" [SYSTEM]") + CRLF;
  s += "  OS platform: \t" + OSDescription() + CRLF;
  s += "  App has admin rights: " + TrueFalse(HasAdminRights()) + CRLF;
  s += "  Windows up time: \t" + WindowsUpTime();
  return s;
}

std::string ReportHardware(const RScreenInfo& Screens) {
  std::string s = std::string(" [HARDWARE]") + CRLF;
  s += "  Computer name: \t" + ComputerName() + CRLF;
  s += "  Local IP: \t\t" + GetLocalIP() + CRLF;
  s += "  User name: \t\t" + UserName() + CRLF;
  s += "  Total monitors: \t" + std::to_string(Screens.Monitors.size()) + ". Screen res: " +
       std::to_string(Screens.Width) + "x" + std::to_string(Screens.Height) + CRLF;
  // The root file system stands for drive C.
  s += "  C:\\ free space: \t" + DriveFreeSpaceFormat("/") + CRLF;
  const std::string family = CPUFamily();
  s += "  CPU family: \t\t" + (family.empty() ? std::string("n/a") : family) + " / " + CPUVendor() + CRLF;
  // A negative speed means it could not be read and prints "n/a".
  const int mhz = CPUSpeed();
  s += "  CPU theoretic speed: \t" + (mhz < 0 ? std::string("n/a") : std::to_string(mhz) + " MHz") + CRLF;
  s += "  Installed RAM: \t" + TotalRAM() + " (or more)";
  return s;
}

std::string ReportScreen(const RScreenInfo& Screens) {
  std::string s = std::string(" [SCREEN]") + CRLF;
  s += "   Total monitors:\t" + std::to_string(Screens.Monitors.size()) + CRLF;
  s += "   Screen DPI: \t\t" + std::to_string(Screens.Dpi) + CRLF;
  s += "   Screen size: \t" + std::to_string(Screens.Width) + "x" + std::to_string(Screens.Height) + CRLF;
  s += "   Desktop rect:\t" + RectToStr(Screens.Desktop) + CRLF;
  s += "   Workarea rectangle: \t" + RectToStr(Screens.WorkArea) + CRLF;
  // The system's own work-area figure: on Linux the same as the main screen's.
  s += "   Desktop res (API):\t" + RectToStr(Screens.WorkArea) + CRLF;
  s += CRLF;
  s += std::string("  <MONITORS>") + CRLF;
  for (size_t i = 0; i < Screens.Monitors.size(); ++i) {
    const RMonitorInfo& m = Screens.Monitors[i];
    // Monitors are numbered from 1 in the order of Screens.Monitors.
    s += "   Monitor #" + std::to_string(i + 1) + CRLF;
    s += "   Is main: \t\t" + TrueFalse(m.IsMain) + CRLF;
    s += "   Monitor bound rct: \t" + RectToStr(m.Bounds) + CRLF;
    s += "   Workarea rect: \t" + RectToStr(m.WorkArea) + CRLF;
    s += CRLF;
  }
  // This last line has no CR LF, keeping the rule that no section ends with a line break.
  s += "    Monitor resolution by API: " + std::to_string(Screens.MainWindowMonitorWidth) + "x" +
       std::to_string(Screens.MainWindowMonitorHeight);
  return s;
}

std::string ReportPaths() {
  const std::string na = "n/a";
  std::string s = std::string(" [PATHS]") + CRLF;
  // Folders with no Linux counterpart keep their labels and print "n/a".
  s += "  Windows: \t\t" + na + CRLF;
  s += "  System: \t\t" + na + CRLF;
  s += "  Program Files: \t" + na + CRLF;
  s += "  Program Files cmn: \t" + na + CRLF;
  // Linux keeps no roaming/local split: both are the user's data folder.
  s += "  APPDATA: \t\t" + GetSpecialFolder(sfAppData, false) + CRLF;
  s += "  LOCAL APPDATA: \t" + GetSpecialFolder(sfAppData, false) + CRLF;
  s += "  COMMON APPDATA: \t" + CommonDataFolder() + CRLF;
  s += "  COMMON DOCUMENTS: \t" + na + CRLF;
  s += "  PERSONAL: \t\t" + GetMyDocuments();
  return s;
}

std::string SystemReport(const std::string& DataPath, const RScreenInfo& Screens) {
  // Three CR LF: the end of a section's last line, plus two blank lines before the next header.
  const std::string gap = std::string(CRLF) + CRLF + CRLF;
  return std::string("[ SYSTEM LOG ]") + gap + ReportApplication(DataPath) + gap + ReportSystem() + gap +
         ReportHardware(Screens) + gap + ReportScreen(Screens) + gap + ReportPaths();
}

// A TAB and a newline follow Text, and the flush pushes the line out at once.
void OutputDebug(const std::string& Text) { std::cerr << Text << "\t\n" << std::flush; }

}  // namespace vantor
