#pragma once
// The screen figures of the support report, read from Qt's screens, and the report built with
// them.
#include <string>

#include "VantorSysReport.h"

class QWidget;

namespace vantor {

// Monitors, main screen, virtual desktop and work areas; MainWindow (may be null) picks the
// monitor of "Monitor resolution by API".
RScreenInfo GetScreenInfo(const QWidget* MainWindow = nullptr);

// The [SCREEN] section and the whole support report of this machine.
std::string ReportScreen(const QWidget* MainWindow = nullptr);
std::string SystemReport(const std::string& DataPath, const QWidget* MainWindow = nullptr);

}  // namespace vantor
