// Seqforge from the keyboard: the menus of the main window and of a contig window take Enter,
// the underlined letter and Escape; the listed shortcuts reach their commands inside and outside
// the Project Manager; Enter presses the first-contig button while it is the default one.
// Keys go in through the window, as the window system hands them over.
#include <gtest/gtest.h>

#include <optional>

#include <QDialog>
#include <QFileDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTabWidget>
#include <QToolButton>

#include "ContigGridEdit.h"
#include "FrmGrid.h"
#include "FrmTasks.h"
#include "MainWindowEnv.h"
#include "ViewerMode.h"

using sftest::MainWindowEnv;
using sftest::WaitUntil;

namespace {

// The program after start-up with a settings file, its main window active; every modal dialog
// that comes up is noted by title and cancelled.
struct Started : MainWindowEnv {
  QStringList Dialogs;
  QTimer Watch;

  // FirstStart: no settings file, so the program makes its first-start choices.
  explicit Started(bool FirstStart = false) {
    if (!FirstStart) WriteIni("[MainWindow]\nactToolbar=1\n[Updater]\nLastNewsCheck=" + sftest::TodayIso() + "\n");
    CreateWindows();
    EXPECT_TRUE(RunStartup());
    Boxes.clear();
    QObject::connect(&Watch, &QTimer::timeout, [this] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        Dialogs << d->windowTitle();
        d->reject();
      }
    });
    Watch.start(10);
    Activate();
  }
  ~Started() { Watch.stop(); }

  // The main window active again once a cancelled dialog has let go of the focus.
  static void Activate() {
    EXPECT_TRUE(WaitUntil([] { return !QApplication::activeModalWidget(); }, 5000));
    QCoreApplication::processEvents();
    FrmCorvo->activateWindow();
    EXPECT_TRUE(WaitUntil([] { return QApplication::activeWindow() == FrmCorvo; }, 5000));
  }
};

// One key as the keyboard gives it: to the open menu while one is open, else to the active window.
void Press(int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
  QWidget* to = QApplication::activePopupWidget();
  if (!to) to = QApplication::activeWindow();
  ASSERT_NE(to, nullptr);
  QTest::keyClick(to->windowHandle(), static_cast<Qt::Key>(Key), Mods);
}

QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// Down until the menu's highlighted item is Item (at most once round the menu).
bool MoveTo(QMenu* Menu, QAction* Item) {
  for (int i = 0; i <= Menu->actions().size() && Menu->activeAction() != Item; ++i) Press(Qt::Key_Down);
  return Menu->activeAction() == Item;
}

}  // namespace

