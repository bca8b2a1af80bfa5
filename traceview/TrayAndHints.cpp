/*
 * Both helpers work as Qt event filters. THintFilter is installed on the whole application and
 * catches every ToolTip event. It swallows tips when hints are off. Otherwise it shows the part of
 * a "short|long" tip before the bar for HideHintPause ms and, in status-bar mode, also puts the
 * long part in the status bar. TTrayMinimizer watches only its own window. A minimize that happens
 * while it is enabled and a tray is available schedules ToTray. ToTray makes the icon on first
 * use, hides the window and sets FInTray until Restore or RemoveIcon clears it.
 */
#include "TrayAndHints.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace traceview {

// ---------------------------------------------------------------- hints

THintFilter::THintFilter(QStatusBar* StatusBar, QObject* Parent) : QObject(Parent), FStatusBar(StatusBar) {
  // On qApp, every widget's ToolTip event passes through eventFilter before the widget sees it;
  // the destructor takes it off again.
  qApp->installEventFilter(this);
}

THintFilter::~THintFilter() {
  if (qApp) qApp->removeEventFilter(this);
}

// Example: "Scroll|Scrolls all traces" gives "Scrolls all traces"; "Open" gives "Open".
QString THintFilter::LongHint(const QString& Hint) {
  const int bar = Hint.indexOf(QLatin1Char('|'));
  return bar < 0 ? Hint : Hint.mid(bar + 1);
}

bool THintFilter::eventFilter(QObject* Watched, QEvent* Event) {
  // Returning false hands every other event on unchanged.
  if (Event->type() != QEvent::ToolTip) return false;
  if (Mode == hmOff) {
    QToolTip::hideText();
    // True consumes the event, so the widget cannot show a tip of its own.
    return true;
  }
  auto* w = qobject_cast<QWidget*>(Watched);
  if (!w || w->toolTip().isEmpty()) return false;  // the parent's tip, or the widget's own kind of tip
  const QString tip = w->toolTip();
  const int bar = tip.indexOf(QLatin1Char('|'));
  // For "Scroll|Scrolls all traces" the tip shows "Scroll"; a tip with no '|' shows whole.
  QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), bar < 0 ? tip : tip.left(bar), w, QRect(),
                     HideHintPause);
  // For a tip without '|', LongHint returns the whole text, so the status bar and the tip show the
  // same words.
  if (Mode == hmStatBar && FStatusBar) FStatusBar->showMessage(LongHint(tip));
  return true;
}

// ---------------------------------------------------------------- tray

TTrayMinimizer::TTrayMinimizer(QWidget* Window, bool TrayAvailable)
    : QObject(Window), FWindow(Window), FAvailable(TrayAvailable) {
  FWindow->installEventFilter(this);
}

TTrayMinimizer::~TTrayMinimizer() = default;

void TTrayMinimizer::SetEnabled(bool Value) { FEnabled = Value; }

bool TTrayMinimizer::eventFilter(QObject* Watched, QEvent* Event) {
  // The FInTray check keeps a second minimize event from scheduling ToTray while the window is
  // already hidden.
  if (Watched == FWindow && Event->type() == QEvent::WindowStateChange && FEnabled && FAvailable &&
      FWindow->isMinimized() && !FInTray) {
    // Hiding inside the state change would fight the window manager; right after it.
    QTimer::singleShot(0, this, [this] {
      // Checked again because the window may have been restored between the state change and the
      // timer.
      if (FWindow->isMinimized()) ToTray();
    });
  }
  // Never consumes the event: the window still handles its own state change.
  return false;
}

void TTrayMinimizer::ToTray() {
  // Made once and parented to this object; later minimizes reuse it.
  if (!FIcon) {
    FIcon = new QSystemTrayIcon(this);
    QIcon icon = FWindow->windowIcon();
    if (icon.isNull()) icon = FWindow->style()->standardIcon(QStyle::SP_ComputerIcon);
    FIcon->setIcon(icon);
    FIcon->setToolTip(QApplication::applicationName());
    connect(FIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason Reason) {
      // Only a single or double click restores; other activation reasons do nothing.
      if (Reason == QSystemTrayIcon::Trigger || Reason == QSystemTrayIcon::DoubleClick) Restore();
    });
  }
  FIcon->show();
  FWindow->hide();
  FInTray = true;
}

void TTrayMinimizer::Restore() {
  RemoveIcon();
  // showNormal both un-hides and un-minimizes; raise and activateWindow then bring the window to
  // the front.
  FWindow->showNormal();
  FWindow->raise();
  FWindow->activateWindow();
}

void TTrayMinimizer::RemoveIcon() {
  // Hidden, not deleted, so the next ToTray shows the same icon.
  if (FIcon) FIcon->hide();
  FInTray = false;
}

}  // namespace traceview
