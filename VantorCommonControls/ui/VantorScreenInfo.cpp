/*
 * Fills RScreenInfo from Qt's screens and passes it to the report builders. Every monitor is
 * listed first; without a primary screen the remaining figures keep their defaults.
 */
#include "VantorScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace vantor {

namespace {

// Converts to exclusive right and bottom edges: a 1920x1080 screen at the origin gives 0, 0, 1920,
// 1080.
RScreenRect ToRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

}  // namespace

RScreenInfo GetScreenInfo(const QWidget* MainWindow) {
  RScreenInfo info;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* s : QGuiApplication::screens())
    info.Monitors.push_back({ToRect(s->geometry()), ToRect(s->availableGeometry()), s == primary});
  if (!primary) return info;
  info.Dpi = static_cast<int>(std::lround(primary->logicalDotsPerInch()));
  info.Width = primary->size().width();
  info.Height = primary->size().height();
  info.Desktop = ToRect(primary->virtualGeometry());
  info.WorkArea = ToRect(primary->availableGeometry());
  // Uses the main window's monitor when it has one, otherwise the primary screen.
  const QScreen* holder = MainWindow && MainWindow->screen() ? MainWindow->screen() : primary;
  info.MainWindowMonitorWidth = holder->size().width();
  info.MainWindowMonitorHeight = holder->size().height();
  return info;
}

std::string ReportScreen(const QWidget* MainWindow) { return ReportScreen(GetScreenInfo(MainWindow)); }

std::string SystemReport(const std::string& DataPath, const QWidget* MainWindow) {
  return SystemReport(DataPath, GetScreenInfo(MainWindow));
}

}  // namespace vantor
