// Contig windows of the demo reads on a laptop's and a desktop's screen, opened from project files
// after a first start as the command line and Ctrl+O open them: each lies inside the MDI area, in
// the cascade of new children, and shows all its grid rows and its first chromatogram whole (on a
// full HD screen both); after a resize or maximising the rows come back and the map's view box
// covers the grid's columns; each opens with its grid centred on its first mismatch. ctest runs
// these on 1920x1080, 1366x768 and 1024x768 screens.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <vector>

#include "ChromaSupport.h"
#include "ContigGridEdit.h"
#include "ContigMap.h"
#include "CorvoAccess.h"
#include "DemoProject.h"
#include "FrmCorvo.h"
#include "FrmGrid.h"
#include "FrmManager.h"
#include "FrmTasks.h"
#include "GridCursor.h"
#include "MainWindowEnv.h"
#include "ScreenFit.h"
#include "TestData.h"
#include "VantorWinUtils.h"
#include "ViewerMode.h"

namespace fs = std::filesystem;

namespace {

std::string DemoSamples() { return (fs::path(SEQFORGE_EXE).parent_path() / "system" / "Samples").string() + "/"; }

QMdiSubWindow* FrameOf(TFrmGrid* W) { return qobject_cast<QMdiSubWindow*>(seqforge::access::FrameOf(W)); }

std::string Rect(const QRect& R) { return testsupport::Describe(R); }

// Control wholly inside every widget around it up to the MDI area's viewport: nothing of it cut.
::testing::AssertionResult Whole(const QWidget* Control) {
  if (!Control || !Control->isVisible()) return ::testing::AssertionFailure() << "not shown";
  const QWidget* area = FrmCorvo->MdiArea->viewport();
  for (const QWidget* p = Control->parentWidget(); p; p = p->parentWidget()) {
    const QRect in(Control->mapTo(p, QPoint(0, 0)), Control->size());
    if (!p->rect().contains(in))
      return ::testing::AssertionFailure() << Control->metaObject()->className() << " at " << Rect(in) << " cut by "
                                           << p->metaObject()->className() << " " << p->objectName().toStdString()
                                           << " " << Rect(p->rect());
    if (p == area) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "not in the MDI area";
}

// The frame inside the area, every grid row in the grid's view, the first viewer (both with
// BothViewers) whole.
void ExpectShown(TFrmGrid* W, bool BothViewers) {
  QMdiSubWindow* frame = FrameOf(W);
  ASSERT_NE(frame, nullptr);
  const QRect area(QPoint(0, 0), FrmCorvo->MdiArea->viewport()->size());
  EXPECT_TRUE(area.contains(frame->geometry())) << Rect(frame->geometry()) << " outside " << Rect(area);
  TContigGridEdit& grid = *W->Grid;
  EXPECT_TRUE(Whole(&grid));
  EXPECT_EQ(grid.TopRow(), 0);
  EXPECT_EQ(grid.VisibleRowCount(), grid.RowCount()) << "rows in a view of " << grid.viewport()->height();
  ASSERT_GE(W->ChromaSuport->NrOfDisplays(), 2);
  EXPECT_TRUE(Whole(W->ChromaSuport->GetChroma(0))) << "first chromatogram";
  if (BothViewers) EXPECT_TRUE(Whole(W->ChromaSuport->GetChroma(1))) << "second chromatogram";
  if (W->CtgMap->isVisible()) EXPECT_TRUE(Whole(W->CtgMap));
}

// The map's view box over the columns the grid shows.
void ExpectMapFollowsGrid(TFrmGrid* W) {
  TContigMap& map = *W->CtgMap;
  const TContigGridEdit& grid = *W->Grid;
  EXPECT_EQ(map.ViewLengthBases(), grid.VisibleColCount() - 1);
  EXPECT_NEAR(map.ViewRect()->x(), grid.LeftCol() * map.Scale(), 1.5);
}

bool FullHd() { return testsupport::AvailableArea().height() >= 1000; }

class ContigWindowFit : public ::testing::Test {
protected:
  void SetUp() override {
    if (!testsupport::ScreenIsLaptopSized())
      GTEST_SKIP() << "needs a screen of 1024x768 or more; ctest runs it on such screens (*_screen_*)";
    if (!fs::exists(DemoSamples() + "Sample1_F.scf")) GTEST_SKIP() << "demo samples not built: " << DemoSamples();
    TFrmGrid::SetCloseAsker([](const std::string&) { return caDiscard; });
    TFrmGrid::SetBoxShower([](const RGridBox&) {});
    // A first start, as a new user has it: the main window maximised, the tasks panel closed.
    Env.CreateWindows();
    ASSERT_TRUE(Env.RunStartup());
    testsupport::SettleWindows();
    if (frmTasks) frmTasks->hide();
  }
  void TearDown() override {
    TFrmGrid::SetCloseAsker(nullptr);
    TFrmGrid::SetBoxShower(nullptr);
  }

  // A project of the demo pair in Mode, opened as the command line and Ctrl+O open a project.
  TFrmGrid* Open(TAlignmentMode Mode) {
    std::string why;
    auto job = demoproject::Assemble(DemoSamples(), Env.Folder("p" + std::to_string(++FCount)), Mode, why);
    if (!job) {
      ADD_FAILURE() << why;
      return nullptr;
    }
    const std::string file = job->ProjName;
    if (!job->Save()) {
      ADD_FAILURE() << "cannot write " << file;
      return nullptr;
    }
    job.reset();
    if (!seqforge::LoadProject(file)) {
      ADD_FAILURE() << "not opened: " << file;
      return nullptr;
    }
    TFrmGrid* w = seqforge::LastOpenedContigWindow();
    testsupport::SettleWindows(300);
    return w;
  }
  // Children shown in the area (not minimised), as a new child's cascade counts them.
  static int ShownChildren() {
    int n = 0;
    for (QMdiSubWindow* s : FrmCorvo->MdiArea->subWindowList())
      if (s->isVisible() && !s->isMinimized()) ++n;
    return n;
  }
  // At Cascade (cascaded, then moved down by the window's creation); higher only where the rows
  // and the first chromatogram would not fit below it, and then just high enough: the window ends
  // at the area's bottom. On a laptop's screen or larger the first two windows keep their place.
  static void ExpectPlaced(TFrmGrid* W, int Cascade) {
    const QRect frame = FrameOf(W)->geometry();
    EXPECT_LE(frame.top(), Cascade);
    if (frame.top() < Cascade) {
      EXPECT_EQ(frame.bottom() + 1, FrmCorvo->MdiArea->viewport()->height());
      if (testsupport::AvailableArea().width() >= 1366) EXPECT_GT(Cascade, 140 + CascadeStep()) << "moved up";
    }
  }
  static int CascadeStep() { return vantor::GetCaptionHeight() + vantor::GetFrameHeight() - 1; }
  static void CloseAll() {
    for (QMdiSubWindow* s : FrmCorvo->MdiArea->subWindowList())
      if (qobject_cast<TFrmGrid*>(s->widget())) s->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  sftest::MainWindowEnv Env;
  int FCount = 0;
};

}  // namespace

// Each mode's window, opened first and then a second one beside it: inside the area, all rows,
// the first chromatogram whole (both on a full HD screen), cascaded from the area's corner below
// the window's own moves down (90 and 50 pixels).
TEST_F(ContigWindowFit, ScreenFitEveryModeShowsItsRowsAndReads) {
  struct RCase {
    TAlignmentMode Mode;
    int Rows;  // reference, reads, ruler, contig
  };
  const RCase cases[] = {{alAssembly, 4},  {alMutSame1, 5}, {alMutSame2, 5},
                         {alMutHaplo3, 5}, {alMutDiff4, 5}, {alMutDiff5, 5}};
  for (const RCase& c : cases) {
    SCOPED_TRACE(demoproject::ModeName(c.Mode));
    for (int n = 0; n < 2; ++n) {
      SCOPED_TRACE(n == 0 ? "first window" : "second window");
      const int before = ShownChildren();
      QPointer<TFrmGrid> w = Open(c.Mode);
      ASSERT_FALSE(w.isNull());
      EXPECT_EQ(w->Grid->RowCount(), c.Rows);
      ExpectShown(w, FullHd());
      EXPECT_TRUE(w->pnlMutations->isVisible() == (c.Mode != alAssembly));
      // Glued to the main window's edges; cascaded, then 90 and 50 pixels down.
      EXPECT_EQ(FrameOf(w)->x(), 0);
      ExpectPlaced(w, before * CascadeStep() + 140);
    }
    CloseAll();
  }
}

// With other children shown (the Project Manager, contig windows) a new window goes on down the
// cascade, never into a free spot at the bottom of the area; where the cascade would leave too
// little room under it, it moves up as far as its rows and first chromatogram need.
TEST_F(ContigWindowFit, ScreenFitNewWindowsCascadeBesideOthers) {
  FrmCorvo->actProjMan->trigger();
  testsupport::SettleWindows(300);
  QMdiSubWindow* manager = qobject_cast<QMdiSubWindow*>(seqforge::access::FrameOf(FrmManager));
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->isVisible() && !manager->isMinimized());
  const int steps = FrmCorvo->MdiArea->viewport()->height() / (3 * CascadeStep()) + 1;
  std::vector<QPointer<TFrmGrid>> windows;
  for (int n = 0; n < steps + 1; ++n) {
    SCOPED_TRACE("window " + std::to_string(n + 1));
    const int before = ShownChildren();
    QPointer<TFrmGrid> w = Open(alMutSame2);
    ASSERT_FALSE(w.isNull());
    windows.push_back(w);
    ExpectShown(w, false);
    ExpectPlaced(w, before % steps * CascadeStep() + 140);
  }
  CloseAll();
}

// A window built in a small main window and then maximised gives its rows and viewers their
// room back; after resizes and maximising, the map's view box covers the columns the grid shows.
TEST_F(ContigWindowFit, ScreenFitResizedAndMaximisedWindowsKeepRowsAndMapInStep) {
  FrmCorvo->showNormal();
  FrmCorvo->resize(1300, 640);
  testsupport::SettleWindows(300);
  QPointer<TFrmGrid> w = Open(alMutSame2);
  ASSERT_FALSE(w.isNull());
  QMdiSubWindow* frame = FrameOf(w);
  // Built small: map and grid at most 30 % and 40 % of the height, never more than they need;
  // the viewers get the rest.
  const int H = w->findChild<QWidget*>(QStringLiteral("Body"))->height();
  const int mapNeed = w->CtgMap->NeededHeight(), gridNeed = w->Grid->NeededHeight();
  const auto percent = [H](int P) { return static_cast<int>(std::nearbyint(H * P / 100.0)); };
  SCOPED_TRACE("body " + std::to_string(H) + ", map " + std::to_string(mapNeed) + ", grid " + std::to_string(gridNeed));
  ASSERT_LT(H, mapNeed + gridNeed + w->SmallPanel->height() + 2 * 144) << "the window is not small";
  EXPECT_EQ(w->CtgMap->height(), std::max(std::min(mapNeed, percent(30)), 10));
  EXPECT_EQ(w->Grid->height(), std::max(std::min(gridNeed, percent(40)), 20));
  EXPECT_EQ(w->ChromaSuport->y(), w->SmallPanel->y() + w->SmallPanel->height());
  EXPECT_EQ(w->ChromaSuport->y() + w->ChromaSuport->height(), H);
  ExpectMapFollowsGrid(w);

  FrmCorvo->showMaximized();
  testsupport::SettleWindows(300);
  frame->showMaximized();
  testsupport::SettleWindows(300);
  SCOPED_TRACE("maximised");
  EXPECT_EQ(w->CtgMap->height(), w->CtgMap->NeededHeight());
  EXPECT_EQ(w->Grid->height(), w->Grid->NeededHeight());
  ExpectShown(w, true);
  ExpectMapFollowsGrid(w);

  for (const QSize size : {QSize(700, 500), QSize(1000, 600)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    frame->showNormal();
    frame->resize(size);
    testsupport::SettleWindows(200);
    ExpectMapFollowsGrid(w);
  }
  frame->showMaximized();
  testsupport::SettleWindows(200);
  ExpectMapFollowsGrid(w);
  CloseAll();
}

using testsupport::CursorCentred;

// A contig window opens on the contig's first mismatch (a real pair whose only mismatch lies near
// the contig's end), the grid centred on it once the window has its size on the screen, whichever
// way it was opened: after an assembly started from the Project Manager (its F9 button), from the
// command line, from the Project Manager's Sample Explorer. So in a small main window, in a
// maximised one and beside a maximised window (it opens maximised), and again after the main window
// and the contig window were maximised before the user touched the grid; once the user moved the
// cursor, a resize leaves it where it is. A chromatogram opened alone has its cursor in the middle
// of the columns in view.
TEST_F(ContigWindowFit, ScreenFitAContigWindowOpensCentredOnItsFirstMismatch) {
  const std::string dir = Env.Folder("pair");
  const char* const reads[] = {"Achl_ACHLO006-09_1_F.ab1", "Achl_ACHLO006-09_2_R.ab1"};
  for (const char* read : reads) {
    const std::string shared = testsupport::TestDataFile(std::string("abif/contigs/") + read);
    if (shared.empty()) GTEST_SKIP() << "shared test data absent: abif/contigs/" << read;
    fs::copy_file(shared, dir + read);
  }
  // The first run's contig window comes back to normal size; this is a later one.
  seqforge::FirstRun = false;
  seqforge::ViewerModeOpener = [](const QString& File) { seqforge::OpenFileInViewerMode(File.toStdString()); };
  const std::string project = dir + "pair.CorvoProj";

  enum TWay { Assembly, CommandLine, SampleExplorer };
  const auto open = [&](TWay Way) -> QPointer<TFrmGrid> {
    const QPointer<TFrmGrid> before = seqforge::LastOpenedContigWindow();
    if (Way == Assembly) {
      FrmCorvo->actProjMan->trigger();
      FrmManager->SetCurrentFolder(QString::fromStdString(dir));
      FrmManager->actAddAll->trigger();
      FrmManager->AssignMainBtnAction(FrmManager->actStartContig);
      QTest::mouseClick(FrmManager->btnTaskStart, Qt::LeftButton);
    } else if (Way == CommandLine) {
      seqforge::OpenFileInViewerMode(project);
    } else {
      FrmCorvo->actProjMan->trigger();
      auto* manager = qobject_cast<QMdiSubWindow*>(seqforge::access::FrameOf(FrmManager));
      manager->showNormal();
      FrmCorvo->MdiArea->setActiveSubWindow(manager);
      FrmManager->PageControl->setCurrentWidget(FrmManager->tabBuilder);
      FrmManager->SetCurrentFolder(QString::fromStdString(dir));
      testsupport::SettleWindows(200);
      const auto items = FrmManager->FileList->findItems(QStringLiteral("pair.CorvoProj"), Qt::MatchExactly);
      if (items.size() != 1) return nullptr;
      QListWidget* list = FrmManager->FileList;
      // A double click: press and release, then the second press.
      const QPoint at = list->visualItemRect(items[0]).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    testsupport::SettleWindows(300);
    TFrmGrid* w = seqforge::LastOpenedContigWindow();
    return w != before ? w : nullptr;
  };
  const char* const wayNames[] = {"after an assembly", "command line", "Sample Explorer"};

  struct RState {
    const char* Name;
    bool MainMaximised, BesideMaximised;
  };
  for (const RState st : {RState{"small main window", false, false}, RState{"maximised main window", true, false},
                          RState{"beside a maximised window", true, true}}) {
    SCOPED_TRACE(st.Name);
    for (TWay way : {Assembly, CommandLine, SampleExplorer}) {
      SCOPED_TRACE(wayNames[way]);
      // No child left maximised by the case before.
      for (QMdiSubWindow* s : FrmCorvo->MdiArea->subWindowList())
        if (s->isMaximized()) s->showNormal();
      if (st.MainMaximised) {
        FrmCorvo->showMaximized();
      } else {
        FrmCorvo->showNormal();
        FrmCorvo->resize(900, 600);
      }
      testsupport::SettleWindows(300);
      if (st.BesideMaximised) {
        QPointer<TFrmGrid> first = open(CommandLine);
        ASSERT_FALSE(first.isNull());
        FrameOf(first)->showMaximized();
        testsupport::SettleWindows(300);
      }
      QPointer<TFrmGrid> w = open(way);
      ASSERT_FALSE(w.isNull()) << "no contig window";
      QMdiSubWindow* frame = FrameOf(w);
      TContigGridEdit& g = *w->Grid;
      const int mismatch = g.Model().NextContigMismatch(0);
      ASSERT_GT(mismatch, 300) << "the first mismatch must lie beyond the first screen";
      EXPECT_EQ(frame->isMaximized(), st.BesideMaximised);
      EXPECT_EQ(g.CursorPos(), mismatch);
      EXPECT_TRUE(CursorCentred(g));
      if (!st.BesideMaximised) {
        // Maximised by the user before touching the grid.
        FrmCorvo->showMaximized();
        testsupport::SettleWindows(300);
        frame->showMaximized();
        testsupport::SettleWindows(300);
        SCOPED_TRACE("then maximised");
        EXPECT_EQ(g.CursorPos(), mismatch);
        EXPECT_TRUE(CursorCentred(g));
      }
      CloseAll();
    }
  }

  // Moved by the user, the grid stays where the user put it when the windows grow.
  FrmCorvo->showNormal();
  FrmCorvo->resize(900, 600);
  testsupport::SettleWindows(300);
  QPointer<TFrmGrid> w = open(CommandLine);
  ASSERT_FALSE(w.isNull());
  TContigGridEdit& g = *w->Grid;
  QTest::keyClick(&g, Qt::Key_Left);
  QTest::keyClick(&g, Qt::Key_Left);
  const int cursor = g.CursorPos(), left = g.LeftCol();
  FrmCorvo->showMaximized();
  testsupport::SettleWindows(300);
  FrameOf(w)->showMaximized();
  testsupport::SettleWindows(300);
  EXPECT_EQ(g.CursorPos(), cursor);
  // Where the wider view would reach past the contig's end, it shows the end.
  EXPECT_EQ(g.LeftCol(), std::min(left, g.horizontalScrollBar()->maximum()));
  CloseAll();

  // A chromatogram alone, in a window that the user then maximises.
  seqforge::OpenFileInViewerMode(dir + reads[0]);
  testsupport::SettleWindows(300);
  w = seqforge::LastOpenedContigWindow();
  ASSERT_FALSE(w.isNull());
  ASSERT_TRUE(w->IsSingleViewer());
  for (const char* when : {"opened", "maximised"}) {
    SCOPED_TRACE(when);
    if (std::string(when) == "maximised") FrameOf(w)->showMaximized();
    testsupport::SettleWindows(300);
    EXPECT_EQ(w->Grid->CursorPos(), w->Grid->VisibleColCount() / 2);
    EXPECT_TRUE(CursorCentred(*w->Grid));
  }
  CloseAll();
}

namespace {

// The shown children (minimised icons aside) from the bottom of the stack to the top.
QList<QMdiSubWindow*> ShownStack() {
  QList<QMdiSubWindow*> out;
  for (QMdiSubWindow* s : FrmCorvo->MdiArea->subWindowList(QMdiArea::StackingOrder))
    if (s->isVisible() && !s->isMinimized()) out.append(s);
  return out;
}

std::string Stack() {
  std::string out;
  for (QMdiSubWindow* s : ShownStack())
    out += std::string(s->widget() ? s->widget()->metaObject()->className() : "?") + " " + Rect(s->geometry()) + "; ";
  return out;
}

// The least a frame may be given: its set minimum and what its form needs, as far as the area goes.
QSize Least(const QMdiSubWindow* S, const QSize& Area) {
  return S->minimumSize().expandedTo(S->minimumSizeHint().boundedTo(Area));
}

// What Window > Cascade must leave: every shown child normal and wholly inside the area, never
// below its minimum, a contig window at least half the area each way; each one further down than
// the one beneath it, the left end of every title bar uncovered by the children above; Active the
// active child, in front.
void ExpectCascaded(QMdiSubWindow* Active) {
  const QSize area = FrmCorvo->MdiArea->viewport()->size();
  const QList<QMdiSubWindow*> stack = ShownStack();
  SCOPED_TRACE(Stack());
  ASSERT_FALSE(stack.isEmpty());
  EXPECT_EQ(stack.back(), Active);
  EXPECT_EQ(FrmCorvo->MdiArea->activeSubWindow(), Active);
  const int title = vantor::GetCaptionHeight();
  for (qsizetype i = 0; i < stack.size(); ++i) {
    const QMdiSubWindow* s = stack[i];
    const QRect g = s->geometry();
    EXPECT_FALSE(s->isMaximized());
    EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(g)) << Rect(g);
    const QSize least = Least(s, area);
    EXPECT_GE(g.width(), least.width()) << Rect(g);
    EXPECT_GE(g.height(), least.height()) << Rect(g);
    if (qobject_cast<TFrmGrid*>(s->widget())) {
      EXPECT_GE(2 * g.width(), area.width()) << Rect(g);
      EXPECT_GE(2 * g.height(), area.height()) << Rect(g);
    }
    if (i > 0) {
      EXPECT_GT(g.y(), stack[i - 1]->y()) << "not below the one beneath it: " << Rect(g);
    }
    const QPoint caption(g.x() + title, g.y() + title / 2);
    for (qsizetype j = i + 1; j < stack.size(); ++j)
      EXPECT_FALSE(stack[j]->geometry().contains(caption)) << "title bar of " << Rect(g) << " covered";
    // The form below its title bar, not squeezed into it.
    EXPECT_GT(s->widget()->height(), g.height() / 2) << Rect(g);
  }
}

}  // namespace

// Window > Cascade with the Project Manager and one, then four contig windows (one of them
// minimised, the active one maximised): each shown window overlaps the one before a title bar
// further down, keeps a size to work in (a contig window at least half the area) and its title
// bar in view; the minimised one stays minimised; maximising and restoring a cascaded window
// gives its cascaded bounds back. Tile horizontally and vertically give each window its share
// (or its minimum where that is larger), never less.
TEST_F(ContigWindowFit, ScreenFitCascadeAndTileLeaveEveryWindowUsable) {
  FrmCorvo->actProjMan->trigger();
  testsupport::SettleWindows(300);
  const auto command = [](const char* Name) {
    QAction* a = FrmCorvo->findChild<QAction*>(QString::fromLatin1(Name));
    ASSERT_NE(a, nullptr) << Name;
    a->trigger();
    testsupport::SettleWindows(200);
  };
  std::vector<QPointer<TFrmGrid>> windows;
  windows.push_back(Open(alMutSame2));
  ASSERT_FALSE(windows.back().isNull());
  {
    SCOPED_TRACE("one contig window");
    command("actCascade");
    ExpectCascaded(FrameOf(windows.back()));
  }

  for (int n = 0; n < 3; ++n) {
    windows.push_back(Open(alMutSame2));
    ASSERT_FALSE(windows.back().isNull());
  }
  QMdiSubWindow* minimised = FrameOf(windows[1]);
  minimised->showMinimized();
  QMdiSubWindow* active = FrameOf(windows.back());
  FrmCorvo->MdiArea->setActiveSubWindow(active);
  active->showMaximized();
  testsupport::SettleWindows(200);
  {
    SCOPED_TRACE("four contig windows, one minimised, the active one maximised");
    command("actCascade");
    ExpectCascaded(active);
    EXPECT_TRUE(minimised->isMinimized());
    const QRect cascaded = active->geometry();
    active->showMaximized();
    QApplication::processEvents();
    active->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(active->geometry(), cascaded) << Rect(active->geometry());
  }

  const QSize area = FrmCorvo->MdiArea->viewport()->size();
  for (const bool horizontally : {true, false}) {
    SCOPED_TRACE(horizontally ? "tiled horizontally" : "tiled vertically");
    command(horizontally ? "actTileHorz" : "actTileVert");
    const QList<QMdiSubWindow*> shown = ShownStack();
    SCOPED_TRACE(Stack());
    const int n = static_cast<int>(shown.size());
    ASSERT_EQ(n, 4);  // the Project Manager and three contig windows
    for (const QMdiSubWindow* s : shown) {
      EXPECT_GE(s->width(), horizontally ? area.width() : area.width() / n) << Rect(s->geometry());
      EXPECT_GE(s->height(), horizontally ? area.height() / n : area.height()) << Rect(s->geometry());
    }
    EXPECT_TRUE(minimised->isMinimized());
  }
  CloseAll();
}
