#include "FrmCorvo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtEndian>

#include <algorithm>
#include <exception>

#include "CorvoAccess.h"
#include "DropFileTarget.h"
#include "FoldPanel.h"
#include "FormUpdater.h"
#include "FormUtil.h"
#include "FrmDereplicator.h"
#include "FrmGbk2Fasta.h"
#include "FrmGrid.h"
#include "FrmIUPAC.h"
#include "FrmManager.h"
#include "FrmRevComp.h"
#include "FrmSeqViewer.h"
#include "ManagerGlue.h"
#include "MdiCascade.h"
#include "FrmSettings.h"
#include "FrmTasks.h"
#include "Routines.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "StartupGlue.h"
#include "VantorAdmin.h"
#include "VantorAssoc.h"
#include "VantorHardID.h"
#include "VantorImageList.h"
#include "VantorMemo.h"
#include "VantorMsgDispatcher.h"
#include "VantorRichLog.h"
#include "VantorShell.h"
#include "VantorSysReport.h"
#include "VantorTPU.h"
#include "VantorTPUQt.h"
#include "cINIFile.h"
#include "cIO.h"
#include "VantorWinUtils.h"

using namespace seqforge;

namespace {

constexpr int kHintHidePauseMs = 5000;
// A child minimised from its maximised state: the Window menu's list brings it back maximised.
constexpr char kRestoreMaximised[] = "restoreMaximised";

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// "description|masks|..." as file-dialog filters. The masks become case-blind patterns
// (file masks ignore case here as everywhere in the suite), so the dialog shows descriptions only.
QStringList ToNameFilters(const QString& Filter) {
  const QStringList parts = Filter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& mask : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      if (mask == QLatin1String("*.*")) {
        patterns << QStringLiteral("*");
        continue;
      }
      QString blind;
      for (QChar c : mask) {
        if (c.isLetter() && c.toLower() != c.toUpper())
          blind += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
          blind += c;
      }
      patterns << blind;
    }
    filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

// The first Pairs description/mask pairs of a filter list.
QString FilterWithout(const QString& Filter, int DroppedPairs) {
  QStringList parts = Filter.split(QLatin1Char('|'));
  for (int i = 0; i < DroppedPairs * 2 && !parts.isEmpty(); ++i) parts.removeLast();
  return parts.join(QLatin1Char('|'));
}

QMdiSubWindow* SubWindowOf(QWidget* Form) {
  if (!Form) return nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(Form)) return sub;
  return qobject_cast<QMdiSubWindow*>(Form->parentWidget());
}

// A window to its normal state and shown, inside the MDI area or on its own.
void ShowNormalWindow(QWidget* Form) {
  if (!Form) return;
  QWidget* frame = SubWindowOf(Form) ? SubWindowOf(Form) : Form;
  if (frame->isMinimized()) frame->showNormal();
  frame->show();
  Form->show();
  frame->raise();
}

// The window the user works in stays (or becomes again) the active one, so it is the one that
// comes back when the tool opened next closes.
void MinimizeProjManager() {
  if (SubWindowOf(FrmManager)) access::MinimizeChild(FrmManager);
}

void ShowProjManager() {
  if (FrmManager) FrmManager->ShowProjManager();
}

// The tasks panel with its info column shown or hidden.
void ShowTasksWithInfoCenter(bool Visible) {
  if (!frmTasks) return;
  frmTasks->pnlInfoCenter->setVisible(Visible);
  TfrmTasks::ShowTasksWindow();
}

void MoveFolderList(const QString& Folder) {
  if (FrmManager && FolderExists(S(Folder))) FrmManager->SetCurrentFolder(Folder);
}

// Catches what a command raises, so that nothing leaves a Qt slot.
template <class F>
void Guarded(const char* Where, F&& Work) {
  try {
    Work();
  } catch (const std::exception& e) {
    ShowBugReport(Where, e.what());
  } catch (...) {
    ShowBugReport(Where, "Unknown error");
  }
}

// The tool bar's strip: its controls left to right at their own sizes, the close box at the
// right edge, and a hidden control that keeps its place (the tutorial panel) leaves its gap.
// When the window is too narrow the tutorial panel gives up width first (down to a readable
// minimum); controls that still do not fit go on to a second row, so none is cut off.
class TToolStrip : public QWidget {
public:
  using QWidget::QWidget;
  void Add(QWidget* Control) { FControls.append(Control); }
  // The control that narrows before anything wraps; it has a fixed width, which is its widest.
  void SetShrinkable(QWidget* Control) {
    FShrinkable = Control;
    FShrinkableWidth = Control->minimumWidth();
  }
  void SetCloser(QWidget* Control) { FCloser = Control; }
  void Arrange() {
    if (FShrinkable) {
      const int overflow = NaturalWidth() - width();
      const int w = std::clamp(FShrinkableWidth - std::max(overflow, 0), std::min(kMinShrunk, FShrinkableWidth),
                               FShrinkableWidth);
      if (w != FShrinkable->minimumWidth()) FShrinkable->setFixedWidth(w);
    }
    const int right = width() - kMargin - (FCloser ? FCloser->sizeHint().width() + kSpacing : 0);
    int x = kMargin, row = 0;
    for (QWidget* c : FControls) {
      if (c->isHidden() && !c->sizePolicy().retainSizeWhenHidden()) continue;
      const QSize size = WidthOf(c);
      if (x > kMargin && x + size.width() > right) {
        x = kMargin;
        ++row;
      }
      c->setGeometry(x, row * kHeight + (kHeight - size.height()) / 2, size.width(), size.height());
      x += size.width() + kSpacing;
    }
    if (FCloser) {
      const QSize size = FCloser->sizeHint();
      FCloser->setGeometry(width() - size.width() - kMargin, kMargin, size.width(), size.height());
    }
    if (row + 1 != FRows) {
      FRows = row + 1;
      setFixedHeight(FRows * kHeight);
    }
  }
  QSize sizeHint() const override { return {NaturalWidth(), FRows * kHeight}; }
  QSize minimumSizeHint() const override { return {0, FRows * kHeight}; }

protected:
  bool event(QEvent* Event) override {
    if (Event->type() == QEvent::LayoutRequest || Event->type() == QEvent::Resize) Arrange();
    return QWidget::event(Event);
  }

private:
  static constexpr int kMargin = 2, kSpacing = 6, kHeight = 50, kMinShrunk = 240;
  static QSize WidthOf(const QWidget* C) {
    // A control of fixed size keeps it; the others take what they ask for.
    if (C->minimumWidth() == C->maximumWidth()) return {C->minimumWidth(), C->minimumHeight()};
    return C->sizeHint();
  }
  // One row with the shrinkable control at its full width.
  int NaturalWidth() const {
    int w = kMargin;
    for (const QWidget* c : FControls) {
      if (c->isHidden() && !c->sizePolicy().retainSizeWhenHidden()) continue;
      w += (c == FShrinkable ? FShrinkableWidth : WidthOf(c).width()) + kSpacing;
    }
    return w + (FCloser ? FCloser->sizeHint().width() + kMargin : 0);
  }
  QList<QWidget*> FControls;
  QWidget* FShrinkable = nullptr;
  int FShrinkableWidth = 0;
  QWidget* FCloser = nullptr;
  int FRows = 1;
};

}  // namespace

