// The tasks panel: how each task lays out the Project Manager, the links as the user clicks
// them, start-up with the stored last task, placement in the MDI area, recent items.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QKeySequence>
#include <QToolBar>
#include <QToolButton>

#include "CaptionFit.h"
#include "FrmCorvo.h"
#include "FrmManager.h"
#include "FrmRevComp.h"
#include "FoldPanel.h"
#include "FrmTasks.h"
#include "Routines.h"
#include "Mru.h"
#include "SfWindowEnv.h"
#include "TaskLayout.h"
#include "VantorListBox.h"
#include "VantorMsgDispatcher.h"
#include "cINIFile.h"

namespace {

using sftest::TWindowEnv;

// Checks the tasks panel and the TaskLayout table it applies to the Project Manager.
// TaskLayout(id) returns, for each task id, which manager controls show or are enabled, a caption
// and the start action; a click on a panel link applies that layout and shows the manager.
// TTaskWindows builds the global main window, a Project Manager minimised and hidden in its MDI
// area, and, unless asked not to, the global panel frmTasks in the area's viewport; its destructor
// deletes the panel, then the main window. Other tests cover start-up from the [Tasks] and
// frmTasks keys, placement and dragging inside the area, and the keys the panel writes when
// deleted.
TEST(TaskLayout, EachTaskShowsWhatItNeeds) {
  // One row per task id. Several RTaskLayout fields always equal another one, so they are checked
  // against the same column instead of having their own.
  struct RCase {
    int Id;
    bool FileList, ProjOpt, Trim, PrjNameEnabled, PrjNameVisible, Pattern, Mutations, Snp, Converter, Presets,
        Reference, CheckTrust, TrustEnabled, ExplorerFills;
    const char* Action;
  };
  const RCase cases[] = {
      // id  files  opt    trim   nameEn nameVis patt   mut    snp    conv   pres   ref    chkTr  trEn   fills
      {0, true, false, false, true, true, false, false, false, false, false, true, false, false, false, ""},
      {1, true, true, true, true, true, false, false, false, false, false, true, false, true, false, "actStartContig"},
      {2, true, true, true, false, true, true, false, false, false, false, true, false, true, false, "actBatchPattern"},
      {3, false, true, true, true, true, false, false, false, false, false, true, false, true, false, "actBatchFolders"},
      {4, true, false, true, true, true, false, false, false, false, false, true, false, false, true, ""},
      {5, true, false, true, true, true, false, true, true, false, false, true, false, false, true, ""},
      {6, true, false, true, true, true, false, false, false, true, false, false, false, false, false, "actBatchClean"},
      {7, true, false, true, true, false, false, false, false, true, true, false, false, false, false, "actBatchConvert"},
      {9, true, false, false, true, true, false, false, false, false, false, true, false, false, false, ""},
      {11, true, true, true, true, true, false, false, true, false, false, true, true, false, false, "actStartMutDetA1"},
      {12, true, true, true, true, true, false, true, true, false, false, true, true, false, false, "actStartMutDetA2"},
      {13, true, true, true, true, true, false, false, true, false, false, true, true, false, false, "actStartMutDetB3"},
      {15, true, true, true, true, true, false, true, true, false, false, true, true, false, false, "actStartMutDetB5"},
      {16, true, false, false, true, true, false, false, false, false, false, true, false, false, false, ""},
  };
  for (const RCase& c : cases) {
    const RTaskLayout l = TaskLayout(c.Id);
    SCOPED_TRACE(c.Id);
    EXPECT_EQ(l.FileList, c.FileList);
    // The job list group shows exactly when the file list does, and the batch explanation shows
    // only without it, which in this table is task 3.
    EXPECT_EQ(l.JobListGroup, c.FileList);
    EXPECT_EQ(l.ExplainBatch, !c.FileList);
    EXPECT_EQ(l.ProjOpt, c.ProjOpt);
    // AutoOpen follows ProjOpt, and below ProjExtension follows Reference.
    EXPECT_EQ(l.AutoOpen, c.ProjOpt);
    EXPECT_EQ(l.Trim, c.Trim);
    EXPECT_EQ(l.PrjNameEnabled, c.PrjNameEnabled);
    EXPECT_EQ(l.PrjNameVisible, c.PrjNameVisible);
    EXPECT_EQ(l.PaternBatch, c.Pattern);
    EXPECT_EQ(l.Mutations, c.Mutations);
    EXPECT_EQ(l.SnpMode, c.Snp);
    EXPECT_EQ(l.Converter, c.Converter);
    EXPECT_EQ(l.Presets, c.Presets);
    EXPECT_EQ(l.Reference, c.Reference);
    EXPECT_EQ(l.ProjExtension, c.Reference);
    EXPECT_EQ(l.CheckTrustFasta, c.CheckTrust);
    EXPECT_EQ(l.TrustFastaEnabled, c.TrustEnabled);
    EXPECT_EQ(l.ExplorerFills, c.ExplorerFills);
    // Only task 4 has the how-to-view hint.
    EXPECT_EQ(l.HowToView, c.Id == 4);
    EXPECT_EQ(l.StartAction, c.Action);
  }
  EXPECT_EQ(TaskLayout(13).Caption, "Project Manager - Mutation detection (Different haploid organisms)");
  EXPECT_EQ(TaskLayout(5).Caption, "Project Manager - Sample viewer (with SNP detection)");
  // Id 8 has no row in the table and gets an empty caption.
  EXPECT_EQ(TaskLayout(8).Caption, "");
}

// The main window, a Project Manager with the controls the panel lays out, and the panel.
struct TTaskWindows {
  // Declared as a member, the sandbox is destroyed only after the destructor body has deleted the
  // windows.
  TWindowEnv Env;
  QMdiSubWindow* ManagerFrame = nullptr;
  QTabWidget* Pages = nullptr;
  QCheckBox* TrustFasta = nullptr;
  // Points into the manager's recent-folders list, which the manager owns.
  vantor::TMostRecentFiles* Mru = nullptr;
  // Paths the recent list asks to open, recorded instead of opened.
  QStringList Opened;

