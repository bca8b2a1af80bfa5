#include "VantorWinUtils.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

#include <optional>

#include "ScreenFit.h"
#include "VantorLog.h"

namespace {

TEST(CorrectFormPos, SizeIsClampedBeforeThePosition) {
  struct Case {
    QRect before;
    int areaW, areaH;
    QRect after;
  };
  const Case cases[] = {
      {{3000, -20, 800, 600}, 1920, 1080, {1120, 1, 800, 600}},   // right edge on the area's edge
      {{100, 2000, 400, 300}, 1920, 1080, {100, 540, 400, 300}},  // below the area: half way down
      {{-5, 10, 400, 300}, 1920, 1080, {1, 10, 400, 300}},
      {{1917, 10, 400, 300}, 1920, 1080, {1520, 10, 400, 300}},   // beyond Width - 5
      {{1910, 10, 400, 300}, 1920, 1080, {1910, 10, 400, 300}},   // just inside
      {{3000, 10, 2500, 1500}, 1920, 1080, {0, 10, 1920, 1080}},  // wider than the area: stays on it
  };
  for (const Case& c : cases) {
    QWidget form;
    form.setGeometry(c.before);
    form.move(c.before.topLeft());
    vantor::CorrectFormPos(&form, c.areaW, c.areaH);
    EXPECT_EQ(QRect(form.pos(), form.size()), c.after) << c.before.x() << "," << c.before.y();
  }
}

TEST(CorrectFormPos, MdiChildrenStayInsideTheClientArea) {
  QMainWindow main;
  auto* mdi = new QMdiArea;
  main.setCentralWidget(mdi);
  main.resize(800, 600);
  main.show();
  QMdiSubWindow* sub = mdi->addSubWindow(new QWidget);
  sub->show();
  sub->setGeometry(-30, -40, 5000, 4000);
  vantor::CorrectFormPos(&main, 1920, 1080);
  EXPECT_EQ(sub->pos(), QPoint(1, 1));
  EXPECT_LE(sub->width(), mdi->viewport()->width());
  EXPECT_LE(sub->height(), mdi->viewport()->height());

  QWidget child;
  child.setGeometry(900, 10, 300, 200);
  vantor::CorrectFormPosToParent(&child, &main);
  EXPECT_EQ(child.x(), 800 - 300);
}

TEST(Clipboard, SetWaitsAndRetriesThenGivesUp) {
  int attempts = 0;
  vantor::SetClipboardAttemptForTesting([&](const QString&) { return ++attempts == 3; });
  EXPECT_TRUE(vantor::ClipboardSetText("x", 10));
  EXPECT_EQ(attempts, 3);

  attempts = 0;
  vantor::SetClipboardAttemptForTesting([&](const QString&) {
    ++attempts;
    return false;  // another program holds the clipboard
  });
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(vantor::ClipboardSetText("x", 10));
  EXPECT_EQ(attempts, 10);
  EXPECT_GE(t.elapsed(), 9 * 30);  // nine waits of 30 ms between the attempts
  attempts = 0;
  EXPECT_FALSE(vantor::ClipboardSetText("x", 0));
  EXPECT_EQ(attempts, 1);
  vantor::SetClipboardAttemptForTesting(nullptr);

  EXPECT_TRUE(vantor::ClipboardSetText(QString::fromUtf8("seq \xC3\xA9"), 10));
  EXPECT_EQ(vantor::ClipboardGetText(), QString::fromUtf8("seq \xC3\xA9"));
}

TEST(Clipboard, CoreLogCopiesThroughTheWindowLayer) {
  // Installed when the application object was created.
  TRamLog log;
  log.AddInfo("first");
  log.AddError("second");
  ASSERT_TRUE(log.CopyToClipboard());
  EXPECT_EQ(vantor::ClipboardGetText(), QString("first\r\nsecond"));
}

TEST(Delay, KeepsProcessingEventsAndRunsAtLeastOnce) {
  bool fired = false;
  QTimer::singleShot(0, [&] { fired = true; });
  vantor::Delay(0);
  EXPECT_TRUE(fired);

  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  QElapsedTimer t;
  t.start();
  vantor::Delay(120);
  EXPECT_GE(t.elapsed(), 120);
  EXPECT_GE(ticks, 2);
}

TEST(MenusAndGroups, VisibilityReachesEveryDepth) {
  QMenu top("Special");
  QAction* a = top.addAction("a");
  QMenu* sub = top.addMenu("sub");
  QAction* b = sub->addAction("b");
  QMenu* subsub = sub->addMenu("subsub");
  QAction* c = subsub->addAction("c");
  vantor::ShowMenu(top.menuAction(), false);
  for (QAction* x : {top.menuAction(), a, sub->menuAction(), b, subsub->menuAction(), c}) {
    EXPECT_FALSE(x->isVisible());
    EXPECT_FALSE(x->isEnabled());
  }
  vantor::ShowMenuTree(sub->menuAction(), false, true);  // (an invisible action is never enabled in Qt)
  EXPECT_TRUE(c->isVisible());
  EXPECT_FALSE(c->isEnabled());
  EXPECT_FALSE(a->isVisible());

  QWidget group;
  auto* button = new QPushButton(&group);
  auto* inner = new QWidget(&group);
  auto* deep = new QPushButton(inner);
  vantor::EnableGroup(&group, false);
  // WA_ForceDisabled marks widgets disabled themselves, not through their parent.
  EXPECT_TRUE(group.testAttribute(Qt::WA_ForceDisabled));
  EXPECT_TRUE(button->testAttribute(Qt::WA_ForceDisabled));
  EXPECT_TRUE(inner->testAttribute(Qt::WA_ForceDisabled));
  EXPECT_FALSE(deep->testAttribute(Qt::WA_ForceDisabled));  // only direct children are touched
  vantor::EnableGroup(&group, true);
  EXPECT_TRUE(deep->isEnabled());
}

TEST(Metrics, AreSane) {
  QFont f("DejaVu Sans Mono", 10);
  const QSize avg = vantor::AverageCharWidth(f);
  EXPECT_GT(avg.width(), 0);
  EXPECT_GT(avg.height(), avg.width());
  EXPECT_GT(vantor::GetScrollBarWidth(), 0);
  EXPECT_GT(vantor::GetMenuHeight(), 0);
  EXPECT_GT(vantor::GetScreenDPI(), 0);
  EXPECT_FALSE(vantor::GetWorkArea().isEmpty());

  QTextEdit edit;
  edit.setLineWrapMode(QTextEdit::NoWrap);
  edit.resize(200, 100);
  edit.setPlainText(QString(500, 'x'));
  edit.show();
  QApplication::processEvents();
  EXPECT_TRUE(vantor::HasHorzScrollBar(&edit));
  EXPECT_FALSE(vantor::HasVertScrollBar(&edit));

  vantor::CursorBusy();
  vantor::CursorBusy();
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  vantor::CursorNotBusy();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}


TEST(FitToScreen, BoundsAreKeptWhenTheyFitElseShrunkAndMovedInside) {
  struct Case {
    QRect bounds, area, fitted;
  };
  const Case cases[] = {
      {{10, 10, 400, 300}, {0, 0, 1366, 768}, {10, 10, 400, 300}},             // fits: kept
      {{1900, 1000, 840, 817}, {0, 0, 1366, 768}, {526, 0, 840, 768}},         // saved on a 2560x1440 screen
      {{400, 400, 930, 660}, {0, 0, 1024, 768}, {94, 108, 930, 660}},          // moved back, size kept
      {{-50, -20, 3000, 2000}, {0, 30, 1024, 738}, {0, 30, 1024, 738}},        // larger: the whole area
      {{2000, 100, 300, 200}, {1920, 0, 1280, 1024}, {2000, 100, 300, 200}},   // on a second screen
  };
  for (const Case& c : cases) EXPECT_EQ(vantor::FitRect(c.bounds, c.area), c.fitted) << c.bounds.x();
}

TEST(FitToScreen, AWindowOffEveryScreenOpensOnThePrimaryOne) {
  const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(vantor::AvailableAreaFor(QRect(20000, 20000, 800, 600)), primary);

  QWidget w;
  w.setMinimumSize(primary.width() + 200, 100);  // a minimum larger than the screen gives way
  w.move(20000, 20000);
  w.resize(primary.width() + 500, primary.height() + 500);
  vantor::FitToScreen(&w);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(primary.contains(w.frameGeometry())) << w.frameGeometry().x() << "," << w.frameGeometry().y();
}

TEST(FitToScreen, MdiChildAndChildPanelStayInsideTheirParent) {
  QMainWindow main;
  auto* mdi = new QMdiArea;
  main.setCentralWidget(mdi);
  main.resize(800, 600);
  main.show();
  auto* form = new QWidget;
  form->setMinimumSize(899, 598);
  QMdiSubWindow* sub = mdi->addSubWindow(form);
  sub->setGeometry(300, 200, 950, 650);
  vantor::FitToScreen(form);
  sub->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(QRect(QPoint(0, 0), mdi->viewport()->size()).contains(sub->geometry()));

  auto* panel = new QWidget(&main);
  panel->setGeometry(1200, 700, 300, 200);
  vantor::FitToScreen(panel);
  EXPECT_TRUE(main.rect().contains(panel->geometry()));
}

// The bounds kept for a window maximised at quit: the last normal ones of a window the user had
// normal, else those it was placed at before it was shown, in the corner its program placed it
// by; either way inside the screen, title bar included, so that it can be reached once restored.
TEST(FitToScreen, NormalBoundsOfAMaximisedWindowLieOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct RCase {
    const char* What;
    vantor::TBoundsCorner Corner;         // how the program places it and reads the bounds back
    QRect Placed;
    std::optional<QRect> NormalInTheRun;  // the user's bounds (frame corner) before maximising it
  };
  const RCase cases[] = {
      {"never normal, placed by its frame", vantor::bcFrame, {100, 80, 400, 300}, {}},
      {"never normal, placed by its client", vantor::bcClient, {100, 80, 400, 300}, {}},
      {"never normal, frame placed above the screen", vantor::bcFrame, {0, -19, 400, 300}, {}},
      {"never normal, client placed at the screen's top", vantor::bcClient, {0, 0, 400, 300}, {}},
      {"never normal, larger than the screen", vantor::bcFrame, {-50, -50, 5000, 4000}, {}},
      {"normal in the run", vantor::bcFrame, {100, 80, 400, 300}, QRect(150, 120, 500, 350)},
      {"normal in the run, read by its client", vantor::bcClient, {100, 80, 400, 300}, QRect(150, 120, 500, 350)},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    QWidget w;
    if (c.Corner == vantor::bcFrame) {
      w.move(c.Placed.topLeft());
      w.resize(c.Placed.size());
    } else {
      w.setGeometry(c.Placed);
    }
    if (c.NormalInTheRun) {
      vantor::FitToScreen(&w);
      w.show();
      w.move(c.NormalInTheRun->topLeft());
      w.resize(c.NormalInTheRun->size());
      QCoreApplication::processEvents();
      w.showMaximized();
    } else {
      // Maximised before it is shown, as a program restores a maximised window.
      w.setWindowState(Qt::WindowMaximized);
      vantor::FitToScreen(&w);
      w.show();
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.isMaximized());
    const QMargins frame = testsupport::FrameMargins(&w);

    // What the program had (the user's last, else its own placement) as the outer frame, then
    // fitted to the screen and given back in the program's corner.
    QRect outer = c.NormalInTheRun ? QRect(c.NormalInTheRun->topLeft(), c.NormalInTheRun->size().grownBy(frame))
                  : c.Corner == vantor::bcFrame ? QRect(c.Placed.topLeft(), c.Placed.size().grownBy(frame))
                                                : c.Placed.marginsAdded(frame);
    outer = vantor::FitRect(outer, screen);
    const QRect expected = c.Corner == vantor::bcFrame ? QRect(outer.topLeft(), outer.size().shrunkBy(frame))
                                                       : outer.marginsRemoved(frame);
    EXPECT_EQ(vantor::NormalBounds(&w, c.Corner), expected);
    EXPECT_TRUE(screen.contains(outer));

    // Restored, the window comes back inside the screen, where its normal bounds say.
    w.showNormal();
    for (int i = 0; i < 30 && !screen.contains(w.frameGeometry()); ++i) vantor::Delay(20);
    EXPECT_TRUE(screen.contains(w.frameGeometry())) << w.frameGeometry().x() << "," << w.frameGeometry().y();
    EXPECT_EQ(vantor::NormalBounds(&w, vantor::bcFrame), QRect(w.pos(), w.size()));
  }
}

// Maximise and restore as an X11 window manager answers them, late on a busy machine: the new
// state first, the bounds after it, the restored ones in two steps (the position, then the size).
// A window coming back from maximised asks for nothing while it still has the maximised bounds,
// and ends with the normal bounds it had, cycle after cycle. Only where those no longer fit the
// screen does it ask for them fitted.
TEST(FitToScreen, ComesBackFromMaximisedAsTheWindowManagerRestoresIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const auto settle = [] { testsupport::SettleWindows(300); };
  struct RCase {
    const char* What;
    QPoint OffBy;  // where the user then drags the normal window, from its fitted place
  };
  const RCase cases[] = {{"normal bounds on the screen", {0, 0}},
                         {"normal bounds dragged half off the screen", {screen.width() / 2, 0}}};
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    QWidget w;
    w.move(screen.topLeft() + QPoint(40, 30));
    w.resize(screen.width() / 2, screen.height() / 2);
    vantor::FitToScreen(&w);
    w.show();
    settle();
    if (!c.OffBy.isNull()) {
      w.move(w.pos() + c.OffBy);
      settle();
    }
    QRect normal = w.geometry();
    const QMargins frame = testsupport::FrameMargins(&w);
    const QRect maximised = screen.marginsRemoved(frame);
    QWindow* window = w.windowHandle();
    ASSERT_NE(window, nullptr);
    for (int cycle = 1; cycle <= 4; ++cycle) {
      SCOPED_TRACE(cycle);
      QWindowSystemInterface::handleWindowStateChanged(window, Qt::WindowMaximized);
      settle();
      QWindowSystemInterface::handleGeometryChange(window, maximised);
      settle();
      ASSERT_TRUE(w.isMaximized());
      ASSERT_EQ(w.geometry(), maximised);

      QWindowSystemInterface::handleWindowStateChanged(window, Qt::WindowNoState);
      settle();
      ASSERT_FALSE(w.isMaximized());
      const QRect fitted = vantor::FitRect(normal.marginsAdded(frame), screen).marginsRemoved(frame);
      if (fitted == normal) {
        EXPECT_EQ(w.geometry(), maximised) << "asked for bounds before the restore: " << testsupport::Describe(w.geometry());
        QWindowSystemInterface::handleGeometryChange(window, QRect(normal.topLeft(), maximised.size()));
        settle();
        QWindowSystemInterface::handleGeometryChange(window, normal);
        settle();
        EXPECT_EQ(w.geometry(), normal) << testsupport::Describe(w.geometry());
      } else {
        // Asked for the normal bounds fitted, which the window manager applies after its restore.
        EXPECT_EQ(w.geometry(), fitted) << testsupport::Describe(w.geometry());
        EXPECT_TRUE(screen.contains(w.frameGeometry()));
        QWindowSystemInterface::handleGeometryChange(window, normal);
        settle();
        QWindowSystemInterface::handleGeometryChange(window, fitted);
        settle();
        EXPECT_EQ(cycle, 1) << "the fitted bounds are the normal ones from then on";
        normal = fitted;
      }
    }
  }
}

}  // namespace