TFrmCorvo::TFrmCorvo(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName(QStringLiteral("FrmCorvo"));
  setWindowTitle(QString::fromLatin1(kAppName));
  MdiArea = new QMdiArea(this);
  MdiArea->setObjectName(QStringLiteral("MdiArea"));
  setCentralWidget(MdiArea);
  // A child that closes hands the activation back to the one active before it (a contig window
  // after a tool), not to the oldest child.
  MdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  connect(MdiArea, &QMdiArea::subWindowActivated, this, [this] { MergeChildMenus(); });

  ImgTiledLogo = new QLabel(MdiArea->viewport());
  ImgTiledLogo->setObjectName(QStringLiteral("ImgTiledLogo"));
  ImgTiledLogo->setAttribute(Qt::WA_TransparentForMouseEvents);
  ImgTiledLogo->hide();
  imgWorkflow = new QLabel(MdiArea->viewport());
  imgWorkflow->setObjectName(QStringLiteral("imgWorkflow"));
  imgWorkflow->setAttribute(Qt::WA_TransparentForMouseEvents);

  stsBar = statusBar();
  stsBar->setObjectName(QStringLiteral("stsBar"));
  stsPanel0 = new QLabel(stsBar);
  stsPanel0->setObjectName(QStringLiteral("stsPanel0"));
  stsPanel0->setAlignment(Qt::AlignCenter);
  stsPanel0->setFixedWidth(70);
  stsPanel1 = new QLabel(stsBar);
  stsPanel1->setObjectName(QStringLiteral("stsPanel1"));
  stsBar->addWidget(stsPanel0);
  stsBar->addWidget(stsPanel1, 1);

  OpenDialog = new QFileDialog(this);
  OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
  OpenDialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  SaveDialog = new QFileDialog(this);
  SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
  SaveDialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  SaveDialog->setAcceptMode(QFileDialog::AcceptSave);

  DropFileTarget = new TDropFileTarget(this);
  DropFileTarget->setObjectName(QStringLiteral("DropFileTarget"));
  DropFileTarget->OnDrop = [this](QWidget* t, const QStringList& files) {
    Guarded("DropFileTargetDrop", [&] { DropFileTargetDrop(t, files); });
  };

  TutorialImageList = new vantor::TImageList(32, 32, this);
  TutorialImageList->setObjectName(QStringLiteral("TutorialImageList"));

  BuildActions();
  BuildToolBar();
  BuildMenus();
  BuildEmailPanel();

  // The application events: hints.
  qApp->installEventFilter(this);
  // Session end: the settings are written before the session manager ends the process.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { MainFormCleanUp(); });
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { MainFormCleanUp(); });

  StartInstanceServer();
  resize(1041, 650);

  // The start-up runs as the first message the loop processes.
  QMetaObject::invokeMethod(this, &TFrmCorvo::RunDeferredStartup, Qt::QueuedConnection);
}

TFrmCorvo::~TFrmCorvo() {
  qApp->removeEventFilter(this);
  // The base class closes the MDI children as it goes: their activation must not reach this half-gone window.
  MdiArea->disconnect(this);
  MainFormCleanUp();
  if (FrmCorvo == this) FrmCorvo = nullptr;
}

void TFrmCorvo::RunDeferredStartup() {
  // Only the program's main window starts the program up.
  if (FrmCorvo != this || !RunsStartup) return;
  Guarded("DeferredStartup", [] { DeferredStartup(); });
}

// ---------------------------------------------------------------------------------- actions

QAction* TFrmCorvo::NewAction(const char* Name, const QString& Caption, const QKeySequence& Shortcut) {
  auto* a = new QAction(Caption, this);
  a->setObjectName(QString::fromLatin1(Name));
  if (!Shortcut.isEmpty()) a->setShortcut(Shortcut);
  addAction(a);  // shortcuts work while the menu bar or tool bar is hidden
  return a;
}

QAction* TFrmCorvo::PageAction(const char* Name, const QString& Caption, QWidget* TFrmManager::*Page) {
  QAction* a = NewAction(Name, Caption);
  connect(a, &QAction::triggered, this, [Page] {
    if (!FrmManager) return;
    FrmManager->PageControl->setCurrentWidget(FrmManager->*Page);
    FrmManager->ShowProjManager();
  });
  return a;
}

QAction* TFrmCorvo::LinkAction(const char* Name, const QString& Caption, std::string RMakerPages::*Page) {
  QAction* a = NewAction(Name, Caption);
  connect(a, &QAction::triggered, this, [Page] {
    const std::string& target = MakerPages.*Page;
    if (Page == &RMakerPages::SupportEmail)
      OpenWebPage("mailto:" + target, "Cannot start an e-mail program. You can write to us at this address:");
    else
      OpenWebPage(target);
  });
  return a;
}

