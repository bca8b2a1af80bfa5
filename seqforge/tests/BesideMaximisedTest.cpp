// Windows opened while another MDI child is maximised, as a user on a laptop screen meets them: a
// task start brings the Project Manager to the front in its normal state, whole and active; a tool
// fills the area as the MDI area maximises it (or, restored, lies inside it with its title bar)
// and keeps the bounds of its normal frame; closing either gives the maximised window back, active,
// with its menus in the main window's bar. ctest runs these again on 1366x768 and 1024x768 screens.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>

#include "ContigGridEdit.h"
#include "CorvoAccess.h"
#include "FormUpdater.h"
#include "FrmGrid.h"
#include "GridFixture.h"
#include "MainWindowEnv.h"
#include "ScreenFit.h"
#include "TaskLayout.h"
#include "ViewerMode.h"
#include "cINIFile.h"

using sftest::MainWindowEnv;
using sftest::WaitUntil;
namespace fs = std::filesystem;

namespace {

QRect Area() { return QRect(QPoint(0, 0), FrmCorvo->MdiArea->viewport()->size()); }

QMdiSubWindow* FrameOf(QWidget* W) { return W ? qobject_cast<QMdiSubWindow*>(seqforge::access::FrameOf(W)) : nullptr; }

// The MDI children from the bottom of the stack to the top, for failure messages.
std::string Children() {
  std::string out = "area " + testsupport::Describe(Area());
  for (QMdiSubWindow* s : FrmCorvo->MdiArea->subWindowList(QMdiArea::StackingOrder)) {
    const QWidget* form = s->widget() ? s->widget() : s;
    out += std::string("; ") + form->metaObject()->className() + " " + testsupport::Describe(s->geometry()) +
           (!s->isVisible() ? " hidden" : s->isMinimized() ? " minimised" : s->isMaximized() ? " maximised" : " normal") +
           (FrmCorvo->MdiArea->activeSubWindow() == s ? " active" : "");
  }
  return out;
}

// The visible child on top of the others (minimised icons aside).
QMdiSubWindow* Top() {
  const QList<QMdiSubWindow*> stack = FrmCorvo->MdiArea->subWindowList(QMdiArea::StackingOrder);
  for (auto it = stack.crbegin(); it != stack.crend(); ++it)
    if ((*it)->isVisible() && !(*it)->isMinimized()) return *it;
  return nullptr;
}

// Frame is in front of every other child, the active one, in its normal state and wholly inside
// the area, its title bar above the form.
::testing::AssertionResult InFrontNormalWhole(QMdiSubWindow* Frame) {
  if (!Frame) return ::testing::AssertionFailure() << "no frame; " << Children();
  if (!Frame->isVisible() || Frame->isMinimized() || Frame->isMaximized())
    return ::testing::AssertionFailure() << "not shown normal; " << Children();
  if (FrmCorvo->MdiArea->activeSubWindow() != Frame) return ::testing::AssertionFailure() << "not active; " << Children();
  if (Top() != Frame) return ::testing::AssertionFailure() << "not in front; " << Children();
  if (!Area().contains(Frame->geometry())) return ::testing::AssertionFailure() << "not whole; " << Children();
  if (!Frame->widget() || Frame->widget()->y() < 10) return ::testing::AssertionFailure() << "no title bar; " << Children();
  return ::testing::AssertionSuccess();
}

// The window the user came from: the active child again, maximised, and, for a contig window, its
// menus in the main window's menu bar (not in a bar of its own).
::testing::AssertionResult BackAsItWas(QMdiSubWindow* Frame) {
  if (!Frame || FrmCorvo->MdiArea->activeSubWindow() != Frame || !Frame->isMaximized())
    return ::testing::AssertionFailure() << "not back, active and maximised; " << Children();
  if (auto* grid = qobject_cast<TFrmGrid*>(Frame->widget())) {
    bool edit = false;
    for (QAction* a : FrmCorvo->menuBar()->actions())
      if (a->isVisible() && a->menu() == grid->mnuEdit) edit = true;
    if (!edit || !grid->MainMenu->isHidden()) return ::testing::AssertionFailure() << "menus not merged";
  }
  return ::testing::AssertionSuccess();
}

// The program after start-up (no news due, the tasks panel closed), its main window active.
struct TStarted : MainWindowEnv {
  TStarted() {
    WriteIni("[FrmCorvo]\nWindowState=2\n[MainWindow]\nactToolbar=1\n[Updater]\nLastNewsCheck=" + sftest::TodayIso() + "\n");
    CreateWindows();
    EXPECT_TRUE(RunStartup());
    testsupport::SettleWindows();
    if (frmTasks) frmTasks->hide();
    Activate();
  }
  static void Activate() {
    FrmCorvo->activateWindow();
    EXPECT_TRUE(WaitUntil([] { return QApplication::activeWindow() == FrmCorvo; }, 5000));
  }
  // One key as the keyboard gives it, to the active window.
  static void Press(int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    Activate();
    QTest::keyClick(QApplication::activeWindow()->windowHandle(), static_cast<Qt::Key>(Key), Mods);
    testsupport::SettleWindows(300);
  }
  // A single read opened as from the command line, in a contig window; null without the test data.
  QMdiSubWindow* OpenRead() {
    const std::string shared = testsupport::TestDataFile("scf/Achl_ACHLO006-09_1_F.scf");
    if (shared.empty()) return nullptr;
    const std::string copy = Folder("reads") + "Read_F.scf";
    fs::copy_file(shared, copy, fs::copy_options::overwrite_existing);
    seqforge::OpenFileInViewerMode(copy);
    testsupport::SettleWindows();
    return FrameOf(seqforge::LastOpenedContigWindow());
  }
  // The user maximises Frame and works in it.
  static void Maximise(QMdiSubWindow* Frame) { ShowActive(Frame, true); }
  // Frame shown maximised or normal and made the active child.
  static void ShowActive(QMdiSubWindow* Frame, bool Maximised) {
    if (Maximised) Frame->showMaximized();
    else Frame->showNormal();
    FrmCorvo->MdiArea->setActiveSubWindow(Frame);
    testsupport::SettleWindows(300);
  }
};

#define READ_OR_SKIP(frame)                                                       \
  if (!(frame)) GTEST_SKIP() << "shared test data absent: scf/Achl_ACHLO006-09_1_F.scf"

// Body, run in a fresh program over each window a user maximises: a contig window (the test is
// skipped without the test data) and the news window; Manager is the Project Manager's frame.
void OverMaximisableWindows(
    const std::function<void(const std::string& Over, QMdiSubWindow* Window, QMdiSubWindow* Manager)>& Body) {
  for (const char* over : {"contig window", "news window"}) {
    SCOPED_TRACE(over);
    TStarted env;
    QMdiSubWindow* window = nullptr;
    if (std::string(over) == "news window") {
      FrmCorvo->actUpdater->trigger();
      testsupport::SettleWindows();
      window = FrameOf(seqforge::FindOrCreateUpdater());
    } else {
      window = env.OpenRead();
      READ_OR_SKIP(window);
    }
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* manager = FrameOf(FrmManager);
    ASSERT_NE(manager, nullptr);
    Body(over, window, manager);
  }
}

QRect StoredBounds(const char* Section) {
  TVantorIniFile ini = TVantorIniFile::CreateR(Section);
  if (!ini.ValueExists(Section, "Width")) return {};
  return QRect(ini.ReadInteger(Section, "Left", 0), ini.ReadInteger(Section, "Top", 0),
               ini.ReadInteger(Section, "Width", 0), ini.ReadInteger(Section, "Height", 0));
}

// Chooses Frame from the Window menu's list of windows with the keys a user presses: Alt+W, Down
// until its entry is highlighted, Enter.
void ChooseFromWindowList(QMdiSubWindow* Frame) {
  const auto press = [](int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QWidget* to = QApplication::activePopupWidget();
    if (!to) to = QApplication::activeWindow();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to->windowHandle(), static_cast<Qt::Key>(Key), Mods);
  };
  TStarted::Activate();
  press(Qt::Key_W, Qt::AltModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_EQ(menu, FrmCorvo->mnaWindow);
  QAction* entry = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == Frame->windowTitle()) entry = a;
  ASSERT_NE(entry, nullptr) << "no entry for the window in the list";
  for (int i = 0; i <= menu->actions().size() && menu->activeAction() != entry; ++i) press(Qt::Key_Down);
  ASSERT_EQ(menu->activeAction(), entry);
  press(Qt::Key_Return);
  testsupport::SettleWindows(300);
}

