#pragma once
// Two application-wide helpers of the browser: the help hints (tool tips off, on, or also in
// the status bar, each shown for a chosen time) and minimizing the window into the tray.
#include <QObject>
#include <QPointer>

#include "TraceviewSettings.h"

class QStatusBar;
class QSystemTrayIcon;
class QWidget;

namespace traceview {

// Installed on the application: decides for every tool tip whether and how it shows.
class THintFilter : public QObject {
  Q_OBJECT
public:
  explicit THintFilter(QStatusBar* StatusBar, QObject* Parent = nullptr);
  ~THintFilter() override;

  THintMode Mode = hmTooltips;
  int HideHintPause = 2800;  // ms a tip stays up

  // The long part of a hint "short|long" (the whole text when it has no '|').
  static QString LongHint(const QString& Hint);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QPointer<QStatusBar> FStatusBar;
};

// While enabled and where the desktop has a tray, minimizing Window hides it and shows an
// icon in the tray; a click on the icon puts the window back.
class TTrayMinimizer : public QObject {
  Q_OBJECT
public:
  TTrayMinimizer(QWidget* Window, bool TrayAvailable);
  ~TTrayMinimizer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // The window is hidden with its icon in the tray.
  bool InTray() const { return FInTray; }
  // The window back (normal, active), the icon out of the tray.
  void Restore();
  // Only the icon goes: the window keeps its state (before the program closes).
  void RemoveIcon();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ToTray();

  QWidget* FWindow;
  bool FAvailable;
  bool FEnabled = false;
  bool FInTray = false;
  QSystemTrayIcon* FIcon = nullptr;
};

}  // namespace traceview