void TFrmCorvo::BuildActions() {
  auto on = [this](QAction* a, auto&& f) {
    connect(a, &QAction::triggered, this, [f, name = a->objectName()] { Guarded(qPrintable(name), f); });
  };

  // File
  actLoadProj = NewAction("actLoadProj", QStringLiteral("Open project..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  on(actLoadProj, [this] { OpenWithFilter(QStringLiteral("DNA Corvo projects|*.CorvoProj")); });
  actOpenABI = NewAction("actOpenABI", QStringLiteral("Open &ABI file..."));
  on(actOpenABI, [this] {
    OpenWithFilter(QStringLiteral("ABI chromatograms|*.ABI;*.Ab;*.Ab1;*.ab!|Chromatograms (ABI, SCF)|*.SCF;*.ABI;*.Ab;"
                                  "*.Ab1;*.ab!"));
  });
  actOpenSCF = NewAction("actOpenSCF", QStringLiteral("Open &SCF file..."));
  on(actOpenSCF, [this] {
    OpenWithFilter(QStringLiteral("SCF chromatograms|*.SCF|Chromatograms (ABI, SCF)|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!"));
  });
  actOpenSEQ = NewAction("actOpenSEQ", QStringLiteral("Open SEQ file..."));
  on(actOpenSEQ, [this] {
    OpenWithFilter(QStringLiteral("SEQ files|*.seq|FASTA files|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta|Plain "
                                  "sequences (FASTA, SEQ, TXT, GBK)|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;"
                                  "*.txt;*.gb;*.gen;*.GbWithParts"));
  });
  actOpenFASTA = NewAction("actOpenFASTA", QStringLiteral("Open FAS&TA/TXT file..."));
  on(actOpenFASTA, [this] {
    OpenWithFilter(QStringLiteral("FASTA files|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta|SEQ files|*.seq|Plain "
                                  "sequences (FASTA, SEQ, TXT, GBK)|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;"
                                  "*.txt;*.gb;*.gen;*.GbWithParts"));
  });
  actOpenSFF = NewAction("actOpenSFF", QStringLiteral("Open SFF file..."));
  on(actOpenSFF, [] {
    const std::string flowlab = AppFolder() + "flowlab";
    if (FileExists(flowlab))
      ShellOpener(flowlab);
    else
      TitledInfoBox("'Flowlab' tool was not found in " + AppName + " folder. Please download it from our web site.",
                    "Missing tool");
  });
  // The tasks panel's "Open sample".
  actOpenSample = NewAction("actOpenSample", QStringLiteral("Open sample"));
  on(actOpenSample, [this] { OpenSampleFiles(); });
  actMakeFasta = NewAction("actMakeFasta", QStringLiteral("Create new FASTA file"),
                           QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
  on(actMakeFasta, [] {
    TFrmSeqView* viewer = CreateSeqViewer();
    viewer->mmoComments->setText(QStringLiteral("> ") + Q(AppName) + QStringLiteral(" comment"));
    viewer->mmoSeq->setPlainText(QStringLiteral("Enter your sequence here..."));
  });
  actExit = NewAction("actExit", QStringLiteral("&Exit"));
  connect(actExit, &QAction::triggered, this, &QWidget::close);

  // Tasks
  actShowTasks = NewAction("actShowTasks", QStringLiteral("Show 'Common tasks' panel"), QKeySequence(Qt::Key_F2));
  on(actShowTasks, [] { TfrmTasks::ShowTasksWindow(); });
  actReplicator = NewAction("actReplicator", QStringLiteral("&Clone library dereplicator"),
                            QKeySequence(Qt::CTRL | Qt::Key_K));
  on(actReplicator, [this] { actReplicatorExecute(); });
  actRCtool = NewAction("actRCtool", QStringLiteral("&Reverse Complement tool"), QKeySequence(Qt::CTRL | Qt::Key_R));
  on(actRCtool, [this] { actRCtoolExecute(); });
  actGbk2Fasta = NewAction("actGbk2Fasta", QStringLiteral("&GBK to FASTA conversion"),
                           QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
  on(actGbk2Fasta, [this] { actGbk2FastaExecute(); });

  // External tools
  struct RTool {
    QAction** Action;
    const char* Name;
    const char* Caption;
    const char* Exe;
  };
  const RTool tools[] = {
      {&actTraceview, "actTraceview", "&Traceview", "Traceview.exe"},
      {&actShiftwell, "actShiftwell", "Shiftwel&l", "Shiftwell.exe"},
      {&actConsole, "actConsole", "DNA Corvo command line", "CorvoConsole.exe"},
      {&actFlowlab, "actFlowlab", "Flowlab", "Flowlab.exe"},
      {&actBasemeter, "actBasemeter", "DNA base percent counter", "Basemeter.exe"},
      {&actTallyon, "actTallyon", "Grid cell counter", "Tallyon.exe"},
  };
  for (const RTool& t : tools) {
    *t.Action = NewAction(t.Name, QString::fromLatin1(t.Caption));
    on(*t.Action, [this, exe = QString::fromLatin1(t.Exe)] { StartSiblingProgram(exe); });
  }
  actTraceview->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X));

  // View
  actProjMan = NewAction("actProjMan", QStringLiteral("Project Manager"), QKeySequence(Qt::Key_F8));
  on(actProjMan, [] {
    ShowProjManager();
    AddTutorialMsg(QStringLiteral("Hint: Press F2 to quickly access the 'Project Manager'"));
  });
  actSettings = NewAction("actSettings", QStringLiteral("Set&tings"), QKeySequence(Qt::CTRL | Qt::Key_T));
  on(actSettings, [] { ShowNormalWindow(FrmSettings); });
  actViewLog = NewAction("actViewLog", QStringLiteral("&Log"), QKeySequence(Qt::Key_F4));
  on(actViewLog, [] {
    if (FrmManager) FrmManager->SwitchToLog(true);
    ShowProjManager();
  });
  actTutorials = NewAction("actTutorials", QStringLiteral("&Tutorials"), QKeySequence(Qt::Key_F1));
  actTutorials->setCheckable(true);
  actTutorials->setChecked(true);
  on(actTutorials, [this] { actTutorialsExecute(); });
  actToolbar = NewAction("actToolbar", QStringLiteral("Mai&n toolbar"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
  actToolbar->setCheckable(true);
  actToolbar->setChecked(true);
  on(actToolbar, [this] { actToolbarExecute(); });
  actRefreshExplorer = NewAction("actRefreshExplorer", QStringLiteral("Refresh Sample Explorer"),
                                 QKeySequence(Qt::Key_F5));
  on(actRefreshExplorer, [] {
    if (FrmManager) FrmManager->actRefresh->trigger();
  });
  actPrevChroma = NewAction("actPrevChroma", QStringLiteral("Chromatogram preview"),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  actPrevChroma->setCheckable(true);
  on(actPrevChroma, [this] {
    if (!FrmManager) return;
    if (actPrevChroma->isChecked()) FrmManager->pnlPreview->Expand();
    else FrmManager->pnlPreview->Collaps();
  });
  actShowIUPAC = NewAction("actShowIUPAC", QStringLiteral("IUPAC ambig&uity code"), QKeySequence(Qt::CTRL | Qt::Key_Y));
  on(actShowIUPAC, [] { ShowIUPACWindow(); });

  // Info
  actOrderNow = NewAction("actOrderNow", QStringLiteral("Order now"));
  on(actOrderNow, [this] { OrderNow(); });
  actS_Order = NewAction("actS_Order", QStringLiteral("Order now"));
  on(actS_Order, [this] { OrderNow(); });
  actInfoCenter = NewAction("actInfoCenter", QStringLiteral("&Info center"), QKeySequence(Qt::CTRL | Qt::Key_I));
  on(actInfoCenter, [] { ShowTasksWithInfoCenter(true); });
  actS_Support = NewAction("actS_Support", QStringLiteral("Support"));
  on(actS_Support, [] { ShowTasksWithInfoCenter(false); });
  actUpdater = NewAction("actUpdater", QStringLiteral("&Online news && updates"),
                         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
  on(actUpdater, [] { FindOrCreateUpdater()->ShowUpdater(); });
  actSysInfo = NewAction("actSysInfo", QStringLiteral("System &information"),
                         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
  on(actSysInfo, [] { ShowInfoWindow()->Switch2Details(); });
  actAbout = NewAction("actAbout", QStringLiteral("&About"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
  on(actAbout, [] { ShowInfoWindow()->Switch2About(); });
  actDebugLog = NewAction("actDebugLog", QStringLiteral("Debug log"));
  mnuShowUserStats = NewAction("mnuShowUserStats", QStringLiteral("User statistics"));

  // Pages of the Project Manager, for other windows' buttons
  actSamplExpl = PageAction("actSamplExpl", QStringLiteral("Sample Explorer"), &TFrmManager::tabBuilder);
  actProjOpt = PageAction("actProjOpt", QStringLiteral("Project options"), &TFrmManager::tabProjOpt);
  actBatchParam = PageAction("actBatchParam", QStringLiteral("Name pattern setup"), &TFrmManager::tabPaternBatch);
  actAsmSettings =
      PageAction("actAsmSettings", QStringLiteral("Sequence processing options"), &TFrmManager::tabTrim);
  actReference = PageAction("actReference", QStringLiteral("Reference"), &TFrmManager::tabBuilder);
  on(actReference, [] {
    if (FrmManager) FrmManager->pnlReference->Expand();
  });
}

void TFrmCorvo::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  auto menu = [bar](const char* Name, const QString& Title, QMenu* Parent = nullptr) {
    QMenu* m = Parent ? Parent->addMenu(Title) : bar->addMenu(Title);
    m->setObjectName(QString::fromLatin1(Name));
    return m;
  };
  // Entries that start a task of the tasks panel.
  auto task = [this](QMenu* m, const char* Name, const QString& Caption, int Id, const QKeySequence& Key = {}) {
    QAction* a = NewAction(Name, Caption, Key);
    m->addAction(a);
    connect(a, &QAction::triggered, this, [Id] {
      if (frmTasks) frmTasks->TaskLinkClick(Id);
    });
    return a;
  };

  mnaFile = menu("mnaFile", QStringLiteral("&File"));
  mnaFile->addAction(actLoadProj);
  mnaFile->addSeparator();
  mnaFile->addActions({actOpenABI, actOpenSCF, actOpenSEQ, actOpenFASTA, actOpenSFF});
  mnaFile->addSeparator();
  mnaFile->addAction(actMakeFasta);
  mnaFile->addSeparator();
  menu("mnuRecent", QStringLiteral("Recent files/folders"), mnaFile);
  mnaFile->addSeparator();
  mnaFile->addAction(actExit);

  mnaTasks = menu("mnaTasks", QStringLiteral("&Tasks"));
  mnaTasks->addAction(actShowTasks);
  mnaTasks->addSeparator();
  QAction* first = task(mnaTasks, "actTaskContig", QStringLiteral("Sequence assembly"), 1, QKeySequence(Qt::Key_F10));
  task(mnaTasks, "actTaskBatchPattern", QStringLiteral("Batch sequence assembly (by filename pattern)"), 2,
       QKeySequence(Qt::Key_F11));
  task(mnaTasks, "actTaskBatchFolders", QStringLiteral("Batch sequence assembly (by folders)"), 3,
       QKeySequence(Qt::Key_F12));
  mnaTasks->addSeparator();
  task(mnaTasks, "actTaskMutSingle", QStringLiteral("Mutation detection in single chromatogram"), 5);
  QMenu* same = menu("mnuMutSameOrg", QStringLiteral("Mutation detection in single organisms"), mnaTasks);
  task(same, "actTaskMutA1", QStringLiteral("Multiploid, with cloning"), 11);
  task(same, "actTaskMutA2", QStringLiteral("Diploid, without cloning"), 12);
  QMenu* diff = menu("mnuMutDiffOrg", QStringLiteral("Mutation detection in different organisms"), mnaTasks);
  task(diff, "actTaskMutB3", QStringLiteral("Haploids"), 13);
  task(diff, "actTaskMutB4", QStringLiteral("Multiploids, with cloning"), 14);
  task(diff, "actTaskMutB5", QStringLiteral("Diploids, without cloning"), 15);
  mnaTasks->addSeparator();
  task(mnaTasks, "actTaskSeqEdit", QStringLiteral("Single sequence editing && cleaning"), 4);
  task(mnaTasks, "actTaskBatchClean", QStringLiteral("&Batch sequence cleaning"), 6,
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
  mnaTasks->addSeparator();
  mnaTasks->addActions({actReplicator, actRCtool});
  task(mnaTasks, "actTaskBatchConvert", QStringLiteral("Batch conversion"), 7);
  mnaTasks->addAction(actGbk2Fasta);
  connect(btnFirstContig, &QPushButton::clicked, first, &QAction::trigger);
  connect(first, &QAction::enabledChanged, btnFirstContig, &QWidget::setEnabled);

  mnaExternal = menu("mnaExternal", QStringLiteral("E&xternal tools"));
  mnaExternal->addActions({actTraceview, actShiftwell, actConsole, actFlowlab, actBasemeter});

  mnaView = menu("mnaView", QStringLiteral("&View"));
  QAction* viewTasks = mnaView->addAction(QStringLiteral("Tasks"));
  viewTasks->setObjectName(QStringLiteral("mnuViewTasks"));
  viewTasks->setShortcut(actShowTasks->shortcut());
  viewTasks->setShortcutContext(Qt::WidgetShortcut);  // shown in the menu; actShowTasks takes the key
  connect(viewTasks, &QAction::triggered, actShowTasks, &QAction::trigger);
  mnaView->addActions({actProjMan, actSettings, actViewLog});
  mnaView->addSeparator();
  mnaView->addActions({actTutorials, actToolbar});
  mnaView->addSeparator();
  mnaView->addActions({actRefreshExplorer, actPrevChroma, actShowIUPAC});

  mnaWindow = menu("mnaWindow", QStringLiteral("&Window"));
  auto win = [this](const char* Name, const QString& Caption, auto&& F, const QKeySequence& Key = {}) {
    QAction* a = NewAction(Name, Caption, Key);
    mnaWindow->addAction(a);
    connect(a, &QAction::triggered, this, F);
  };
  win("actCascade", QStringLiteral("&Cascade"), [this] { seqforge::CascadeChildren(MdiArea); });
  win("actTileHorz", QStringLiteral("Tile &horizontally"), [this] { TileChildren(true); });
  win("actTileVert", QStringLiteral("Tile &vertically"), [this] { TileChildren(false); });
  win("actMinimizeAll", QStringLiteral("&Minimize all"), [this] { MinimizeAll(); },
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
  win("actRestoreAll", QStringLiteral("&Restore all"), [this] {
    for (QMdiSubWindow* s : MdiArea->subWindowList(QMdiArea::CreationOrder))
      if (s->isVisible()) s->showNormal();
  });
  win("actCloseAll", QStringLiteral("Close &all"), [this] {
    const QList<QMdiSubWindow*> list = MdiArea->subWindowList(QMdiArea::CreationOrder);
    for (auto it = list.crbegin(); it != list.crend(); ++it) (*it)->close();
  });
  // The window list below the commands, as a window menu shows it.
  auto* separator = mnaWindow->addSeparator();
  connect(mnaWindow, &QMenu::aboutToShow, this, [this, separator] {
    const QList<QAction*> all = mnaWindow->actions();
    for (qsizetype i = all.indexOf(separator) + 1; i < all.size(); ++i) {
      mnaWindow->removeAction(all[i]);
      all[i]->deleteLater();
    }
    for (QMdiSubWindow* s : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
      if (!s->isVisible()) continue;
      QAction* a = mnaWindow->addAction(s->windowTitle());
      a->setCheckable(true);
      a->setChecked(s == MdiArea->activeSubWindow());
      connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(s)] {
        if (sub) ActivateFromList(sub);
      });
    }
  });

  mnaInfo = menu("mnaInfo", QStringLiteral("&Info"));
  mnaInfo->addAction(actOrderNow);
  mnaInfo->addSeparator();
  QMenu* center = menu("mnuInfoCenter", QStringLiteral("&Info center"), mnaInfo);
  center->addAction(actInfoCenter);
  center->addSeparator();
  center->addAction(LinkAction("actTutorial", QStringLiteral("Tutorial - Creating your first contig"),
                               &RMakerPages::Tutorial));
  center->addAction(LinkAction("actManual", QStringLiteral("User manual"), &RMakerPages::Manual));
  center->addAction(LinkAction("actEmail", QStringLiteral("Email us"), &RMakerPages::SupportEmail));
  center->addAction(LinkAction("actContact", QStringLiteral("Company contact page"), &RMakerPages::Contact));
  center->addAction(LinkAction("actDownload", QStringLiteral("Download more bioinformatics tools"),
                               &RMakerPages::Download));
  mnaInfo->addAction(LinkAction("actFeature", QStringLiteral("Request a feature"), &RMakerPages::FeatureRequest));
  mnaInfo->addAction(LinkAction("actCite", QStringLiteral("How to cite DNA Corvo?"), &RMakerPages::Cite));
  mnaInfo->addSeparator();
  mnaInfo->addActions({actUpdater, actSysInfo, actAbout, actDebugLog, mnuShowUserStats});

  mnaSpecial = menu("mnaSpecial", QStringLiteral("Special"));
  auto special = [this](const char* Name, const QString& Caption, auto&& F) {
    QAction* a = NewAction(Name, Caption);
    mnaSpecial->addAction(a);
    connect(a, &QAction::triggered, this, [F, Name] { Guarded(Name, F); });
  };
  special("mnuTrimRam", QStringLiteral("Trim working set"), [] { vantor::TrimWorkingSet(); });
  special("mnuCrashTest", QStringLiteral("Crash test"), [] { vantor::CrashTest(); });
  special("mnuTrimitUsrStat", QStringLiteral("[Hom] Trimite stat"), [] {
    if (vantor::IsDeveloperCopy() && FrmManager) FrmManager->Log->AddInfo("\r\n");
  });
  special("mnuAddUninstaller", QStringLiteral("Add uninstaller to system"),
          [] { vantor::RegisterUninstaller(AppName); });
  mnaSpecial->menuAction()->setVisible(false);
  FOwnMenus = menuBar()->actions();
}

void TFrmCorvo::BuildToolBar() {
  barTop = new QToolBar(QStringLiteral("Main toolbar"), this);
  barTop->setObjectName(QStringLiteral("barTop"));
  barTop->setMovable(false);
  barTop->setFloatable(false);
  barTop->toggleViewAction()->setVisible(false);
  addToolBar(Qt::TopToolBarArea, barTop);

  auto* strip = new TToolStrip(barTop);
  pnlToolBar = strip;
  pnlToolBar->setObjectName(QStringLiteral("pnlToolBar"));
  pnlToolBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  barTop->addWidget(pnlToolBar);

  Tutorial = new vantor::TMsgDispatcher(pnlToolBar);
  Tutorial->setObjectName(QStringLiteral("Tutorial"));
  Tutorial->setFixedSize(560, 44);
  Tutorial->SetdTimePerWord(360);
  // Its place stays when hidden, so the buttons right of it do not move.
  QSizePolicy keep = Tutorial->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  Tutorial->setSizePolicy(keep);
  Tutorial->OnClose = [this](vantor::TMsgDispatcher*) { actTutorials->setChecked(false); };
  strip->Add(Tutorial);
  strip->SetShrinkable(Tutorial);

  auto button = [this, strip](const char* Name, QAction* Action) {
    auto* b = new QToolButton(pnlToolBar);
    b->setObjectName(QString::fromLatin1(Name));
    b->setDefaultAction(Action);
    strip->Add(b);
    return b;
  };
  // Buttons that show pictures only once start-up emptied their captions: their own picture
  // from the system folder (Graphics/<button name>.png), else the style's.
  auto picture = [this, strip](const char* Name, QAction* Action, QStyle::StandardPixmap Icon) {
    auto* b = new QToolButton(pnlToolBar);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(Action->text());
    b->setToolTip(Action->text().remove(QLatin1Char('&')));
    QPixmap own;
    if (own.load(QString::fromStdString(AppSysFolder() + "Graphics/" + Name + ".png"))) b->setIcon(QIcon(own));
    else b->setIcon(style()->standardIcon(Icon));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(b, &QToolButton::clicked, Action, &QAction::trigger);
    connect(Action, &QAction::enabledChanged, b, &QWidget::setEnabled);
    strip->Add(b);
    return b;
  };
  btnSupport = button("btnSupport", actS_Support);
  btnFirstContig = new QPushButton(QStringLiteral("First contig"), pnlToolBar);
  btnFirstContig->setObjectName(QStringLiteral("btnFirstContig"));
  strip->Add(btnFirstContig);
  btnNewTask = picture("btnNewTask", actShowTasks, QStyle::SP_FileDialogNewFolder);
  btnShowProjMan = button("btnShowProjMan", actProjMan);
  btnTraceview = picture("btnTraceview", actTraceview, QStyle::SP_ComputerIcon);
  btnSettings = picture("btnSettings", actSettings, QStyle::SP_FileDialogDetailedView);
  button("btnOrder", actS_Order);
  for (auto [name, caption, page] :
       {std::tuple{"actS_Tutorial", "Tutorial", &RMakerPages::Tutorial},
        std::tuple{"actS_Manual", "Manual", &RMakerPages::Manual},
        std::tuple{"actS_Email", "Email", &RMakerPages::SupportEmail},
        std::tuple{"actS_Contact", "Contact", &RMakerPages::Contact},
        std::tuple{"actS_FAQ", "F. A. Q.", &RMakerPages::Faq},
        std::tuple{"actS_Download", "Download", &RMakerPages::Download}})
    button(name, LinkAction(name, QString::fromLatin1(caption), page))
        ->setObjectName(QStringLiteral("btn") + QString::fromLatin1(name + 3));
  auto* close = new QToolButton(pnlToolBar);
  close->setObjectName(QStringLiteral("btnCloseToolbar"));
  close->setText(QStringLiteral("X"));
  close->setAutoRaise(true);
  connect(close, &QToolButton::clicked, this, [this] {
    actToolbar->setChecked(false);
    actToolbarExecute();
  });
  strip->SetCloser(close);
  btnCloseToolbar = close;
}

void TFrmCorvo::BuildEmailPanel() {
  pnlUserEmail = new QFrame(MdiArea->viewport());
  pnlUserEmail->setObjectName(QStringLiteral("pnlUserEmail"));
  pnlUserEmail->setFrameShape(QFrame::StyledPanel);
  pnlUserEmail->setAutoFillBackground(true);
  auto* lay = new QVBoxLayout(pnlUserEmail);
  auto* top = new QHBoxLayout;
  lblEmailCaption = new QLabel(QStringLiteral("Your e-mail address"), pnlUserEmail);
  lblEmailCaption->setObjectName(QStringLiteral("lblEmailCaption"));
  lblEmailCaption->setCursor(Qt::SizeAllCursor);
  lblEmailCaption->installEventFilter(this);
  auto* close = new QToolButton(pnlUserEmail);
  close->setObjectName(QStringLiteral("btnEmailClose"));
  close->setText(QStringLiteral("X"));
  btnEmailClose = close;
  top->addWidget(lblEmailCaption, 1);
  top->addWidget(close);
  lay->addLayout(top);
  lblUserEmail = new QLineEdit(pnlUserEmail);
  lblUserEmail->setObjectName(QStringLiteral("lblUserEmail"));
  lay->addWidget(lblUserEmail);
  lblEmailNote1 = new QLabel(QStringLiteral("We use it only to answer your questions."), pnlUserEmail);
  lblEmailNote1->setObjectName(QStringLiteral("lblEmailNote1"));
  lblEmailNote2 = new QLabel(QStringLiteral("It is kept on this computer."), pnlUserEmail);
  lblEmailNote2->setObjectName(QStringLiteral("lblEmailNote2"));
  lay->addWidget(lblEmailNote1);
  lay->addWidget(lblEmailNote2);
  pnlUserEmail->adjustSize();
  pnlUserEmail->move(20, 20);
  pnlUserEmail->hide();
  connect(close, &QToolButton::clicked, this, [this] {
    pnlUserEmail->hide();
    lblEmailNote1->hide();
    lblEmailNote2->hide();
  });
}

void TFrmCorvo::MergeChildMenus() {
  // The window that was current stays current while another program or a box has the focus.
  QMdiSubWindow* sub = MdiArea->currentSubWindow();
  auto* grid = sub ? qobject_cast<TFrmGrid*>(sub->widget()) : nullptr;
  QWidget* bar = grid ? grid->MainMenu : nullptr;
  if (bar && bar == FMergedBar) return;
  for (const QPointer<QAction>& a : std::as_const(FMergedMenus))
    if (a) menuBar()->removeAction(a);
  FMergedMenus.clear();
  FMergedBar = bar;
  if (!bar) return;
  for (QAction* a : bar->actions()) {
    menuBar()->insertAction(mnaWindow->menuAction(), a);
    FMergedMenus.append(a);
  }
  bar->hide();
}

void TFrmCorvo::EnableCommands(bool Enable) {
  for (QAction* a : std::as_const(FOwnMenus)) a->setEnabled(Enable);
  if (Enable) {
    for (const QPointer<QAction>& a : std::as_const(FOffForJob))
      if (a) a->setEnabled(true);
    FOffForJob.clear();
    return;
  }
  const QList<QAction*> keep = {actExit, actSamplExpl, actProjOpt, actBatchParam, actAsmSettings, actReference};
  for (QAction* a : actions())
    if (a->isEnabled() && !keep.contains(a)) {
      a->setEnabled(false);
      FOffForJob.append(a);
    }
}

// ---------------------------------------------------------------------------------- caption

void TFrmCorvo::SetCaption(const QString& AditionalMsg) {
  QString caption = Q(AppName) + QStringLiteral(" v") + Q(vantor::GetAppVersionShort()) + Q(HomeModeMarker);
  if (FrmSettings && SettingsChecked("chkShowRAM", false))
    caption += QStringLiteral(" Mem: ") + Q(vantor::CurrentMemUsed());
  if (vantor::IsDeveloperCopy()) caption += QStringLiteral("  CompilerOpt: 1");
  if (!AditionalMsg.isEmpty()) caption += QStringLiteral(" - ") + AditionalMsg;
  setWindowTitle(caption);
}

void TFrmCorvo::SetCaptionStandard() { SetCaption(QString()); }

// ---------------------------------------------------------------------------------- closing

void TFrmCorvo::MainFormCleanUp() {
  FResizeCleared = true;
  if (FAlreadyCleaned) return;
  FAlreadyCleaned = true;
  try {
    TVantorIniFile ini = TVantorIniFile::CreateW("MainWindow");
    const bool maximized = isMaximized();
    ini.WriteCtrlPos(this);
    // Writing the bounds returns a maximised window to normal; a refused close keeps it as it was.
    if (maximized && !isMaximized()) setWindowState(windowState() | Qt::WindowMaximized);
    ini.WriteBool("MainWindow", "actToolbar", actToolbar->isChecked());
    ini.WriteBool("MainWindow", "actTutorials", actTutorials->isChecked());
    ini.WriteBool("MainWindow", "MuteTutorial", Tutorial->Mute());
    ini.WriteBool("MainWindow", "wsMaximized", maximized);
    ini.WriteString("MainWindow", "UserEmail", S(lblUserEmail->text()));
    if (ini.WriteFailed()) vantor::OutputDebug("Cannot save INI file to disk. File name: " + AppName);
  } catch (const std::exception& e) {
    vantor::OutputDebug("Cannot save INI file to disk. File name: " + AppName + " (" + e.what() + ")");
  }
  DropFileTarget->UnregisterAll();
}

void TFrmCorvo::closeEvent(QCloseEvent* Event) {
  // A running job sees the flag and stops; the user closes again afterwards.
  Aborted = true;
  bool allowed = !(FrmManager && FrmManager->JobRunning);
  // Every contig window with unsaved edits asks before any window closes: a Cancel keeps them all.
  if (allowed) {
    QList<QPointer<TFrmGrid>> grids;
    for (QMdiSubWindow* sub : MdiArea->subWindowList())
      if (auto* grid = qobject_cast<TFrmGrid*>(sub->widget())) grids.append(grid);
    for (const QPointer<TFrmGrid>& grid : grids)
      if (grid && !grid->AgreeToClose()) {
        allowed = false;
        break;
      }
    for (const QPointer<TFrmGrid>& grid : grids) {
      if (!grid) continue;
      if (!allowed) grid->WithdrawCloseAgreement();
      else if (!grid->CloseWindow()) allowed = false;
    }
  }
  MainFormCleanUp();
  if (allowed)
    Event->accept();
  else
    Event->ignore();
}

// ---------------------------------------------------------------------------------- MDI children

QWidget* TFrmCorvo::FindChildWindowByClass(const QString& ClassName) const {
  const QList<QMdiSubWindow*> list = MdiArea->subWindowList(QMdiArea::CreationOrder);
  for (auto it = list.crbegin(); it != list.crend(); ++it) {
    QMdiSubWindow* sub = *it;
    if (ClassName.compare(QLatin1String(sub->metaObject()->className()), Qt::CaseInsensitive) == 0) return sub;
    if (sub->widget() &&
        ClassName.compare(QLatin1String(sub->widget()->metaObject()->className()), Qt::CaseInsensitive) == 0)
      return sub->widget();
  }
  return nullptr;
}

QWidget* TFrmCorvo::RestoreChildByClass(const QString& ClassName) {
  QWidget* form = FindChildWindowByClass(ClassName);
  if (form) ShowNormalWindow(form);
  return form;
}

QMdiSubWindow* TFrmCorvo::AddChildWindow(QWidget* Form) {
  if (!Form) return nullptr;
  if (QMdiSubWindow* sub = SubWindowOf(Form); sub && sub->mdiArea() == MdiArea) return sub;
  QMdiSubWindow* sub = MdiArea->addSubWindow(Form);
  vantor::FitToScreen(sub);
  return sub;
}

void TFrmCorvo::actReplicatorExecute() {
  MinimizeProjManager();
  ShowDereplicator();
}

void TFrmCorvo::actRCtoolExecute() {
  MinimizeProjManager();
  ShowRCTool();
}

void TFrmCorvo::actGbk2FastaExecute() {
  MinimizeProjManager();
  ShowGbkConverter();
}

void TFrmCorvo::MinimizeAll() {
  // The active child each time: the area makes a child it minimises the active one, and maximises
  // it when the active one was maximised.
  const QList<QMdiSubWindow*> all = MdiArea->subWindowList(QMdiArea::CreationOrder);
  for (qsizetype n = 0; n < all.size(); ++n) {
    QMdiSubWindow* next = MdiArea->activeSubWindow();
    if (!next || !next->isVisible() || next->isMinimized()) {
      next = nullptr;
      for (QMdiSubWindow* s : all)
        if (s->isVisible() && !s->isMinimized()) {
          next = s;
          break;
        }
    }
    if (!next) return;
    next->showMinimized();
  }
}

void TFrmCorvo::ActivateFromList(QMdiSubWindow* Sub) {
  // A minimised child comes back as it was before it was minimised, and as the others are shown:
  // maximised among maximised ones.
  if (Sub->isMinimized()) {
    bool maximised = Sub->property(kRestoreMaximised).toBool();
    for (QMdiSubWindow* s : MdiArea->subWindowList())
      if (s != Sub && s->isVisible() && s->isMaximized()) maximised = true;
    if (maximised) Sub->showMaximized();
    else Sub->showNormal();
  }
  MdiArea->setActiveSubWindow(Sub);
}

void TFrmCorvo::TileChildren(bool Horizontally) {
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* s : MdiArea->subWindowList(QMdiArea::CreationOrder))
    if (s->isVisible() && !s->isMinimized()) shown.append(s);
  if (shown.isEmpty()) return;
  const QSize area = MdiArea->viewport()->size();
  const int n = static_cast<int>(shown.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* s = shown[i];
    s->showNormal();
    if (Horizontally) {
      const int h = area.height() / n;
      s->setGeometry(0, i * h, area.width(), h);
    } else {
      const int w = area.width() / n;
      s->setGeometry(i * w, 0, w, area.height());
    }
  }
}

// ---------------------------------------------------------------------------------- opening

void TFrmCorvo::OpenMultipleFiles() {
  OpenDialog->setWindowTitle(QStringLiteral("Open sample files"));
  OpenDialog->setFileMode(QFileDialog::ExistingFiles);
  OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
  if (!OpenDialog->nameFilters().isEmpty()) OpenDialog->selectNameFilter(OpenDialog->nameFilters().first());
  if (OpenDialog->exec() == QDialog::Accepted)
    for (const QString& f : OpenDialog->selectedFiles()) OpenInViewerMode(f);
  if (FirstRun) TitledInfoBox("It is much easier to open a file by double clicking it in 'Project Manager'.", "Hint:");
}

void TFrmCorvo::OpenWithFilter(const QString& Filter) {
  OpenDialog->setNameFilters(ToNameFilters(Filter));
  OpenMultipleFiles();
}

void TFrmCorvo::OpenSampleFiles() { OpenWithFilter(FilterWithout(QString::fromLatin1(kManagerFilters), 2)); }

void TFrmCorvo::StartSiblingProgram(const QString& ExeName) {
  // "X.exe" is the program "x" beside this one.
  QString name = ExeName.toLower();
  name.chop(4);
  const std::string program = AppFolder() + S(name);
  if (FileExistsMsg(program)) ShellOpener(program);
}

void TFrmCorvo::OrderNow() {
  const std::string calculator = AppFolder() + "costwise";
  if (FileExists(calculator)) {
    ShellOpener(calculator);
    return;
  }
  vantor::ShowUserMessage(vantor::TMsgKind::mkWarning,
                          "'Costwise.exe' tool was not found. Please download it from our web site.");
  OpenWebPage(MakerPages.PriceCalculator);
}

// ---------------------------------------------------------------------------------- drops

void TFrmCorvo::RegisterDropTargets() {
  // The Project Manager takes the drops on its Job List, reference box and folder list itself.
  DropFileTarget->Register(this);
}

void TFrmCorvo::DropFileTargetDrop(QWidget* Target, const QStringList& Files) {
  if (Files.isEmpty() || Target != this) return;
  // Neither a file opened nor the folder list moved under a running job.
  if (RefusedWhileJobRuns()) return;
  const QString first = Files.first();
  if (IsFolder(S(first))) {
    MoveFolderList(first);
  } else {
    for (const QString& path : Files) {
      QCoreApplication::processEvents();
      OpenInViewerMode(path);
    }
  }
  AddRecentItem(first);
}

// ---------------------------------------------------------------------------------- hand-over

void TFrmCorvo::StartInstanceServer() {
  const QString name = vantor::instance::ServerName(kInstanceClass);
  FInstanceServer = new QLocalServer(this);
  FInstanceServer->setObjectName(QStringLiteral("InstanceServer"));
  FInstanceServer->setSocketOptions(QLocalServer::UserAccessOption);
  if (!FInstanceServer->listen(name) && vantor::instance::FindInstance(kInstanceClass).isEmpty()) {
    // A socket left behind by a program that did not end cleanly; a running instance keeps its own.
    QLocalServer::removeServer(name);
    FInstanceServer->listen(name);
  }
  connect(FInstanceServer, &QLocalServer::newConnection, this, &TFrmCorvo::InstanceConnection);
}

void TFrmCorvo::InstanceConnection() {
  while (QLocalSocket* s = FInstanceServer->nextPendingConnection()) {
    connect(s, &QLocalSocket::readyRead, this, [this, s] { InstanceData(s); });
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    InstanceData(s);
  }
}

void TFrmCorvo::InstanceData(QLocalSocket* Socket) {
  using namespace vantor::instance;
  // Whole frames only: the receiver never waits for a sender that is slow or gone.
  while (Socket->bytesAvailable() >= 16) {
    const QByteArray head = Socket->peek(16);
    const uint32_t bytes = qFromLittleEndian<uint32_t>(head.constData() + 12);
    if (bytes > MaxCopyDataBytes) {
      WriteAnswer(*Socket, 0);
      Socket->disconnectFromServer();
      return;
    }
    if (Socket->bytesAvailable() < 16 + static_cast<qint64>(bytes)) return;
    RMessage m;
    if (!ReadMessage(*Socket, m, 0)) {
      WriteAnswer(*Socket, 0);
      Socket->disconnectFromServer();
      return;
    }
    if (m.Msg == MsgCopyData) {
      QString path;
      if (!CopyDataText(m, path)) {
        WriteAnswer(*Socket, 0);
        continue;
      }
      WriteAnswer(*Socket, AnswerAccepted);
      BringToFront();
      // The sender has its answer; the opening (and any box it shows) runs from the loop.
      QTimer::singleShot(0, this, [path] { Guarded("OpenFileInViewerMode", [&] { OpenInViewerMode(path); }); });
    } else if (m.Msg == MsgActivate) {
      WriteAnswer(*Socket, 0);
      BringToFront();
    } else {
      WriteAnswer(*Socket, 0);
    }
  }
}

void TFrmCorvo::BringToFront() {
  if (isMinimized()) showNormal();
  if (!isVisible()) show();
  raise();
  activateWindow();
}

// ---------------------------------------------------------------------------------- tool bar

void TFrmCorvo::actToolbarExecute() {
  barTop->setVisible(actToolbar->isChecked());
  Tutorial->setVisible(actToolbar->isChecked() && actTutorials->isChecked());
}

void TFrmCorvo::actTutorialsExecute() {
  Tutorial->setVisible(actTutorials->isChecked());
  if (!actTutorials->isChecked()) return;
  const int width = btnSupport->x() - Tutorial->x() - 6;
  if (width > 0) Tutorial->setFixedWidth(width);
  actToolbar->setChecked(true);
  actToolbarExecute();
}

// ---------------------------------------------------------------------------------- events

void TFrmCorvo::PlaceLogo() {
  if (imgWorkflow && !imgWorkflow->pixmap().isNull())
    imgWorkflow->move(MdiArea->viewport()->width() - imgWorkflow->width() - 1, 1);
  if (ImgTiledLogo->pixmap().isNull()) return;
  ImgTiledLogo->move(1, MdiArea->viewport()->height() - ImgTiledLogo->height());
}

void TFrmCorvo::ShowLogo(const QPixmap& Picture) {
  ImgTiledLogo->setPixmap(Picture);
  ImgTiledLogo->resize(Picture.size());
  ImgTiledLogo->lower();
  ImgTiledLogo->show();
  PlaceLogo();
}

void TFrmCorvo::resizeEvent(QResizeEvent* Event) {
  QMainWindow::resizeEvent(Event);
  PlaceLogo();
  if (FResizeCleared) return;
  glue::AdjustContigWindows();
}

void TFrmCorvo::keyPressEvent(QKeyEvent* Event) {
  // A main window has no dialog's default button: Enter that no control of this window took
  // presses the default one, as a dialog does. Keys from the MDI children and the tasks panel
  // belong to those windows, and an open menu never lets its keys come here.
  const int key = Event->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && btnFirstContig && btnFirstContig->isDefault() &&
      btnFirstContig->isVisible()) {
    const QWidget* focus = QApplication::focusWidget();
    const bool ownControl = !focus || (focus->window() == this && !MdiArea->isAncestorOf(focus) &&
                                       !(frmTasks && (focus == frmTasks || frmTasks->isAncestorOf(focus))));
    if (ownControl) {
      if (btnFirstContig->isEnabled()) btnFirstContig->click();
      return;
    }
  }
  QMainWindow::keyPressEvent(Event);
}

bool TFrmCorvo::ShowHint(QObject* Watched) {
  auto* w = static_cast<QWidget*>(Watched);
  const QString hint = w->toolTip();
  if (hint.isEmpty()) return false;
  if (SettingsChecked("chkTipsStsbar", false)) SetStatusText(hint);
  return !SettingsChecked("chkTTipsPopup", true);
}

// Focus entering an MDI child makes it the active one. Focus that Qt passes on by itself lands
// wherever the tab chain or the window's memory says: the control after one that went away (the
// tasks panel's Close), or the control focused last when the window is active again after a box or
// another window. Neither may pick the child; only a click into it, Ctrl+Tab, the Window menu or a
// command does. Such focus goes to the active child instead.
void TFrmCorvo::KeepActiveChild(QObject* Target, Qt::FocusReason Reason) {
  if (Reason != Qt::TabFocusReason && Reason != Qt::BacktabFocusReason && Reason != Qt::ActiveWindowFocusReason) return;
  if (!Target->isWidgetType()) return;
  QMdiSubWindow* active = MdiArea->activeSubWindow();
  // A child that is closing hands the activation on by the area's own order.
  if (!active || !active->isVisible()) return;
  for (QWidget* w = static_cast<QWidget*>(Target); w; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
      // Set before the area hears of the change, so the focus never reaches the other child.
      if (sub != active && sub->mdiArea() == MdiArea) active->setFocus(Reason);
      return;
    }
}

// A frame takes the button a press lands on from what it last saw the pointer hover over. A box
// opened by one of its buttons (the close question) takes the hover away, and a pointer that has
// not moved since the box went (Escape) tells the frame nothing new: its next press would hit
// nothing. The frame sees the pointer where the press is first.
void TFrmCorvo::SyncTitleBarHover(QMdiSubWindow* Sub, const QMouseEvent* Press) {
  if (Press->button() != Qt::LeftButton || Press->buttons() != Qt::LeftButton) return;
  QMouseEvent hover(QEvent::MouseMove, Press->position(), Press->scenePosition(), Press->globalPosition(),
                    Qt::NoButton, Qt::NoButton, Press->modifiers(), Press->pointingDevice());
  QCoreApplication::sendEvent(Sub, &hover);
}

bool TFrmCorvo::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::ToolTip:
      if (Watched->isWidgetType()) {
        if (ShowHint(Watched)) return true;  // hints as tooltips are switched off
        auto* w = static_cast<QWidget*>(Watched);
        if (!w->toolTip().isEmpty()) {
          QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), w->toolTip(), w, {}, kHintHidePauseMs);
          return true;
        }
      }
      break;
    case QEvent::FocusIn:
      KeepActiveChild(Watched, static_cast<QFocusEvent*>(Event)->reason());
      break;
    case QEvent::Resize:
      // The area changes height without the window: the tool bar shown or hidden, its rows wrapping.
      // Every resize of the window reaches the area too, so the tasks panel follows it here alone.
      if (Watched == MdiArea->viewport()) {
        PlaceLogo();
        if (frmTasks && frmTasks->parentWidget() == Watched) {
          // At start-up the window may still be on its way to maximised: the panel's place is
          // only shown inside the area for now, and judged once the area has its size.
          if (StartingUp) frmTasks->KeepInArea();
          else frmTasks->Center();
        }
      }
      break;
    case QEvent::ZOrderChange:
      // A child the area lowers (a minimised one, whose bar lies on the logo) stays above the pictures
      // of the empty area: they are its background.
      // The tasks panel, in the same area, stays above every child, as a start page does.
      if (auto* sub = qobject_cast<QMdiSubWindow*>(Watched); sub && sub->mdiArea() == MdiArea) {
        if (imgWorkflow) imgWorkflow->lower();
        ImgTiledLogo->lower();
        if (frmTasks && frmTasks->parentWidget() == MdiArea->viewport()) frmTasks->raise();
      }
      break;
    case QEvent::WindowStateChange:
      // Seen before the MDI frame handles it, which drops the maximised state of a minimised child.
      if (auto* sub = qobject_cast<QMdiSubWindow*>(Watched); sub && sub->mdiArea() == MdiArea) {
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(Event)->oldState();
        if (sub->isMinimized() && !(old & Qt::WindowMinimized))
          sub->setProperty(kRestoreMaximised, bool(old & Qt::WindowMaximized));
      }
      break;
    case QEvent::MouseButtonPress:
      if (auto* sub = qobject_cast<QMdiSubWindow*>(Watched); sub && sub->mdiArea() == MdiArea)
        SyncTitleBarHover(sub, static_cast<QMouseEvent*>(Event));
      if (Watched == lblEmailCaption) {
        FEmailDragging = true;
        FEmailDragStart = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint();
        return true;
      }
      break;
    case QEvent::MouseMove:
      if (Watched == lblEmailCaption && FEmailDragging) {
        const QPoint now = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint();
        pnlUserEmail->move(pnlUserEmail->pos() + (now - FEmailDragStart));
        FEmailDragStart = now;
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      if (Watched == lblEmailCaption) {
        FEmailDragging = false;
        return true;
      }
      break;
    default: break;
  }
  return QMainWindow::eventFilter(Watched, Event);
}
