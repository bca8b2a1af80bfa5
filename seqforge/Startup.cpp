#include "Startup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>

#include <cstdlib>
#include <ctime>

#include "ChromaViewer.h"
#include "DemoSamples.h"
#include "FormAgreement.h"
#include "FormUpdater.h"
#include "FrmCorvo.h"
#include "FrmManager.h"
#include "FrmSettings.h"
#include "FrmTasks.h"
#include "Routines.h"
#include "SingleInstance.h"
#include "StartupGlue.h"
#include "VantorAdmin.h"
#include "VantorAssoc.h"
#include "VantorFileListBox.h"
#include "VantorHardID.h"
#include "VantorMsgDispatcher.h"
#include "VantorRichLog.h"
#include "VantorShell.h"
#include "VantorTPUQt.h"
#include "VantorVectorList.h"
#include "VantorWinUtils.h"
#include "cINIFile.h"
#include "cIO.h"
#include "cPlatforms.h"

namespace seqforge {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The Project Manager's frame: its MDI sub-window, or the window itself.
QWidget* ManagerFrame() {
  if (!FrmManager) return nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(FrmManager->parentWidget())) return sub;
  return FrmManager;
}

class THintStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override {
    if (Hint == SH_ToolTip_WakeUpDelay) return 900;
    if (Hint == SH_ToolTip_FallAsleepDelay) return 350;
    return QProxyStyle::styleHint(Hint, Option, Widget, Return);
  }
};

void LogToManagerLevel(bool Error, const std::string& Text) {
  if (!FrmManager) return;
  if (Error) FrmManager->Log->AddError(Text);
  else FrmManager->Log->AddInfo(Text);
}

const char* const kFirstAssociationQuestion =
    "Do you want to associate the sequence files (SEQ, FASTA, ABI) with this program?\r\nIf you answer YES "
    "(recommended), then every time you double-click a sequence file, ";
const char* const kScfAssociationQuestion =
    "Do you want to associate this program also with SCF chromatogram files?\r\nNote: Due to a limitation in Windows "
    "XP, this will move the 'Show Desktop' icon from the left side to the right side of your task bar.\r\n\r\nThe "
    "recommended answer is: 'YES'.";

void SetFileTypeChecked(const char* Mask, bool Checked) {
  if (!FrmSettings) return;
  for (int i = 0; i < TFrmSettings::kFileTypeCount; ++i)
    if (QString::fromLatin1(TFrmSettings::kFileTypes[i]).compare(QString::fromLatin1(Mask), Qt::CaseInsensitive) == 0)
      FrmSettings->SetFileTypeState(i, Checked ? Qt::Checked : Qt::Unchecked);
}

void FirstRunActions() {
  PlaySoundFile(AppSysFolder() + "Sounds/FirstRun.wav");
  vantor::RegisterUninstaller(AppName);
  vantor::WriteAppDataPathKey(AppName);
  vantor::WriteInstallPathKey(AppName);
  ShowAgreement();
  const std::string font = AppSysFolder() + "FixedFont.Fon";
  if (vantor::AppHasAdminRights() && FileExists(font)) vantor::InstallFont(font);
  vantor::CreateAppShortcut("DNA Corvo Assembler", /*OnDesktop=*/true);
  if (vantor::AppHasAdminRights() &&
      vantor::ConfirmUser(kFirstAssociationQuestion + AppName + " will automatically load that sequence.")) {
    for (const char* mask : {"*.seq", "*.abi", "*.ab", "*.ab1", "*.fasta", "*.fas", "*.CorvoProj"})
      SetFileTypeChecked(mask, true);
    for (const char* mask : {"*.scf", "*.fa", "*.fsa", "*.fst"}) SetFileTypeChecked(mask, false);
    // The old desktop helper of the other system is not needed here (IsVistaOrLater holds).
    if (vantor::ConfirmUser(kScfAssociationQuestion)) SetFileTypeChecked("*.scf", true);
    if (FrmSettings) FrmSettings->AssociateCorvoWith();
  }
  AddRecentItem(Q(DemoSamplesFolder()));
}

void SharedBitmaps() {
  ReleaseSharedBitmaps();  // a second main window in the same process starts afresh
  CursorBitmap = new QImage;
  QvBitmap = new QImage;
  TChromaDisplay::SetCursor(CursorBitmap);
  TChromaDisplay::SetQvBitmap(QvBitmap);
  // The settings window names the cursor file when it loads its settings.
  if (FileExists(CursorFile)) CursorBitmap->load(Q(CursorFile));
  const std::string qv = AppSysFolder() + "Graphics/QV.bmp";
  if (!FileExists(qv) || !QvBitmap->load(Q(qv))) TChromaDisplay::CreateQvBitmap();
}

}  // namespace

