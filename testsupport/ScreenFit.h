#pragma once
// Checks that a window, or a control of it, can be reached on the screen: its frame inside the
// available geometry of the screen, and the control neither outside the screen nor clipped by
// the window or a scroll area around it. The ScreenFit tests run under ctest also on screens of
// a set size (testsupport/screens/*.json through the offscreen platform's configfile option).
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <string>

#include <gtest/gtest.h>

namespace testsupport {

inline QRect AvailableArea() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect();
}

// The small screens the windows are laid out for; the default offscreen screen is smaller.
inline bool ScreenIsLaptopSized() {
  const QRect a = AvailableArea();
  return a.width() >= 1024 && a.height() >= 700;
}

#define SKIP_UNLESS_LAPTOP_SCREEN()                                                                  \
  if (!testsupport::ScreenIsLaptopSized())                                                          \
  GTEST_SKIP() << "needs a screen of 1024x768 or more; ctest runs it on such screens (*_screen_*)"

// Lets the window system place and frame what was shown (frames arrive after the show).
inline void SettleWindows(int Ms = 400) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < Ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

inline std::string Describe(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The frame the window system puts around a shown top-level window.
inline QMargins FrameMargins(const QWidget* Window) {
  const QRect outer = Window->frameGeometry(), client = Window->geometry();
  return {client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
          outer.bottom() - client.bottom()};
}

// A visible top-level window with its frame inside the available geometry.
inline ::testing::AssertionResult WindowOnScreen(const QWidget* Window) {
  if (!Window) return ::testing::AssertionFailure() << "no window";
  const QWidget* w = Window->window();
  if (!w->isVisible()) return ::testing::AssertionFailure() << "window is not shown";
  const QRect area = AvailableArea(), frame = w->frameGeometry();
  if (!area.contains(frame))
    return ::testing::AssertionFailure() << "frame " << Describe(frame) << " outside " << Describe(area);
  return ::testing::AssertionSuccess();
}

// Scrolls every scroll area around Control so that the control is in view, as a user would.
inline void ScrollIntoView(QWidget* Control) {
  for (QWidget* w = Control ? Control->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) scroll->ensureWidgetVisible(Control, 0, 0);
  QCoreApplication::processEvents();
}

// A shown control wholly on the screen and not clipped by any widget around it.
inline ::testing::AssertionResult ControlReachable(const QWidget* Control) {
  if (!Control) return ::testing::AssertionFailure() << "no control";
  if (!Control->isVisible()) return ::testing::AssertionFailure() << "control is not shown";
  const QRect global(Control->mapToGlobal(QPoint(0, 0)), Control->size());
  const QRect area = AvailableArea();
  if (!area.contains(global))
    return ::testing::AssertionFailure() << "control at " << Describe(global) << " outside " << Describe(area);
  const QRect seen = Control->visibleRegion().boundingRect();
  if (seen != Control->rect())
    return ::testing::AssertionFailure() << "control shows only " << Describe(seen) << " of "
                                         << Describe(Control->rect());
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
