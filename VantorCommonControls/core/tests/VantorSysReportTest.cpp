/*
 * Tests the text system report and the hardware figures beside it. The report tests point HOME and
 * the XDG folders at a temporary directory through scoped environment variables and set the
 * program-wide AppName with ScopedAppName, so paths in the output are known in advance. The screen
 * section gets a fixed two-monitor RScreenInfo instead of the real one, so its text can be
 * compared exactly. Values read from the live machine (OS, IP address, disk, memory, user name)
 * are checked only for their shape with regular expressions or for their order against related
 * figures.
 */
#include "VantorSysReport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "IOTestEnv.h"
#include "TestData.h"
#include "VantorAssert.h"
#include "VantorHardID.h"
#include "cIO.h"

namespace {

namespace fs = std::filesystem;

using EnvVar = iotest::ScopedEnv;

// The program-wide name, set for one test.
class ScopedAppName {
public:
  // Keeps the current AppName and sets the new one; the destructor puts the old one back even when
  // a failed assertion ends the test early.
  explicit ScopedAppName(const std::string& name) : FOld(AppName) { AppName = name; }
  ~ScopedAppName() { AppName = FOld; }

private:
  std::string FOld;
};

// The main monitor at the origin with a work area 40 pixels shorter, and a 1920x1200 monitor to
// its right whose work area is the whole monitor; the desktop spans both.
vantor::RScreenInfo TwoMonitors() {
  vantor::RScreenInfo s;
  s.Monitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
                {{1920, 0, 3840, 1200}, {1920, 0, 3840, 1200}, false}};
  s.Dpi = 96;
  s.Width = 1920;
  s.Height = 1080;
  s.Desktop = {0, 0, 3840, 1200};
  s.WorkArea = {0, 0, 1920, 1040};
  s.MainWindowMonitorWidth = 1920;
  s.MainWindowMonitorHeight = 1080;
  return s;
}

TEST(SysReport, LayoutWithTwoMonitors) {
  testsupport::TempDir home;
  EnvVar h("HOME", home.path().string());
  EnvVar d("XDG_DATA_HOME", home.str() + "data");
  EnvVar c("XDG_CONFIG_HOME", home.str() + "config");
  ScopedAppName app("Report Test");
  const std::string r = vantor::SystemReport("", TwoMonitors());

  // rfind at position 0 checks the report begins with this header.
  ASSERT_EQ(r.rfind("[ SYSTEM LOG ]\r\n\r\n\r\n [APPLICATION]\r\n  Application name: \t", 0), 0u) << r;
  size_t last = 0;
  // Each section must follow three CRLFs, and each must come after the previous one, which checks
  // their order.
  for (const char* sec : {" [APPLICATION]", " [SYSTEM]", " [HARDWARE]", " [SCREEN]", " [PATHS]"}) {
    const size_t at = r.find(std::string("\r\n\r\n\r\n") + sec + "\r\n");
    ASSERT_NE(at, std::string::npos) << sec;
    EXPECT_GT(at, last) << sec;
    last = at;
  }
  // Rectangles print as Top, Left, Bottom, Right; monitors count from 1, and the last line, with
  // no line break, takes MainWindowMonitorWidth and MainWindowMonitorHeight.
  const std::string screen =
      " [SCREEN]\r\n"
      "   Total monitors:\t2\r\n"
      "   Screen DPI: \t\t96\r\n"
      "   Screen size: \t1920x1080\r\n"
      "   Desktop rect:\tTop: 0,  Left: 0,  Bottom: 1200,  Right: 3840\r\n"
      "   Workarea rectangle: \tTop: 0,  Left: 0,  Bottom: 1040,  Right: 1920\r\n"
      "   Desktop res (API):\tTop: 0,  Left: 0,  Bottom: 1040,  Right: 1920\r\n"
      "\r\n"
      "  <MONITORS>\r\n"
      "   Monitor #1\r\n"
      "   Is main: \t\tTrue\r\n"
      "   Monitor bound rct: \tTop: 0,  Left: 0,  Bottom: 1080,  Right: 1920\r\n"
      "   Workarea rect: \tTop: 0,  Left: 0,  Bottom: 1040,  Right: 1920\r\n"
      "\r\n"
      "   Monitor #2\r\n"
      "   Is main: \t\tFalse\r\n"
      "   Monitor bound rct: \tTop: 0,  Left: 1920,  Bottom: 1200,  Right: 3840\r\n"
      "   Workarea rect: \tTop: 0,  Left: 1920,  Bottom: 1200,  Right: 3840\r\n"
      "\r\n"
      "    Monitor resolution by API: 1920x1080";
  EXPECT_EQ(vantor::ReportScreen(TwoMonitors()), screen);
  // The screen section sits unchanged in the full report, directly before the paths section.
  EXPECT_NE(r.find(screen + "\r\n\r\n\r\n [PATHS]\r\n"), std::string::npos);
  EXPECT_NE(r.find("  Total monitors: \t2. Screen res: 1920x1080\r\n"), std::string::npos);
  // The report ends with the last path, without a line break.
  EXPECT_EQ(r.substr(r.size() - (home.str().size() + 14)), "  PERSONAL: \t\t" + home.str());
}