// Frame is shown again, maximised or normal, and is the active child in front.
void ExpectShownActiveInFront(QMdiSubWindow* Frame, bool Maximised) {
  EXPECT_FALSE(Frame->isMinimized()) << Children();
  EXPECT_EQ(Frame->isMaximized(), Maximised) << Children();
  EXPECT_EQ(FrmCorvo->MdiArea->activeSubWindow(), Frame) << Children();
  EXPECT_EQ(Top(), Frame) << Children();
}

}  // namespace

// A task chosen from the Tasks menu, with F10 or in the tasks panel (or the Project Manager called
// up with F8) while a maximised contig
// window or the maximised news window is active: the Project Manager comes to the front, laid out
// for the task, in its normal state, whole and active, whether it was hidden since start-up,
// closed or behind the maximised window. The maximised window stays maximised beneath it and is
// the active one again when the Project Manager is closed.
TEST(ScreenFitBesideMaximised, TaskStartShowsTheProjectManagerInFront) {
  SKIP_UNLESS_LAPTOP_SCREEN();
  struct RStart {
    const char* How;
    const char* Before;  // the Project Manager's state: "start-up", "closed", "behind"
    int Task;
    std::function<void()> Choose;
  };
  const RStart starts[] = {
      {"Tasks menu", "start-up", 12,
       [] { FrmCorvo->findChild<QAction*>(QStringLiteral("actTaskMutA2"))->trigger(); }},
      {"F10", "closed", 1, [] { TStarted::Press(Qt::Key_F10); }},
      {"tasks panel link", "behind", 6,
       [] {
         TfrmTasks::ShowTasksWindow();
         QTest::mouseClick(frmTasks->TaskLink(6), Qt::LeftButton);
       }},
      {"Tasks menu", "behind", 7,
       [] { FrmCorvo->findChild<QAction*>(QStringLiteral("actTaskBatchConvert"))->trigger(); }},
      // Not a task, but the same promise: the Project Manager shown in front, its layout kept.
      {"F8", "closed", -1, [] { TStarted::Press(Qt::Key_F8); }},
      {"F8", "behind", -1, [] { TStarted::Press(Qt::Key_F8); }},
  };
  OverMaximisableWindows([&](const std::string&, QMdiSubWindow* window, QMdiSubWindow* manager) {
    for (const RStart& s : starts) {
      SCOPED_TRACE(std::string(s.How) + ", the Project Manager " + s.Before);
      if (std::string(s.Before) == "behind") seqforge::access::ShowInFrontNormal(FrmManager);
      TStarted::Maximise(window);
      ASSERT_TRUE(BackAsItWas(window));
      if (std::string(s.Before) == "start-up") EXPECT_TRUE(manager->isHidden()) << Children();
      if (std::string(s.Before) == "closed") EXPECT_TRUE(manager->isMinimized()) << Children();

      const QString caption = FrmManager->windowTitle();
      s.Choose();
      testsupport::SettleWindows(300);
      if (s.Task >= 0) EXPECT_EQ(FrmManager->windowTitle().toStdString(), TaskLayout(s.Task).Caption);
      else EXPECT_EQ(FrmManager->windowTitle(), caption);
      EXPECT_TRUE(InFrontNormalWhole(manager));
      EXPECT_TRUE(window->isVisible() && window->isMaximized()) << "the maximised window stays so beneath; " << Children();

      // Closed (which minimises it), it gives the window beneath back.
      manager->close();
      testsupport::SettleWindows(300);
      EXPECT_TRUE(manager->isMinimized()) << Children();
      EXPECT_TRUE(BackAsItWas(window));
      if (frmTasks) frmTasks->hide();
    }
  });
}

