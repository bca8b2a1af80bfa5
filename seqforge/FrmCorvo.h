#pragma once
// Seqforge's main window: an MDI parent with the menu, the tool bar holding the tutorial
// panel, and the status bar. It takes the single-instance hand-over of a second start, the file
// drops, and the session end; it starts the suite's other programs and writes its own settings
// section once when the program closes.
#include <QMainWindow>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <string>

#include "MakerPages.h"

class QAbstractButton;
class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QLocalServer;
class QLocalSocket;
class QMdiArea;
class QMdiSubWindow;
class QMouseEvent;
class QPixmap;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolBar;
class TDropFileTarget;
class TFrmManager;

namespace vantor {
class TImageList;
class TMsgDispatcher;
}

namespace seqforge {
// The window class a second start looks for.
inline constexpr const char* kInstanceClass = "Corvo_v4.SingleInstance";
}  // namespace seqforge

class TFrmCorvo : public QMainWindow {
  Q_OBJECT
public:
  explicit TFrmCorvo(QWidget* Parent = nullptr);
  ~TFrmCorvo() override;

  // Caption: AppName, version, home-mode marker, memory use, developer note, AditionalMsg.
  void SetCaption(const QString& AditionalMsg);
  void SetCaptionStandard();
  // Writes [MainWindow] and the window bounds; effective once per run.
  void MainFormCleanUp();
  bool AlreadyCleaned() const { return FAlreadyCleaned; }
  // The last MDI child whose class (the sub-window's or its form's) is ClassName, case ignored.
  QWidget* FindChildWindowByClass(const QString& ClassName) const;
  // The same, brought back from minimised and shown.
  QWidget* RestoreChildByClass(const QString& ClassName);
  // Adds a window as an MDI child (a QMdiSubWindow is added as it is); null without a window.
  QMdiSubWindow* AddChildWindow(QWidget* Form);
  // The open dialog (multiple selection) with its current filter; each chosen file is opened.
  void OpenMultipleFiles();
  // The tasks panel's "Open sample".
  void OpenSampleFiles();
  // Registers the drop target on the main window.
  void RegisterDropTargets();
  // Files dropped on the main window: a folder moves the Sample Explorer there, files open in
  // viewer mode one by one.
  void DropFileTargetDrop(QWidget* Target, const QStringList& Files);

  // The menu's top entries and the window's commands, off while a job runs and back on after;
  // Exit stays (closing asks the job to stop) and so do the Project Manager's page commands.
  void EnableCommands(bool Enable);

  void actToolbarExecute();
  void actTutorialsExecute();
  void actReplicatorExecute();
  void actRCtoolExecute();
  void actGbk2FastaExecute();

  QMdiArea* MdiArea = nullptr;
  QStatusBar* stsBar = nullptr;
  QLabel* stsPanel0 = nullptr;  // centred, 70 wide
  QLabel* stsPanel1 = nullptr;  // the text panel
  vantor::TMsgDispatcher* Tutorial = nullptr;
  vantor::TImageList* TutorialImageList = nullptr;
  QToolBar* barTop = nullptr;   // holds pnlToolBar
  QWidget* pnlToolBar = nullptr;
  QAbstractButton* btnSupport = nullptr;
  QPushButton* btnFirstContig = nullptr;
  QAbstractButton* btnNewTask = nullptr;
  QAbstractButton* btnShowProjMan = nullptr;
  QAbstractButton* btnTraceview = nullptr;
  QAbstractButton* btnSettings = nullptr;
  QAbstractButton* btnCloseToolbar = nullptr;  // "X"
  // Set by the program body on its main window: only that one runs the start-up when its
  // start-up message arrives (tests build main windows as plain containers too).
  bool RunsStartup = false;
  QLabel* ImgTiledLogo = nullptr;
  // Top right of the work area; freed for the rest of the run when no workflow picture is shown.
  QLabel* imgWorkflow = nullptr;
  // Puts the logo bottom left and the workflow picture top right of the work area.
  void PlaceLogo();
  // The logo on the empty work area, beneath every child, in its bottom-left corner.
  void ShowLogo(const QPixmap& Picture);
  // Shows the current contig window's menus in this menu bar (before "Window"); other windows
  // bring the bar back to its own menus. A contig window's own bar stays hidden in the MDI area.
  void MergeChildMenus();
  QFrame* pnlUserEmail = nullptr;
  QLabel* lblEmailCaption = nullptr;
  QLineEdit* lblUserEmail = nullptr;
  QLabel* lblEmailNote1 = nullptr;
  QLabel* lblEmailNote2 = nullptr;
  QAbstractButton* btnEmailClose = nullptr;
  QFileDialog* OpenDialog = nullptr;
  QFileDialog* SaveDialog = nullptr;
  TDropFileTarget* DropFileTarget = nullptr;