// The application's own data folder, named after AppName under XDG_DATA_HOME, is created even when
// the caller passes another path, and that path is printed as given.
TEST(SysReport, DataFolderIsCreatedAlsoWithAGivenPath) {
  testsupport::TempDir home;
  EnvVar d("XDG_DATA_HOME", home.str() + "share");
  ScopedAppName app("Report Test");
  const fs::path own = home.path() / "share" / "Report Test";
  ASSERT_FALSE(fs::exists(own));
  const std::string given = vantor::ReportApplication("/somewhere/else/");
  EXPECT_TRUE(fs::is_directory(own));
  EXPECT_NE(given.find("\r\n  Application datapath: /somewhere/else/\r\n"), std::string::npos) << given;
  const std::string dflt = vantor::ReportApplication("");
  // With no path given, the report shows the own folder with a trailing slash.
  EXPECT_NE(dflt.find("  Application datapath: " + own.string() + "/\r\n"), std::string::npos) << dflt;
  // The application line names this executable by its full path.
  std::smatch m;
  // Captures the absolute path written after the label, up to the carriage return.
  ASSERT_TRUE(std::regex_search(dflt, m, std::regex("Application name: \t(/[^\r]*)\r\n")));
  EXPECT_EQ(fs::path(m[1].str()).filename(), "vantor_core_tests");
}

TEST(SysReport, SectionsHoldSaneLinuxValues) {
  const std::string sys = vantor::ReportSystem();
  EXPECT_NE(sys.find("  OS platform: \t"), std::string::npos);
  EXPECT_NE(sys.find("Linux"), std::string::npos) << sys;
  // The admin flag is expected to follow the effective user id: True only for 0.
  EXPECT_NE(sys.find(std::string("  App has admin rights: ") + (geteuid() == 0 ? "True" : "False") + "\r\n"),
            std::string::npos);
  // Days, hours and seconds are optional, minutes are not; the $ requires the up-time line to end
  // the section with no line break.
  EXPECT_TRUE(std::regex_search(sys, std::regex("Windows up time: \t((\\d+ days )?(\\d+h:)?\\d+m( :\\d+s)?)$")))
      << sys;

  const std::string hw = vantor::ReportHardware(TwoMonitors());
  EXPECT_NE(hw.find("  Computer name: \t" + vantor::ComputerName() + "\r\n"), std::string::npos);
  // Either a dotted IPv4 address or the text for none.
  EXPECT_TRUE(std::regex_search(hw, std::regex("Local IP: \t\t(\\d+\\.\\d+\\.\\d+\\.\\d+|No IP Address)\r\n"))) << hw;
  EXPECT_TRUE(std::regex_search(hw, std::regex("C:\\\\ free space: \t\\d+(\\.\\d)? (bytes|KB|MB|GB|TB)\r\n"))) << hw;
  // At most two decimals, and this line ends the hardware section.
  EXPECT_TRUE(std::regex_search(hw, std::regex("Installed RAM: \t\\d+(\\.\\d{1,2})? GB \\(or more\\)$"))) << hw;
  EXPECT_TRUE(std::regex_search(hw, std::regex("CPU family: \t\t.+ / .{1,}\r\n"))) << hw;

  const std::string user = vantor::UserName();
  EXPECT_FALSE(user.empty());
  // The user name is expected to contain no lower-case ASCII letter, space or tab.
  EXPECT_EQ(user.find_first_of("abcdefghijklmnopqrstuvwxyz \t"), std::string::npos) << user;
}