// A task started from the tasks panel over a maximised contig window or the maximised news window
// makes the Project Manager the active child, in front. Whatever then goes away over the MDI area
// leaves it so: the panel hidden by its Close (after the task link, as a user does), by a double
// click on its logo or by "Automatically close this panel" (with "Open project" cancelled), the
// settings window closed, the open dialog cancelled. The maximised window stays beneath.
TEST(ScreenFitBesideMaximised, WhatGoesAwayOverTheAreaLeavesTheActiveChild) {
  SKIP_UNLESS_LAPTOP_SCREEN();
  struct RAway {
    const char* What;
    bool OverNews;  // also tried over the news window (else over the contig window alone)
    std::function<void()> Go;
  };
  const RAway aways[] = {
      {"the panel's Close", true,
       [] {
         QTest::mouseClick(frmTasks->btnClose, Qt::LeftButton);
         EXPECT_TRUE(frmTasks->isHidden());
       }},
      // The focus is in the panel once the user has clicked one of its boxes.
      {"a double click on the panel's logo", false,
       [] {
         QTest::mouseClick(frmTasks->chkLastTask, Qt::LeftButton);
         QTest::mouseClick(frmTasks->chkLastTask, Qt::LeftButton);
         QTest::mouseDClick(frmTasks->imgRedLogo, Qt::LeftButton);
         EXPECT_TRUE(frmTasks->isHidden());
       }},
      {"'Automatically close this panel', then 'Open project' cancelled", false,
       [] {
         QTest::mouseClick(frmTasks->chkProjClose, Qt::LeftButton);
         QTest::mouseClick(frmTasks->lnkOpenProject, Qt::LeftButton);
         EXPECT_TRUE(frmTasks->isHidden());
         frmTasks->chkProjClose->setChecked(false);
       }},
      {"the settings window closed", false,
       [] {
         TStarted::Press(Qt::Key_T, Qt::ControlModifier);
         ASSERT_TRUE(FrmSettings->isVisible());
         FrmSettings->close();
       }},
      {"the open dialog cancelled", false, [] { TStarted::Press(Qt::Key_O, Qt::ControlModifier); }},
  };
  OverMaximisableWindows([&](const std::string& over, QMdiSubWindow* window, QMdiSubWindow* manager) {
    for (const RAway& a : aways) {
      if (over == "news window" && !a.OverNews) continue;
      SCOPED_TRACE(a.What);
      TStarted::Maximise(window);
      ASSERT_TRUE(BackAsItWas(window));
      TStarted::Press(Qt::Key_F2);
      ASSERT_TRUE(frmTasks->isVisible());
      QTest::mouseClick(frmTasks->TaskLink(15), Qt::LeftButton);
      testsupport::SettleWindows(300);
      ASSERT_TRUE(InFrontNormalWhole(manager));
      {
        // An open dialog is cancelled while it is up.
        auto cancel = gridfix::WhenDialog([](QFileDialog* Dialog, bool) { Dialog->reject(); });
        a.Go();
      }
      testsupport::SettleWindows(300);
      // The window system hands the activation back once a window in front has gone.
      TStarted::Activate();
      testsupport::SettleWindows(300);
      EXPECT_TRUE(InFrontNormalWhole(manager));
      EXPECT_TRUE(window->isVisible() && window->isMaximized()) << "the maximised window stays so beneath; " << Children();
      manager->close();
      frmTasks->hide();
      testsupport::SettleWindows(300);
    }
  });
}