TEST(MenuKeys, MainMenusTakeEnterTheUnderlinedLetterAndEscape) {
  Started env;
  FrmCorvo->actProjMan->trigger();
  // Wherever the focus was: a tool bar button, the Project Manager's file list.
  for (QWidget* focus : {static_cast<QWidget*>(FrmCorvo->btnSupport), static_cast<QWidget*>(FrmManager->FileList)}) {
    SCOPED_TRACE(focus->objectName().toStdString());
    Started::Activate();
    focus->setFocus();

    // File > Down > Enter: the first item under "Open project..." runs.
    env.Dialogs.clear();
    Press(Qt::Key_F, Qt::AltModifier);
    QMenu* file = OpenMenu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file, FrmCorvo->mnaFile);
    Press(Qt::Key_Down);
    EXPECT_EQ(file->activeAction(), FrmCorvo->actOpenABI);
    Press(Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return !env.Dialogs.isEmpty(); }, 5000));
    EXPECT_EQ(env.Dialogs, QStringList{"Open sample files"});
    EXPECT_TRUE(FrmCorvo->OpenDialog->nameFilters().first().startsWith(QStringLiteral("ABI chromatograms (")));
    EXPECT_EQ(OpenMenu(), nullptr);
    Started::Activate();

    // The underlined letter: File > "Open &SCF file...".
    env.Dialogs.clear();
    Press(Qt::Key_F, Qt::AltModifier);
    Press(Qt::Key_S);
    ASSERT_TRUE(WaitUntil([&] { return !env.Dialogs.isEmpty(); }, 5000));
    EXPECT_TRUE(FrmCorvo->OpenDialog->nameFilters().first().startsWith(QStringLiteral("SCF chromatograms (")));
    EXPECT_EQ(OpenMenu(), nullptr);
    Started::Activate();

    // Keypad Enter in a submenu-free menu: View > "IUPAC ambiguity code" shows its window.
    Press(Qt::Key_V, Qt::AltModifier);
    ASSERT_EQ(OpenMenu(), FrmCorvo->mnaView);
    ASSERT_TRUE(MoveTo(FrmCorvo->mnaView, FrmCorvo->actShowIUPAC));
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_NE(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmIUPAC")), nullptr);
    EXPECT_EQ(OpenMenu(), nullptr);

    // Escape closes the menu and runs nothing.
    env.Dialogs.clear();
    QSignalSpy ran(FrmCorvo->mnaTasks, &QMenu::triggered);
    Press(Qt::Key_T, Qt::AltModifier);
    ASSERT_EQ(OpenMenu(), FrmCorvo->mnaTasks);
    Press(Qt::Key_Down);
    Press(Qt::Key_Escape);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(ran.count(), 0);
    EXPECT_TRUE(env.Dialogs.isEmpty());
    Press(Qt::Key_Escape);  // the menu bar lets go too
  }
}

// A first start leaves "First contig" the default button, the tasks panel over the main window
// and the focus in it: Enter in an open menu still runs the menu's item, and only that.
TEST(MenuKeys, OnAFirstStartEnterInAMenuRunsItsItem) {
  Started env(true);
  ASSERT_TRUE(FrmCorvo->btnFirstContig->isDefault());
  QSignalSpy first(FrmCorvo->btnFirstContig, &QPushButton::clicked);
  QWidget* focusAt[] = {QApplication::focusWidget(), frmTasks ? frmTasks->btnTutorial : nullptr, FrmCorvo->btnSupport};
  for (QWidget* focus : focusAt) {
    SCOPED_TRACE(focus ? focus->objectName().toStdString() : "no focus");
    Started::Activate();
    if (focus) focus->setFocus();
    env.Dialogs.clear();
    Press(Qt::Key_F, Qt::AltModifier);
    QMenu* file = OpenMenu();
    ASSERT_EQ(file, FrmCorvo->mnaFile);
    Press(Qt::Key_Down);
    ASSERT_EQ(file->activeAction(), FrmCorvo->actOpenABI);
    Press(Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return !env.Dialogs.isEmpty(); }, 5000));
    EXPECT_EQ(env.Dialogs, QStringList{"Open sample files"});
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(first.count(), 0);
  }
}

TEST(MenuKeys, ContigWindowMenusTakeEnterAndTheUnderlinedLetter) {
  REQUIRE_TESTDATA(read, "abif/heterozygous/heterozygous.ab1");
  Started env;
  std::vector<RGridBox> boxes;
  TFrmGrid::SetBoxShower([&](const RGridBox& b) { boxes.push_back(b); });
  seqforge::OpenFileInViewerMode(read);
  TFrmGrid* grid = seqforge::LastOpenedContigWindow();
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return static_cast<QWidget*>(FrmCorvo->MdiArea->currentSubWindow()) == grid->parentWidget(); }, 5000));
  Started::Activate();
  grid->Grid->setFocus();

  // Samples > Down ... > Enter on "Sample properties"; then the same by its letter.
  for (bool byLetter : {false, true}) {
    SCOPED_TRACE(byLetter ? "letter" : "Enter");
    boxes.clear();
    Press(Qt::Key_M, Qt::AltModifier);
    ASSERT_EQ(OpenMenu(), grid->mnuSamples);
    if (byLetter) {
      Press(Qt::Key_P);
    } else {
      ASSERT_TRUE(MoveTo(grid->mnuSamples, grid->actSmplProperties));
      Press(Qt::Key_Return);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Title, "Sample properties");
    EXPECT_EQ(OpenMenu(), nullptr);
  }

  // A checked item flips from the keyboard: Chromatograms > "Show tool box".
  const bool shown = grid->actShowToolBox->isChecked();
  Press(Qt::Key_H, Qt::AltModifier);
  ASSERT_EQ(OpenMenu(), grid->mnuChromas);
  Press(Qt::Key_X);
  EXPECT_EQ(grid->actShowToolBox->isChecked(), !shown);
  Started::Activate();

  // The main window's menus beside the contig window's still run their items.
  env.Dialogs.clear();
  Press(Qt::Key_F, Qt::AltModifier);
  ASSERT_EQ(OpenMenu(), FrmCorvo->mnaFile);
  Press(Qt::Key_Down);
  Press(Qt::Key_Return);
  EXPECT_TRUE(WaitUntil([&] { return env.Dialogs == QStringList{"Open sample files"}; }, 5000));
  TFrmGrid::SetBoxShower(nullptr);
}