TEST(SysReport, PathsFollowTheXdgFolders) {
  testsupport::TempDir home;
  EnvVar h("HOME", home.path().string());
  EnvVar d("XDG_DATA_HOME", home.str() + "d");
  EnvVar c("XDG_CONFIG_HOME", home.str() + "c");
  fs::create_directories(home / "c");
  // The documents entry uses $HOME, so the report must expand it to the temporary home.
  testsupport::WriteAll(home / "c" / "user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  const std::string p = vantor::ReportPaths();
  EXPECT_NE(p.find("  Windows: \t\tn/a\r\n"), std::string::npos) << p;
  // Both APPDATA lines are expected to show XDG_DATA_HOME with a trailing slash.
  EXPECT_NE(p.find("  APPDATA: \t\t" + home.str() + "d/\r\n"), std::string::npos) << p;
  EXPECT_NE(p.find("  LOCAL APPDATA: \t" + home.str() + "d/\r\n"), std::string::npos) << p;
  // 5 is the length of "Docs/", 14 that of the PERSONAL label.
  EXPECT_EQ(p.substr(p.size() - (home.str().size() + 5 + 14)), "  PERSONAL: \t\t" + home.str() + "Docs/");
}

TEST(HardID, VersionNumberTexts) {
  vantor::SetAppFileVersion(4, 30, 0, 15);
  EXPECT_EQ(vantor::GetAppVersion(), "4.30.0.15");
  EXPECT_EQ(vantor::GetAppVersionShort(), "4.30.0");
  // An all-zero version prints as a bare "0" in both forms.
  vantor::SetAppFileVersion(0, 0, 0, 0);  // as a program that registered none
  EXPECT_EQ(vantor::GetAppVersion(), "0");
  EXPECT_EQ(vantor::GetAppVersionShort(), "0");

  struct Case {
    int dec;
    int64_t bytes;
    const char* text;
  } bytes[] = {{1, 0, "0 Bytes"},           {2, 1023, "1023 bytes"},     {2, -5, "-5 bytes"},
               {2, 1536, "1.5 KB"},          {0, 1536, "1 KB"},           {2, 5 << 20, "5 MB"},
               {2, (int64_t{1} << 40) - 1, "1023.99 GB"}, {2, int64_t{1} << 40, " Huge size!"},
               {2, int64_t{1} << 62, " Huge size!"}};
  // Zero prints "Bytes" with a capital, sizes below 1024 "bytes"; decimals are cut (1536 with no
  // decimals gives "1 KB", one byte under 2^40 gives 1023.99 GB), and from 2^40 up no unit is
  // used, only the huge-size text with its leading space.
  for (const auto& c : bytes) EXPECT_EQ(vantor::FormatBytesHW(c.dec, c.bytes), c.text) << c.bytes;

  EXPECT_EQ(vantor::Real2StrHW(2, 3.14159), "3.14");
  EXPECT_EQ(vantor::Real2StrHW(2, 2.999), "2.99");  // cut, not rounded
  // Unlike Real2Str in VantorTPU, this variant keeps the point when no decimals are asked.
  EXPECT_EQ(vantor::Real2StrHW(0, 7.9), "7.");       // the point stays
  EXPECT_EQ(vantor::Real2StrHW(2, 5), "5");
  EXPECT_EQ(vantor::Real2StrHW(2, 1e20), "1E20");
  EXPECT_THROW(vantor::Real2StrHW(2, std::nan("")), vantor::EAssertionFailed);
}

TEST(HardID, MemoryFigures) {
  // Selectors 0 and 10 fall outside ProcessMemory's range and throw, while GetMemStatus answers 0
  // for selectors 1 and 8 instead of throwing.
  EXPECT_THROW(vantor::ProcessMemory(0), vantor::EAssertionFailed);
  EXPECT_THROW(vantor::ProcessMemory(10), vantor::EAssertionFailed);
  EXPECT_EQ(vantor::GetMemStatus(1), 0u);
  EXPECT_EQ(vantor::GetMemStatus(8), 0u);

  const uint64_t ws = vantor::ProcessMemory(1);
  EXPECT_GT(ws, 1u << 20);
  EXPECT_GE(vantor::ProcessMemory(3), ws);
  EXPECT_GT(vantor::ProcessMemory(2), 0u);
  // Selectors 4 to 7 are expected to read 0 here.
  for (int pool = 4; pool <= 7; ++pool) EXPECT_EQ(vantor::ProcessMemory(pool), 0u);
  EXPECT_GE(vantor::ProcessMemory(9), vantor::ProcessMemory(8));
  EXPECT_GT(vantor::ProcessMemory(8), ws / 2);

  EXPECT_GT(vantor::GetMemStatus(4), uint64_t{1} << 26);  // above 4 GB is fine: 64-bit figures
  EXPECT_GE(vantor::GetMemStatus(4), vantor::GetMemStatus(5));
  // Only relations between figures are checked, since live values vary from run to run.
  EXPECT_GT(vantor::GetMemStatus(6), vantor::GetMemStatus(7));
  EXPECT_TRUE(std::regex_match(vantor::MemStatusMB(6), std::regex("\\d+(\\.\\d)? MB")));
  EXPECT_TRUE(std::regex_match(vantor::FreeRAM(), std::regex("\\d+(\\.\\d{1,2})? (KB|MB|GB)")));
  EXPECT_TRUE(std::regex_match(vantor::CurrentMemUsed(), std::regex("\\d+(\\.\\d{1,2})? (KB|MB|GB)")));
  const int load = vantor::MemoryLoad();
  EXPECT_GE(load, 0);
  EXPECT_LE(load, 100);
  // Only checked to return without throwing.
  vantor::TrimWorkingSet();
}

}  // namespace