// A contig window, maximised or not, that another child (the Project Manager, a tool) takes the
// activation from shows no menu row of its own: its menus are the main window's while it is active
// and nowhere while it is not, so its content stays where it was, also once it is active again.
TEST(ScreenFitBesideMaximised, AnInactiveContigWindowShowsNoMenuRow) {
  SKIP_UNLESS_LAPTOP_SCREEN();
  struct ROther {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Mods;
    const char* Class;
  };
  const ROther others[] = {{"the Project Manager (F8)", Qt::Key_F8, Qt::NoModifier, "TFrmManager"},
                           {"reverse complement (Ctrl+R)", Qt::Key_R, Qt::ControlModifier, "TFrmRC"}};
  TStarted env;
  QMdiSubWindow* contig = env.OpenRead();
  READ_OR_SKIP(contig);
  auto* form = qobject_cast<TFrmGrid*>(contig->widget());
  ASSERT_NE(form, nullptr);
  QWidget* viewport = FrmCorvo->MdiArea->viewport();
  const auto gridAt = [&] { return QRect(form->Grid->mapTo(viewport, QPoint(0, 0)), form->Grid->size()); };
  const auto ownRow = [&] {
    for (const QMenuBar* bar : contig->findChildren<QMenuBar*>())
      if (bar->isVisible()) return true;
    return false;
  };
  for (bool maximised : {true, false}) {
    SCOPED_TRACE(maximised ? "maximised" : "normal");
    for (const ROther& o : others) {
      SCOPED_TRACE(o.Name);
      TStarted::ShowActive(contig, maximised);
      ASSERT_EQ(FrmCorvo->MdiArea->activeSubWindow(), contig) << Children();
      EXPECT_FALSE(ownRow());
      const QRect before = gridAt();
      TStarted::Press(o.Key, o.Mods);
      QMdiSubWindow* other = FrameOf(FrmCorvo->FindChildWindowByClass(QString::fromLatin1(o.Class)));
      ASSERT_NE(other, nullptr) << Children();
      ASSERT_EQ(FrmCorvo->MdiArea->activeSubWindow(), other) << Children();
      EXPECT_FALSE(ownRow()) << "a menu row inside the inactive contig window";
      EXPECT_EQ(testsupport::Describe(gridAt()), testsupport::Describe(before)) << "the grid moved";
      other->close();
      testsupport::SettleWindows(300);
      ASSERT_EQ(FrmCorvo->MdiArea->activeSubWindow(), contig) << Children();
      EXPECT_FALSE(ownRow());
      EXPECT_EQ(testsupport::Describe(gridAt()), testsupport::Describe(before));
    }
  }
}