TEST(MenuKeys, ShortcutsReachTheirCommandsInsideAndOutsideTheProjectManager) {
  Started env;
  struct RRow {
    int Key;
    Qt::KeyboardModifiers Mods;
    const char* Outside;  // the main window's action run with the focus elsewhere
    const char* Inside;   // the action run with the focus in the Project Manager
    const char* NotThere = nullptr;  // the other window's action of the same key, which stays idle inside
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier,
                              shift = Qt::ShiftModifier;
  const std::vector<RRow> rows = {
      {Qt::Key_O, ctrl, "actLoadProj", "actLoadProj"},
      {Qt::Key_N, ctrl | alt, "actMakeFasta", "actMakeFasta"},
      {Qt::Key_F2, none, "actShowTasks", "actShowTasks"},
      {Qt::Key_F10, none, "actTaskContig", "actTaskContig"},
      {Qt::Key_F11, none, "actTaskBatchPattern", "actTaskBatchPattern"},
      {Qt::Key_F12, none, "actTaskBatchFolders", "actTaskBatchFolders"},
      {Qt::Key_J, ctrl | alt, "actTaskBatchClean", "actTaskBatchClean"},
      {Qt::Key_K, ctrl, "actReplicator", "actReplicator"},
      {Qt::Key_R, ctrl, "actRCtool", "actRCtool"},
      {Qt::Key_G, ctrl | alt, "actGbk2Fasta", "actGbk2Fasta"},
      {Qt::Key_X, ctrl | alt, "actTraceview", "actTraceview"},
      {Qt::Key_F8, none, "actProjMan", "actProjMan"},
      {Qt::Key_T, ctrl, "actSettings", "actSettings"},
      {Qt::Key_F4, none, "actViewLog", "actViewLog"},
      {Qt::Key_F1, none, "actTutorials", "actHelp", "actTutorials"},
      {Qt::Key_T, ctrl | alt, "actToolbar", "actToolbar"},
      {Qt::Key_F5, none, "actRefreshExplorer", "actRefresh", "actRefreshExplorer"},
      {Qt::Key_P, ctrl | shift, "actPrevChroma", "actPrevChroma"},
      {Qt::Key_Y, ctrl, "actShowIUPAC", "actShowIUPAC"},
      {Qt::Key_M, ctrl | shift, "actMinimizeAll", "actMinimizeAll"},
      {Qt::Key_I, ctrl, "actInfoCenter", "actInfoCenter"},
      {Qt::Key_O, ctrl | alt, "actUpdater", "actUpdater"},
      {Qt::Key_I, ctrl | alt, "actSysInfo", "actSysInfo"},
      {Qt::Key_A, ctrl | alt, "actAbout", "actAbout"},
      // The Project Manager's own keys work only inside it.
      {Qt::Key_Insert, none, nullptr, "actAddFiles"},
      {Qt::Key_Backslash, ctrl, nullptr, "actAddAll"},
      {Qt::Key_E, ctrl, nullptr, "actViewOutput"},
  };
  for (bool inside : {false, true}) {
    for (const RRow& row : rows) {
      const char* name = inside ? row.Inside : row.Outside;
      const QString key = QKeySequence(row.Key | row.Mods.toInt()).toString();
      SCOPED_TRACE((inside ? "inside: " : "outside: ") + key.toStdString());
      // The Project Manager shown (a command may have closed it) and the focus put back.
      FrmCorvo->actProjMan->trigger();
      frmTasks->hide();
      Started::Activate();
      // Inside: the page control, which every task layout keeps.
      QWidget* focus = inside ? static_cast<QWidget*>(FrmManager->PageControl) : FrmCorvo->btnSupport;
      focus->setFocus();
      QCoreApplication::processEvents();
      QWidget* fw = QApplication::focusWidget();
      ASSERT_TRUE(focus == fw || focus->isAncestorOf(fw)) << (fw ? fw->metaObject()->className() : "no focus");
      // The Project Manager is one of the main window's children, so one lookup finds both windows' actions.
      QAction* wanted = name ? FrmCorvo->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
      if (name) {
        ASSERT_NE(wanted, nullptr) << name;
        EXPECT_EQ(wanted->shortcut(), QKeySequence(row.Key | row.Mods.toInt())) << name;
      }
      QAction* idle = inside && row.NotThere ? FrmCorvo->findChild<QAction*>(QString::fromLatin1(row.NotThere)) : nullptr;
      // Outside the Project Manager its own keys stay with it.
      if (!name) idle = FrmManager->findChild<QAction*>(QString::fromLatin1(row.Inside));
      std::optional<QSignalSpy> ran, notRun;
      if (wanted) ran.emplace(wanted, &QAction::triggered);
      if (idle) notRun.emplace(idle, &QAction::triggered);
      Press(row.Key, row.Mods);
      QCoreApplication::processEvents();
      if (ran) EXPECT_EQ(ran->count(), 1) << name;
      if (notRun) EXPECT_EQ(notRun->count(), 0) << idle->objectName().toStdString();
    }
  }
  // F9 starts the Project Manager's current task there.
  FrmCorvo->actProjMan->trigger();
  Started::Activate();
  FrmManager->FileList->setFocus();
  QAction* start = FrmManager->btnTaskStart->defaultAction();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->shortcut(), QKeySequence(Qt::Key_F9));
  QSignalSpy started(start, &QAction::triggered);
  Press(Qt::Key_F9);
  EXPECT_EQ(started.count(), 1);
}

