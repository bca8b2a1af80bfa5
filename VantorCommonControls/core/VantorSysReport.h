#pragma once
// The plain-text support report "[ SYSTEM LOG ]" and the debug output line. The screen figures
// come from the window layer (it fills RScreenInfo); everything else is read here.
#include <string>
#include <vector>

namespace vantor {

// A screen rectangle as the report prints it: Right and Bottom are exclusive.
struct RScreenRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct RMonitorInfo {
  RScreenRect Bounds;
  RScreenRect WorkArea;
  bool IsMain = false;
};

struct RScreenInfo {
  std::vector<RMonitorInfo> Monitors;
  int Dpi = 0;                // logical pixels per inch of the main screen
  int Width = 0, Height = 0;  // main screen
  RScreenRect Desktop;              // the virtual desktop (all monitors)
  RScreenRect WorkArea;             // the main screen's work area
  int MainWindowMonitorWidth = 0, MainWindowMonitorHeight = 0;  // the monitor holding the main window
};

// One section each; none ends with a line break. DataPath "" stands for the per-user data
// folder; that folder is created when missing in either case.
std::string ReportApplication(const std::string& DataPath);
std::string ReportSystem();
std::string ReportHardware(const RScreenInfo& Screens);
std::string ReportScreen(const RScreenInfo& Screens);
std::string ReportPaths();
// The whole report.
std::string SystemReport(const std::string& DataPath, const RScreenInfo& Screens);

// Text followed by a TAB to the debug output (standard error).
void OutputDebug(const std::string& Text);

}  // namespace vantor