// A child minimised from its normal state and chosen from the Window menu's list of windows (keys
// as the user presses them) comes back and is the active child in front: maximised when the other
// child is, else normal.
TEST(ScreenFitBesideMaximised, TheWindowListRestoresAMinimisedChild) {
  SKIP_UNLESS_LAPTOP_SCREEN();
  TStarted env;
  QMdiSubWindow* contig = env.OpenRead();
  READ_OR_SKIP(contig);
  FrmCorvo->actUpdater->trigger();
  testsupport::SettleWindows();
  QMdiSubWindow* news = FrameOf(seqforge::FindOrCreateUpdater());
  ASSERT_NE(news, nullptr);
  for (QMdiSubWindow* chosen : {contig, news}) {
    QMdiSubWindow* other = chosen == contig ? news : contig;
    SCOPED_TRACE(chosen->windowTitle().toStdString());
    for (bool maximised : {true, false}) {
      SCOPED_TRACE(maximised ? "the other window maximised" : "the other window normal");
      chosen->showNormal();
      chosen->showMinimized();
      TStarted::ShowActive(other, maximised);
      testsupport::SettleWindows(300);
      ASSERT_TRUE(chosen->isMinimized()) << Children();
      ASSERT_NO_FATAL_FAILURE(ChooseFromWindowList(chosen));
      ExpectShownActiveInFront(chosen, maximised);
    }
  }
}

// Window > Minimize all minimises every child, also while the active one is maximised over another
// one. A child minimised so from its maximised state and chosen from the Window menu's list comes
// back maximised, though no other child is; one minimised from its normal state comes back normal.
// Either way it is the active child in front.
TEST(ScreenFitBesideMaximised, TheWindowListRestoresAChildAsItWasBeforeItWasMinimised) {
  SKIP_UNLESS_LAPTOP_SCREEN();
  TStarted env;
  QMdiSubWindow* contig = env.OpenRead();
  READ_OR_SKIP(contig);
  FrmCorvo->actUpdater->trigger();
  testsupport::SettleWindows();
  QMdiSubWindow* news = FrameOf(seqforge::FindOrCreateUpdater());
  ASSERT_NE(news, nullptr);
  for (QMdiSubWindow* chosen : {contig, news}) {
    SCOPED_TRACE(chosen->windowTitle().toStdString());
    for (bool maximised : {true, false}) {
      SCOPED_TRACE(maximised ? "maximised before" : "normal before");
      QMdiSubWindow* other = chosen == contig ? news : contig;
      // Both normal first: a child shown beside a maximised active one is maximised too.
      TStarted::ShowActive(chosen, false);
      other->showNormal();
      TStarted::ShowActive(chosen, maximised);
      ASSERT_TRUE(other->isVisible() && !other->isMinimized() && !other->isMaximized()) << Children();
      ASSERT_EQ(chosen->isMaximized(), maximised) << Children();
      TStarted::Press(Qt::Key_W, Qt::AltModifier);
      ASSERT_EQ(QApplication::activePopupWidget(), FrmCorvo->mnaWindow);
      QTest::keyClick(FrmCorvo->mnaWindow->windowHandle(), Qt::Key_M);
      testsupport::SettleWindows(300);
      for (QMdiSubWindow* s : {contig, news}) ASSERT_TRUE(s->isMinimized()) << Children();
      ASSERT_NO_FATAL_FAILURE(ChooseFromWindowList(chosen));
      ExpectShownActiveInFront(chosen, maximised);
    }
  }
}