TEST(MenuKeys, EnterPressesTheFirstContigButtonOnlyWhileItIsTheDefault) {
  Started env;
  QSignalSpy clicked(FrmCorvo->btnFirstContig, &QPushButton::clicked);
  FrmCorvo->btnSupport->setFocus();
  Press(Qt::Key_Return);
  EXPECT_EQ(clicked.count(), 0);  // not the first start

  FrmCorvo->btnFirstContig->setDefault(true);  // as the first start leaves it
  FrmCorvo->btnSupport->setFocus();
  Press(Qt::Key_Return);
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_TRUE(FrmManager->isVisible());  // the single contig task opened the Project Manager

  // Enter that belongs to another window does not press it: the Project Manager, a menu.
  Started::Activate();
  FrmManager->FileList->setFocus();
  Press(Qt::Key_Return);
  EXPECT_EQ(clicked.count(), 1);
  FrmCorvo->btnSupport->setFocus();
  Press(Qt::Key_F, Qt::AltModifier);
  ASSERT_EQ(OpenMenu(), FrmCorvo->mnaFile);
  Press(Qt::Key_Escape);
  Press(Qt::Key_Escape);
  EXPECT_EQ(OpenMenu(), nullptr);
  EXPECT_EQ(clicked.count(), 1);
  FrmCorvo->btnFirstContig->setDefault(false);
}