void InitApplication() {
  AppName = kAppName;
  QCoreApplication::setApplicationName(QString::fromLatin1(kAppName));
  int v[4] = {0, 0, 0, 0};
  std::sscanf(SEQFORGE_VERSION, "%d.%d.%d.%d", &v[0], &v[1], &v[2], &v[3]);
  vantor::SetAppFileVersion(static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2]),
                            static_cast<uint16_t>(v[3]));
}

void CreateLongLivedWindows() {
  // Before any window exists: a change of style later re-polishes (and shows) hidden MDI children.
  SetHintTimings();
  FrmCorvo = new TFrmCorvo;
  FrmCorvo->RunsStartup = true;
  FrmSettings = new TFrmSettings;
  FrmSettings->hide();
  // The settings window alone on the screen does not keep the program running.
  FrmSettings->setAttribute(Qt::WA_QuitOnClose, false);
  FrmManager = new TFrmManager;
  QMdiSubWindow* sub = FrmCorvo->AddChildWindow(FrmManager);
  // Closing the Project Manager only minimises it; it lives for the whole run.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  // Minimised first: a change of state shows the sub-window again.
  sub->setWindowState(sub->windowState() | Qt::WindowMinimized);
  sub->hide();
  // In the MDI area, which clips it: it never covers the menu, tool or status bar.
  frmTasks = new TfrmTasks(FrmCorvo->MdiArea->viewport());
  frmTasks->hide();
}

void DestroyLongLivedWindows() {
  delete frmTasks;
  // The Project Manager writes its settings while its MDI frame still exists.
  if (FrmManager) FrmManager->SaveSettingsAtExit();
  delete FrmCorvo;  // the Project Manager goes with its MDI area
  delete FrmManager;
  delete FrmSettings;
  ReleaseSharedBitmaps();
}

void OpenCommandLineFile(const std::string& Param) {
  if (Param.empty() || !FileExists(Param)) return;
  const std::string folder = ExtractFolder(Param);
  if (FrmManager && FolderExists(folder)) FrmManager->SetCurrentFolder(Q(folder));
  OpenInViewerMode(Q(Param));
}

void SetHintTimings() {
  if (dynamic_cast<THintStyle*>(QApplication::style())) return;
  QApplication::setStyle(new THintStyle(QStyleFactory::create(QApplication::style()->name())));
}