// Every tool that keeps its bounds, opened with its key (the converter also from the tasks panel,
// which shows the Project Manager first) beside a maximised contig window, the batch tasks
// through the Project Manager: it comes to the front as the active child in its own
// frame, with its title bar, at its stored bounds (the IUPAC table at its own size, centred) and
// whole inside the area, and the contig window stays maximised beneath it. Closed after the user
// moved it, a tool stores the bounds it showed; closed after the user maximised it, it stores
// none (the area's size is no tool's). Either way the contig window is the active one again,
// maximised, with its menus merged.
TEST(ScreenFitBesideMaximised, ToolsOpenInFrontWholeAndGiveTheWindowBack) {
  SKIP_UNLESS_LAPTOP_SCREEN();
  struct RTool {
    const char* Name;
    std::function<void()> Open;
    const char* Class;    // the window it opens
    const char* Section;  // where its bounds go ("" for none)
  };
  const auto key = [](int Key, Qt::KeyboardModifiers Mods) { return [=] { TStarted::Press(Key, Mods); }; };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
  const RTool tools[] = {
      {"GenBank converter (Ctrl+Alt+G)", key(Qt::Key_G, ctrl | alt), "TfrmGbkConv", "frmGTE"},
      {"GenBank converter (tasks panel)",
       [] {
         TfrmTasks::ShowTasksWindow();
         QTest::mouseClick(frmTasks->TaskLink(8), Qt::LeftButton);
         testsupport::SettleWindows(300);
       },
       "TfrmGbkConv", "frmGTE"},
      {"reverse complement (Ctrl+R)", key(Qt::Key_R, ctrl), "TFrmRC", "RCWindow"},
      {"IUPAC table (Ctrl+Y)", key(Qt::Key_Y, ctrl), "TFrmIUPAC", ""},
      {"sequence viewer (Ctrl+Alt+N)", key(Qt::Key_N, ctrl | alt), "TFrmSeqView", "FrmSeqView"},
      {"dereplicator (Ctrl+K)", key(Qt::Key_K, ctrl), "TFrmDereplic", "Dereplicator"},
      {"batch sequence cleaning (Ctrl+Alt+J)", key(Qt::Key_J, ctrl | alt), "TFrmManager", "ProjManager"},
  };
  TStarted env;
  QMdiSubWindow* contig = env.OpenRead();
  READ_OR_SKIP(contig);
  // Stored bounds that fit a laptop's area, and no tool's own.
  const QRect stored(37, 23, 920, 430);
  for (const RTool& t : tools) {
    SCOPED_TRACE(t.Name);
    const bool manager = std::string(t.Class) == "TFrmManager";
    if (*t.Section && !manager) {
      TVantorIniFile ini = TVantorIniFile::CreateW(t.Section);
      ini.WriteInteger(t.Section, "Left", stored.left());
      ini.WriteInteger(t.Section, "Top", stored.top());
      ini.WriteInteger(t.Section, "Width", stored.width());
      ini.WriteInteger(t.Section, "Height", stored.height());
    }
    for (bool maximise : {false, true}) {
      SCOPED_TRACE(maximise ? "maximised by the user, then closed" : "moved by the user, then closed");
      const QRect before = *t.Section ? StoredBounds(t.Section) : QRect();
      TStarted::Maximise(contig);
      ASSERT_TRUE(BackAsItWas(contig));
      t.Open();
      QMdiSubWindow* sub = FrameOf(FrmCorvo->FindChildWindowByClass(QString::fromLatin1(t.Class)));
      ASSERT_NE(sub, nullptr) << Children();
      EXPECT_TRUE(InFrontNormalWhole(sub));
      EXPECT_TRUE(contig->isVisible() && contig->isMaximized()) << "the contig window stays so beneath; " << Children();
      if (manager) {
        // Its place is the Project Manager's own.
      } else if (*t.Section) {
        EXPECT_EQ(sub->geometry(), before) << Children();
      } else {
        EXPECT_LE(std::abs(sub->geometry().center().x() - Area().center().x()), 1) << Children();
        EXPECT_LE(std::abs(sub->geometry().center().y() - Area().center().y()), 1) << Children();
      }
      QRect normal = sub->geometry();
      if (maximise) {
        sub->showMaximized();
      } else {
        sub->move(sub->pos() + QPoint(15, 9));
        normal = sub->geometry();
      }
      testsupport::SettleWindows(300);
      // The user closes it by its frame (the Project Manager only minimises).
      sub->close();
      testsupport::SettleWindows(300);
      if (frmTasks) frmTasks->hide();
      EXPECT_TRUE(BackAsItWas(contig));
      if (manager) {
        // Saved when the program ends: the bounds it had in its normal state.
        FrmManager->SaveSettings();
        EXPECT_EQ(StoredBounds(t.Section), normal) << Children();
      } else if (*t.Section) {
        EXPECT_EQ(StoredBounds(t.Section), maximise ? before : normal) << "no maximised size is stored";
      }
    }
  }
}