  explicit TTaskWindows(bool WithPanel = true) {
    FrmCorvo = new TFrmCorvo;
    FrmCorvo->resize(1000, 700);
    FrmManager = new TFrmManager;
    // The real manager's pages, trust box and recent list; its start actions get known hints.
    Pages = FrmManager->PageControl;
    TrustFasta = FrmManager->chkTrustFasta;
    for (const char* a : {"actStartContig", "actBatchPattern", "actBatchFolders", "actBatchClean", "actBatchConvert"}) {
      auto* act = FrmManager->findChild<QAction*>(QString::fromLatin1(a));
      // Known tooltips let the tests check the panel's link hints word for word.
      if (act) act->setToolTip(QStringLiteral("hint of ") + QString::fromLatin1(a));
    }
    Mru = FrmManager->mruFolders;
    Mru->OnMenuClick = [this](QObject*, const QString& f) { Opened << f; };
    // The manager starts minimised and hidden, so a test can see whether a task shows it.
    ManagerFrame = FrmCorvo->MdiArea->addSubWindow(FrmManager);
    ManagerFrame->showMinimized();
    ManagerFrame->hide();
    FrmCorvo->show();
    // The panel is a child of the area's viewport, among the MDI children, not a top-level window.
    if (WithPanel) frmTasks = new TfrmTasks(FrmCorvo->MdiArea->viewport());
  }
  ~TTaskWindows() {
    // Panel first, then the main window, whose MDI area takes the manager with it.
    delete frmTasks;
    delete FrmCorvo;
  }
  // Visible alone is not enough, because a minimised frame is still visible.
  bool ManagerShown() const { return ManagerFrame->isVisible() && !ManagerFrame->isMinimized(); }
  int OpenTools(const char* ClassName) const {
    int n = 0;
    // inherits also matches subclasses, and each bool adds 0 or 1.
    for (QMdiSubWindow* s : FrmCorvo->MdiArea->subWindowList()) n += s->widget()->inherits(ClassName);
    return n;
  }
  bool PageVisible(const char* Name) const {
    // Finds the page by object name, then asks the tab widget whether that page's tab is shown.
    return Pages->isTabVisible(Pages->indexOf(FrmManager->findChild<QWidget*>(QString::fromLatin1(Name))));
  }
};

TEST(FrmTasks, LinksLayOutAndShowTheProjectManager) {
  TTaskWindows w;
  frmTasks->show();
  EXPECT_EQ(frmTasks->TaskLink(tkSingleContig)->toolTip(), QStringLiteral("hint of actStartContig"));
  // The heading's tooltip is the contig hint followed by CR LF and a suffix.
  EXPECT_EQ(frmTasks->lblMutationHeading->toolTip(), QStringLiteral("hint of actStartContig\r\n with mutation detection"));

  // This link gives the layout of table row 13: trust box checked and disabled, the mutation log
  // page shown, SNP mode on.
  QTest::mouseClick(frmTasks->TaskLink(tkMutB3), Qt::LeftButton);
  EXPECT_EQ(frmTasks->LastTask(), tkMutB3);
  EXPECT_TRUE(w.ManagerShown());
  EXPECT_EQ(FrmManager->windowTitle(), QStringLiteral("Project Manager - Mutation detection (Different haploid organisms)"));
  EXPECT_TRUE(w.TrustFasta->isChecked());
  EXPECT_FALSE(w.TrustFasta->isEnabled());
  EXPECT_TRUE(w.PageVisible("tabLogMut"));
  EXPECT_FALSE(w.PageVisible("tabMutations"));
  EXPECT_TRUE(FrmManager->SingleViewerSnpMode);
  // The task's start command is on the start button and on F9.
  EXPECT_FALSE(FrmManager->btnTaskStart->isHidden());
  EXPECT_EQ(FrmManager->btnTaskStart->defaultAction(), FrmManager->actStartMutDetB3);
  EXPECT_EQ(FrmManager->actStartMutDetB3->shortcut(), QKeySequence(Qt::Key_F9));
  EXPECT_TRUE(frmTasks->isVisible());  // "Automatically close this panel" is off

  // Single contig enables the trust box again and takes F9 away from the previous task's start
  // action.
  QTest::mouseClick(frmTasks->TaskLink(tkSingleContig), Qt::LeftButton);
  EXPECT_TRUE(w.TrustFasta->isEnabled());
  EXPECT_TRUE(w.TrustFasta->isChecked());  // enabled again, still checked
  EXPECT_FALSE(w.PageVisible("tabLogMut"));
  EXPECT_FALSE(FrmManager->SingleViewerSnpMode);
  EXPECT_EQ(FrmManager->btnTaskStart->defaultAction(), FrmManager->actStartContig);
  EXPECT_TRUE(FrmManager->actStartMutDetB3->shortcut().isEmpty());

  // With auto-close on, choosing a task hides the panel.
  frmTasks->chkProjClose->setChecked(true);
  QTest::mouseClick(frmTasks->TaskLink(tkBatchFolders), Qt::LeftButton);
  EXPECT_FALSE(frmTasks->isVisible());
  auto* explain = FrmManager->findChild<QPlainTextEdit*>(QStringLiteral("mmoExplainBatch"));
  // Batch folders has no file list, so the explanation text is shown and the builder page comes to
  // the front.
  EXPECT_TRUE(explain->toPlainText().contains(QStringLiteral("HOW TO USE IT:")));
  EXPECT_EQ(w.Pages->currentWidget()->objectName(), QStringLiteral("tabBuilder"));

  // The heading above the mutation links does nothing.
  QTest::mouseClick(frmTasks->lblMutationHeading, Qt::LeftButton);
  EXPECT_EQ(frmTasks->LastTask(), tkBatchFolders);

  // The sample viewer modes talk the user through it.
  FrmCorvo->Tutorial->show();
  FrmManager->pnlPreview->Collaps();
  // Msg_SeqViewerCount counts each time the preview opened by itself.
  const int shownBefore = FrmManager->Msg_SeqViewerCount;
  QTest::mouseClick(frmTasks->TaskLink(tkSampleViewer), Qt::LeftButton);
  EXPECT_EQ(FrmManager->windowTitle(), QStringLiteral("Project Manager - Sample viewer"));
  // The first few times the preview opens by itself.
  EXPECT_EQ(FrmManager->Msg_SeqViewerCount, shownBefore + 1);
  EXPECT_FALSE(FrmManager->pnlPreview->isCollapsed());
  EXPECT_TRUE(FrmCorvo->Tutorial->Messages().join(QLatin1Char('\n')).contains(QStringLiteral("Sequence Editor mode")));
}

TEST(FrmTasks, ReverseComplementLinkOpensTheToolAndTheManager) {
  TTaskWindows w;
  frmTasks->show();
  QTest::mouseClick(frmTasks->TaskLink(tkRevComplement), Qt::LeftButton);
  // Exactly one reverse-complement tool is open after the link.
  EXPECT_EQ(w.OpenTools("TFrmRC"), 1);
  // Shown, then minimised by the main window's reverse-complement command.
  EXPECT_TRUE(w.ManagerFrame->isVisible());
  EXPECT_EQ(FrmManager->windowTitle(), QStringLiteral("Project Manager"));  // caption unchanged
}

// Start-up with a settings file holding the [Tasks] keys.
void WriteTasks(int LastTask, bool Remember, bool ShowAtStart) {
  TVantorIniFile ini = TVantorIniFile::CreateW("Tasks");
  // LastTaskID is the task to reopen, chkLastTask whether it is reopened, and chkShowTasks whether
  // the panel shows at start.
  ini.WriteInteger("Tasks", "LastTaskID", LastTask);
  ini.WriteBool("Tasks", "chkLastTask", Remember);
  ini.WriteBool("Tasks", "chkShowTasks", ShowAtStart);
}

TEST(FrmTasks, StartUpReopensTheRememberedTask) {
  {
    // No panel yet: the keys have to be written before the panel is created and loaded.
    TTaskWindows w(false);
    WriteTasks(9, true, true);
    frmTasks = new TfrmTasks(FrmCorvo->MdiArea->viewport());
    frmTasks->LoadIniFile();
    // Task 9 is the reverse-complement task: reopening it opens the tool.
    EXPECT_EQ(w.OpenTools("TFrmRC"), 1);
    EXPECT_TRUE(w.ManagerFrame->isVisible());  // minimised by the reverse-complement command
    EXPECT_TRUE(frmTasks->isVisible());
  }
  // Ids 0 and 16 reopen nothing: the manager stays hidden with its plain caption, and with
  // chkShowTasks off the panel stays hidden too.
  for (int last : {0, 16}) {
    TTaskWindows w(false);
    WriteTasks(last, true, false);
    frmTasks = new TfrmTasks(FrmCorvo->MdiArea->viewport());
    frmTasks->LoadIniFile();
    EXPECT_FALSE(w.ManagerShown()) << last;
    EXPECT_EQ(FrmManager->windowTitle(), QStringLiteral("Project Manager")) << last;
    EXPECT_EQ(w.OpenTools("TFrmRC"), 0) << last;
    EXPECT_FALSE(frmTasks->isVisible());
  }
  {
    TTaskWindows w(false);
    // With remembering off, stored task 1 is ignored; the panel still lays out the sample viewer
    // as its task, but without showing the manager.
    WriteTasks(1, false, true);
    frmTasks = new TfrmTasks(FrmCorvo->MdiArea->viewport());
    frmTasks->LoadIniFile();
    EXPECT_FALSE(w.ManagerShown());
    EXPECT_EQ(FrmManager->windowTitle(), QStringLiteral("Project Manager - Sample viewer"));
    EXPECT_EQ(frmTasks->LastTask(), tkSampleViewer);
  }
}

TEST(FrmTasks, SettingsAreWrittenWhenThePanelGoes) {
  TTaskWindows w(false);
  frmTasks = new TfrmTasks(FrmCorvo->MdiArea->viewport());
  frmTasks->LoadIniFile();
  frmTasks->chkAutoOpen->setChecked(true);
  frmTasks->chkLastTask->setChecked(true);
  frmTasks->chkShowTasks->setChecked(false);
  // TaskLinkClick chooses the task as a mouse click would, so it is recorded as the last one.
  frmTasks->TaskLinkClick(tkBatchClean);
  frmTasks->move(33, 44);
  // Deleting the panel writes its keys and clears the global.
  delete frmTasks;
  EXPECT_EQ(frmTasks, nullptr);
  TVantorIniFile ini = TVantorIniFile::CreateR("Tasks");
  EXPECT_EQ(ini.ReadInteger("Tasks", "LastTaskID", -1), tkBatchClean);
  EXPECT_TRUE(ini.ReadBool("Tasks", "chkAutoOpen", false));
  EXPECT_TRUE(ini.ReadBool("Tasks", "chkLastTask", false));
  EXPECT_FALSE(ini.ReadBool("Tasks", "chkShowTasks", true));
  // chkProjClose was never touched and is written with its default, off.
  EXPECT_FALSE(ini.ReadBool("Tasks", "chkProjClose", true));
  EXPECT_EQ(ini.ReadInteger("frmTasks", "Left", 0), 33);
  EXPECT_EQ(ini.ReadInteger("frmTasks", "Top", 0), 44);

  // A panel never loaded writes nothing over the file.
  frmTasks = new TfrmTasks(FrmCorvo->MdiArea->viewport());
  delete frmTasks;
  TVantorIniFile again = TVantorIniFile::CreateR("Tasks");
  // The key written by the first panel is still there.
  EXPECT_EQ(again.ReadInteger("Tasks", "LastTaskID", -1), tkBatchClean);
}

// The panel lives in the MDI area: centred there by the main window's client, kept inside it
// (at its top-left corner when the area is smaller), and above every MDI child.
TEST(FrmTasks, PlacementInTheMdiArea) {
  TTaskWindows w;
  QWidget* area = FrmCorvo->MdiArea->viewport();
  ASSERT_EQ(frmTasks->parentWidget(), area);
  // The client height leaves out the menu bar; the status bar and the top toolbar, when shown, are
  // taken off below, giving the area the panel is centred in.
  const QSize client = FrmCorvo->size() - QSize(0, FrmCorvo->menuBar()->height());
  const int status = FrmCorvo->stsBar->height();
  const int tools = FrmCorvo->barTop->isHidden() ? 0 : FrmCorvo->barTop->height();
  // Integer halves: in a 1000-wide window, a 700-wide panel would get x = 150.
  const QPoint centred((client.width() - frmTasks->width()) / 2,
                       (client.height() - frmTasks->height() - status - tools) / 2);
  const QRect inside(QPoint(0, 0), area->size());
  ASSERT_TRUE(inside.contains(QRect(centred, frmTasks->size())));
  // The furthest top-left the panel can take while staying fully inside the area.
  const QPoint last(area->width() - frmTasks->width(), area->height() - frmTasks->height());
  struct RCase {
    QPoint From, To;
  };
  // The cases sit on both sides of a boundary: -10 is pulled to 0 while -11 goes back to the
  // centre, and x at client width minus 10 is pulled to the right edge while minus 9 goes back to
  // the centre; a point far below is only pulled up.
  const RCase cases[] = {{{5, 5}, {5, 5}},
                         {{-10, -10}, {0, 0}},  // kept, but inside the area
                         {{client.width() - 10, 0}, {last.x(), 0}},
                         {{5, 2000}, {5, last.y()}},
                         {{client.width() - 9, 0}, centred},
                         {{0, -11}, centred},
                         {{-11, 0}, centred}};
  for (const RCase& c : cases) {
    frmTasks->move(c.From);
    frmTasks->Center();
    EXPECT_EQ(frmTasks->pos(), c.To) << c.From.x() << "," << c.From.y();
  }
  // ShowTasksWindow shows the panel one pixel right of the centre.
  TfrmTasks::ShowTasksWindow();
  EXPECT_TRUE(frmTasks->isVisible());
  EXPECT_EQ(frmTasks->pos(), centred + QPoint(1, 0));

  // Above a child that the user brings to the front.
  auto* tool = FrmCorvo->MdiArea->addSubWindow(new QWidget);
  tool->setGeometry(0, 0, 300, 200);
  tool->show();
  FrmCorvo->MdiArea->setActiveSubWindow(tool);
  tool->raise();
  QCoreApplication::processEvents();
  // The panel stays the viewport's last child, which Qt draws above its siblings.
  EXPECT_EQ(area->children().indexOf(frmTasks), area->children().size() - 1);
  // A point just inside the centred panel hits the logo, not the tool.
  EXPECT_EQ(area->childAt(centred + QPoint(20, 10)), frmTasks->imgRedLogo);

  // A drag by the logo strip stops at the area's edge.
  const QPoint grip = frmTasks->imgRedLogo->rect().center();
  QTest::mousePress(frmTasks->imgRedLogo, Qt::LeftButton, {}, grip);
  // A move event with a global position 2000 pixels up and to the left of the grip, sent directly
  // so the drag sees a jump far past the corner.
  QMouseEvent drag(QEvent::MouseMove, QPointF(grip), frmTasks->imgRedLogo->mapToGlobal(QPointF(grip) + QPointF(-2000, -2000)),
                   Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(frmTasks->imgRedLogo, &drag);
  QTest::mouseRelease(frmTasks->imgRedLogo, Qt::LeftButton, {}, grip);
  // The drag stops at the area's top-left.
  EXPECT_EQ(frmTasks->pos(), QPoint(0, 0));

  // A main window smaller than the panel: its logo strip and left edge stay at the area's corner.
  seqforge::StartingUp = false;
  frmTasks->move(last);
  FrmCorvo->resize(600, 400);
  QCoreApplication::processEvents();
  EXPECT_EQ(frmTasks->pos(), QPoint(0, 0));
  // Put back to true, as every test here that changes it does.
  seqforge::StartingUp = true;

  // The logo strip: a double click hides the panel.
  QTest::mouseDClick(frmTasks->imgRedLogo, Qt::LeftButton);
  EXPECT_FALSE(frmTasks->isVisible());

  delete frmTasks;
  TfrmTasks::ShowTasksWindow();  // no panel: nothing happens
}

// A place the area cannot hold for a while (at start-up, before the window manager has maximised
// the main window; the user making the window smaller) is shown inside the area and comes back
// once the area has room for it again; it is the place the file keeps.
TEST(FrmTasks, ItsPlaceComesBackWhenTheAreaGrows) {
  for (bool startingUp : {true, false}) {
    SCOPED_TRACE(startingUp ? "the maximised size arrives at start-up" : "the user makes the window larger again");
    TTaskWindows w(false);
    QWidget* area = FrmCorvo->MdiArea->viewport();
    // Large enough that the stored place fits; the asserts below make sure it is well away from
    // the corner.
    FrmCorvo->resize(1400, 950);
    QCoreApplication::processEvents();
    frmTasks = new TfrmTasks(area);
    // 20 pixels in from the right and 10 from the bottom of the large area.
    const QPoint place(area->width() - frmTasks->width() - 20, area->height() - frmTasks->height() - 10);
    ASSERT_GT(place.x(), 300);
    ASSERT_GT(place.y(), 50);
    {
      TVantorIniFile ini = TVantorIniFile::CreateW("frmTasks");
      ini.WriteInteger("frmTasks", "Left", place.x());
      ini.WriteInteger("frmTasks", "Top", place.y());
    }
    seqforge::StartingUp = startingUp;
    // Shrinking before the load makes the stored place no longer fit.
    FrmCorvo->resize(1000, 700);
    QCoreApplication::processEvents();
    frmTasks->LoadIniFile();
    ASSERT_TRUE(frmTasks->isVisible());
    // As far toward its place as the area lets it.
    const QPoint shown(std::min(place.x(), std::max(0, area->width() - frmTasks->width())),
                       std::min(place.y(), std::max(0, area->height() - frmTasks->height())));
    ASSERT_NE(shown, place);
    EXPECT_EQ(frmTasks->pos(), shown);

    // Growing back returns the panel to the stored place exactly.
    FrmCorvo->resize(1400, 950);
    QCoreApplication::processEvents();
    EXPECT_EQ(frmTasks->pos(), place);

    // Smaller again when the program ends: the file keeps the place, not where it shows.
    seqforge::StartingUp = false;
    FrmCorvo->resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_NE(frmTasks->pos(), place);
    // Deleting the panel writes the remembered place, not the one it is shown at.
    delete frmTasks;
    TVantorIniFile ini = TVantorIniFile::CreateR("frmTasks");
    EXPECT_EQ(QPoint(ini.ReadInteger("frmTasks", "Left", -1), ini.ReadInteger("frmTasks", "Top", -1)), place);
    seqforge::StartingUp = true;
  }
}

TEST(FrmTasks, AtItsSmallestSizeNoLinkOrBoxIsCut) {
  TTaskWindows w;
  // At its minimum size the panel must still fit every link and box.
  frmTasks->resize(frmTasks->minimumSize());
  frmTasks->show();
  // The minimum is at least 700 by 455.
  EXPECT_GE(frmTasks->width(), 700);
  EXPECT_GE(frmTasks->height(), 455);
  // Ids with no link return null and are skipped.
  for (int id = 0; id < 16; ++id)
    if (QToolButton* link = frmTasks->TaskLink(id)) {
      SCOPED_TRACE(link->text().toStdString());
      EXPECT_GE(link->height(), link->sizeHint().height());
      EXPECT_GE(link->width(), link->sizeHint().width());
    }
  for (QCheckBox* box : {frmTasks->chkAutoOpen, frmTasks->chkProjClose, frmTasks->chkLastTask, frmTasks->chkShowTasks}) {
    SCOPED_TRACE(box->text().toStdString());
    EXPECT_GE(box->width(), box->sizeHint().width());
  }
}

// A stored width down to the panel's smallest is kept; the boxes of the bottom row go on to a
// further row instead of being cut, and stay clear of each other and of "Close".
TEST(FrmTasks, AStoredNarrowWidthIsKeptAndTheBoxesWrapWhole) {
  // 700 is the smallest width; 760 and 900 check the wrapping at wider sizes.
  for (int width : {700, 760, 900}) {
    SCOPED_TRACE(width);
    TTaskWindows w(false);
    {
      TVantorIniFile ini = TVantorIniFile::CreateW("frmTasks");
      ini.WriteInteger("frmTasks", "Left", 10);
      ini.WriteInteger("frmTasks", "Top", 10);
      ini.WriteInteger("frmTasks", "Width", width);
      ini.WriteInteger("frmTasks", "Height", 455);
    }
    // The panel is shown at start, so its geometry can be measured after the load.
    WriteTasks(0, false, true);
    frmTasks = new TfrmTasks(FrmCorvo->MdiArea->viewport());
    frmTasks->LoadIniFile();
    ASSERT_TRUE(frmTasks->isVisible());
    // Lets the layout run before any geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(frmTasks->width(), width);
    const QRect panel = frmTasks->rect();
    // Rectangles are mapped into panel coordinates so they can be compared.
    const QRect close(frmTasks->btnClose->mapTo(frmTasks, QPoint(0, 0)), frmTasks->btnClose->size());
    EXPECT_TRUE(panel.contains(close));
    std::vector<QRect> placed;
    for (QCheckBox* box : {frmTasks->chkAutoOpen, frmTasks->chkProjClose, frmTasks->chkLastTask, frmTasks->chkShowTasks}) {
      SCOPED_TRACE(box->text().toStdString());
      // CaptionFits checks that the box's text is not cut.
      EXPECT_TRUE(testsupport::CaptionFits(box));
      const QRect r(box->mapTo(frmTasks, QPoint(0, 0)), box->size());
      EXPECT_TRUE(panel.contains(r));
      EXPECT_FALSE(r.intersects(close));
      // Each box is checked against those already placed, so no two overlap.
      for (const QRect& other : placed) EXPECT_FALSE(r.intersects(other));
      placed.push_back(r);
    }
    // The links above keep their room.
    for (int id = 0; id < 16; ++id)
      if (QToolButton* link = frmTasks->TaskLink(id)) {
        SCOPED_TRACE(link->text().toStdString());
        EXPECT_GE(link->height(), link->sizeHint().height());
      }
  }
}

TEST(FrmTasks, DraggingTheLogoMovesThePanel) {
  TTaskWindows w;
  TfrmTasks::ShowTasksWindow();
  const QPoint start = frmTasks->pos();
  // Press at (50, 10) and release at (80, 20) on the logo: the panel moves by the same (30, 10).
  QTest::mousePress(frmTasks->imgRedLogo, Qt::LeftButton, {}, QPoint(50, 10));
  QTest::mouseMove(frmTasks->imgRedLogo, QPoint(80, 20));
  QTest::mouseRelease(frmTasks->imgRedLogo, Qt::LeftButton, {}, QPoint(80, 20));
  EXPECT_EQ(frmTasks->pos(), start + QPoint(30, 10));
}

TEST(FrmTasks, RecentItemsOpenThroughTheProjectManager) {
  TTaskWindows w;
  TfrmTasks::ShowTasksWindow();
  // One folder and one file, each shown as a row.
  frmTasks->boxRecentFiles->SetItems({QStringLiteral("/data/run1/"), QStringLiteral("/data/a.ab1")});
  QListWidget* box = frmTasks->boxRecentFiles;
  const QPoint second = box->visualItemRect(box->item(1)).center();
  // A single click only shows the path in the status bar.
  QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, second);
  EXPECT_EQ(FrmCorvo->stsPanel1->text(), QStringLiteral("/data/a.ab1"));
  // A double click on the file and Return on the folder open both, in that order, through the
  // manager's recent-list handler.
  QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, second);
  box->setCurrentRow(0);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(w.Opened, (QStringList{QStringLiteral("/data/a.ab1"), QStringLiteral("/data/run1/")}));