  QMenu* mnaFile = nullptr;
  QMenu* mnaTasks = nullptr;
  QMenu* mnaExternal = nullptr;
  QMenu* mnaView = nullptr;
  QMenu* mnaWindow = nullptr;
  QMenu* mnaInfo = nullptr;
  QMenu* mnaSpecial = nullptr;

  // File
  QAction* actLoadProj = nullptr;
  QAction* actOpenABI = nullptr;
  QAction* actOpenSCF = nullptr;
  QAction* actOpenSEQ = nullptr;
  QAction* actOpenFASTA = nullptr;
  QAction* actOpenSFF = nullptr;
  QAction* actOpenSample = nullptr;
  QAction* actMakeFasta = nullptr;
  QAction* actExit = nullptr;
  // Tasks
  QAction* actShowTasks = nullptr;
  QAction* actReplicator = nullptr;
  QAction* actRCtool = nullptr;
  QAction* actGbk2Fasta = nullptr;
  // External tools
  QAction* actTraceview = nullptr;
  QAction* actShiftwell = nullptr;
  QAction* actConsole = nullptr;
  QAction* actFlowlab = nullptr;
  QAction* actBasemeter = nullptr;
  QAction* actTallyon = nullptr;
  // View
  QAction* actProjMan = nullptr;
  QAction* actSettings = nullptr;
  QAction* actViewLog = nullptr;
  QAction* actTutorials = nullptr;
  QAction* actToolbar = nullptr;
  QAction* actRefreshExplorer = nullptr;
  QAction* actPrevChroma = nullptr;
  QAction* actShowIUPAC = nullptr;
  // Info
  QAction* actOrderNow = nullptr;
  QAction* actS_Order = nullptr;
  QAction* actInfoCenter = nullptr;
  QAction* actS_Support = nullptr;
  QAction* actUpdater = nullptr;
  QAction* actSysInfo = nullptr;
  QAction* actAbout = nullptr;
  QAction* actDebugLog = nullptr;
  QAction* mnuShowUserStats = nullptr;
  // Used by other windows' buttons
  QAction* actSamplExpl = nullptr;
  QAction* actProjOpt = nullptr;
  QAction* actBatchParam = nullptr;
  QAction* actAsmSettings = nullptr;
  QAction* actReference = nullptr;

protected:
  void closeEvent(QCloseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildActions();
  void BuildMenus();
  void BuildToolBar();
  void BuildEmailPanel();
  QAction* NewAction(const char* Name, const QString& Caption, const QKeySequence& Shortcut = {});
  // The Project Manager on one of its pages.
  QAction* PageAction(const char* Name, const QString& Caption, QWidget* TFrmManager::*Page);
  // Opens one of the maker's pages (or writes to the support address) through the shell.
  QAction* LinkAction(const char* Name, const QString& Caption, std::string seqforge::RMakerPages::*Page);
  void OpenWithFilter(const QString& Filter);
  // "X.exe" beside the program: started when it exists, else the missing-file box.
  void StartSiblingProgram(const QString& ExeName);
  void OrderNow();
  void TileChildren(bool Horizontally);
  // A child chosen in the Window menu's list: restored when minimised, then the active one.
  void ActivateFromList(QMdiSubWindow* Sub);
  // Window > Minimize all: every shown child minimised.
  void MinimizeAll();
  void StartInstanceServer();
  void InstanceConnection();
  void InstanceData(QLocalSocket* Socket);
  void BringToFront();
  bool ShowHint(QObject* Watched);
  // Focus that Qt moves by itself into an MDI child other than the active one goes to the active one.
  void KeepActiveChild(QObject* Target, Qt::FocusReason Reason);
  // A press on an MDI frame: the frame sees the pointer over the spot first, as a hover would show it.
  void SyncTitleBarHover(QMdiSubWindow* Sub, const QMouseEvent* Press);
  void RunDeferredStartup();

  bool FAlreadyCleaned = false;
  bool FResizeCleared = false;  // MainFormCleanUp stops the resize work
  QLocalServer* FInstanceServer = nullptr;
  QPoint FEmailDragStart;
  bool FEmailDragging = false;
  QList<QPointer<QAction>> FOffForJob;  // the commands EnableCommands(false) switched off
  QList<QAction*> FOwnMenus;             // the menu bar's own titles, without merged ones
  // The active contig window's menus, shown in this menu bar while that window is active.
  QList<QPointer<QAction>> FMergedMenus;
  QPointer<QWidget> FMergedBar;
};