void DeferredStartup() {
  TFrmCorvo* main = FrmCorvo;
  if (!main) return;
  // 1-5
  QCoreApplication::processEvents();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  AppDataFolderForce();
  // The application title ("<AppName> - Fully automatic sequence assembler") is not set: Qt would
  // append it to the title bar of every window and message box.
  FirstRun = TVantorIniBase::IniFileMissing();
  if (vantor::IsDeveloperCopy()) HomeModeMarker = " [Home mode] ";

  TVantorIniFile ini = TVantorIniFile::CreateR("MainWindow");

  // 6-8: settings window, main window geometry, tool bar and tutorial panel
  if (FrmSettings) FrmSettings->LoadINIFile();
  if (FrmSettings) vantor::CorrectFormPosToParent(FrmSettings, main);
  // Bounds are kept on the screen before maximising: a later resize would undo the maximised state.
  if (!FirstRun) ini.ReadCtrlPos(main);
  const bool maximized = FirstRun || main->isMaximized();
  main->setWindowState(main->windowState() & ~Qt::WindowMaximized);
  vantor::CorrectFormPosToScreen(main);
  if (maximized) main->setWindowState(main->windowState() | Qt::WindowMaximized);
  main->actToolbar->setChecked(ini.ReadBool("MainWindow", "actToolbar", true));
  main->actTutorials->setChecked(ini.ReadBool("MainWindow", "actTutorials", true));
  main->Tutorial->SetMute(ini.ReadBool("MainWindow", "MuteTutorial", false));
  main->Tutorial->SetImageList(main->TutorialImageList);
  main->actToolbarExecute();
  // Showing the MDI area shows the sub-windows it holds; the Project Manager stays hidden.
  QWidget* managerFrame = ManagerFrame();
  const bool managerHidden = managerFrame && managerFrame->isHidden();
  main->show();
  if (managerHidden) managerFrame->hide();
  main->lblUserEmail->setText(Q(ini.ReadString("MainWindow", "UserEmail", "")));
  main->pnlUserEmail->hide();

  // 9: Project Manager bounds
  if (QWidget* frame = ManagerFrame()) {
    const int top = ini.ReadInteger("ProjManager", "Top", 1);
    const int left = ini.ReadInteger("ProjManager", "Left", 1);
    int width = ini.ReadInteger("ProjManager", "Width", main->MdiArea->width() - 25);
    const int height = ini.ReadInteger("ProjManager", "Height", 570);
    if (FirstRun && width > 950) width = 950;
    // A minimised child keeps these as the bounds it comes back to; a hidden one stays hidden.
    const bool minimized = frame->isMinimized();
    const bool hidden = frame->isHidden();
    if (minimized) frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
    frame->setGeometry(left, top, width, height);
    const QSize area = main->MdiArea->viewport()->size();
    vantor::CorrectFormPos(frame, area.width(), area.height());
    if (minimized) frame->setWindowState(frame->windowState() | Qt::WindowMinimized);
    if (hidden) frame->hide();
  }

  // 10-14: demo samples first (they are the default start folder), then the Project Manager's
  // filter, reminder counters, options and start folder, the vector list
  if (FirstRun) vantor::CopyDemoSamples(AppName, /*Overwrite=*/true);
  if (FrmManager) {
    FrmManager->LoadSettings();
    main->OpenDialog->setDirectory(FrmManager->CurrentFolder());
    const QString vectors = Q(AppDataFolder() + "Primers.pDB");
    if (FileExists(vectors.toStdString())) FrmManager->lstVectors->LoadFromFile(vectors);
    else FrmManager->lstVectors->BuildSampleVectors(vectors);
  } else {
    main->OpenDialog->setDirectory(Q(AppFolder()));
  }

  // 15
  if (!FolderExists(AppSysFolder()) && FrmManager)
    FrmManager->Log->AddVerb(AppName + " is running in \"portable\" mode.");
  if (FrmManager) FrmManager->PageChanged();
  if (FrmSettings) {
    FrmSettings->chkPrjMgrLogoClick();
    FrmSettings->btnApplyClick();
  }

  // 16: drop targets; the Project Manager's output command in the View menu
  main->RegisterDropTargets();
  if (FrmManager) main->mnaView->insertAction(main->actRefreshExplorer, FrmManager->actViewOutput);

  // 17-18
  if (FirstRun) FirstRunActions();
  main->SetCaptionStandard();

  // 19-20: shared viewer bitmaps, background logo
  SharedBitmaps();
  const std::string logo = AppSysFolder() + "Graphics/DNACorvoLogo.jpg";
  QPixmap picture;
  if (FileExists(logo) && picture.load(Q(logo))) main->ShowLogo(picture);

  // 21-22: home-mode menu, default button, picture buttons, hints
  main->mnaSpecial->menuAction()->setVisible(vantor::IsDeveloperCopy());
  main->actDebugLog->setVisible(false);
  main->mnuShowUserStats->setVisible(false);
  main->btnFirstContig->setDefault(FirstRun);
  main->btnFirstContig->setAutoDefault(FirstRun);
  for (QAbstractButton* b : {main->btnNewTask, main->btnTraceview, main->btnSettings}) b->setText(QString());
  main->actOrderNow->setText(QStringLiteral("Instant purchase (price starts at $69)"));
  SetHintTimings();

  // 23: tasks panel
  LogToManagerLevel(!frmTasks, frmTasks ? "Tasks window created succesfuly" : "Tasks window NOT created");
  if (frmTasks && frmTasks->isWindow()) {
    frmTasks->setWindowFlag(Qt::FramelessWindowHint, true);
    frmTasks->hide();  // changing the flags re-creates the window; LoadIniFile decides whether it shows
  }
  if (frmTasks) {
    if (FirstRun) frmTasks->AlwaysCenter();
    frmTasks->LoadIniFile();
  }
  if (FrmManager) FrmManager->MRUListChanged();

  // 24-25: command line, preview
  OpenCommandLineFile(FirstCmdLineParam());
  if (FrmManager) {
    FrmManager->MiniChroma_SeqMode();
    FrmManager->mmoFileInfo->setPlainText(QStringLiteral("No file selected."));
    FrmManager->FileList->SelectFirstItem();
    FrmManager->PreviewChromatogram(FrmManager->FileList);
  }

  // 26-28
  CheckNewsOncePerDay();
  if (FirstRun && frmTasks) frmTasks->Switch2VideoTutorial();
  StartingUp = false;
  if (FrmManager && FileExists(AppSysFolder() + "lazy_add_all")) FrmManager->actAddAll->trigger();

  // 29: the first tutorial messages
  vantor::TMsgDispatcher* tutorial = main->Tutorial;
  tutorial->SetdSoundFile(Q(AppSysFolder() + "Sounds/NewMessage.wav"));
  for (const char* m : {"HI! THIS IS THE TUTORIAL PANEL", "To show/hide this panel press F1.",
                        "To advance to the next message, click this panel."})
    AddTutorialMsg(QString::fromLatin1(m));
  tutorial->AddBlank();
  tutorial->AddBlank();
  for (const char* m :
       {"Lets build our first contig:",
        "In the 'Tasks' window, click on 'Single Contig Assembly'. This will pop-up the 'Project Manager' window...",
        "In 'Project Manager' drag and drop some samples from 'Sample Explorer' into 'Job List' then press \"Start "
        "sequence assembly\" button...",
        "The 'Contig Viewer' will open automatically."})
    AddTutorialMsg(QString::fromLatin1(m));
  tutorial->AddBlank();
}

}  // namespace seqforge