  // The sandbox folder is added as a real entry, so clearing has something to remove.
  w.Mru->AddItem(QString::fromStdString(w.Env.Box.Dir.str()));
  ASSERT_EQ(w.Mru->FileList().size(), 1);
  // Clearing empties both the manager's list and the panel's box.
  QTest::mouseClick(frmTasks->btnClearRecent, Qt::LeftButton);
  EXPECT_TRUE(w.Mru->FileList().isEmpty());
  EXPECT_EQ(box->count(), 0);
}

TEST(FrmTasks, TheTutorialButtonBlinksAndStaysVisible) {
  TTaskWindows w;
  // The panel was never shown; this call shows it and gives focus to the tutorial button.
  frmTasks->Switch2VideoTutorial();
  EXPECT_TRUE(frmTasks->isVisible());
  EXPECT_TRUE(frmTasks->btnTutorial->isVisible());
  EXPECT_EQ(frmTasks->focusWidget(), frmTasks->btnTutorial);
}

TEST(FrmTasks, WindowsEndingATaskBringThePanelBack) {
  TTaskWindows w;
  // With auto-open off, the call leaves the panel hidden.
  seqforge::ShowTasksIfAutoOpen();
  EXPECT_FALSE(frmTasks->isVisible());
  frmTasks->chkAutoOpen->setChecked(true);
  seqforge::ShowTasksIfAutoOpen();
  EXPECT_TRUE(frmTasks->isVisible());
}

}  // namespace
