/*
 * Main window of a chromatogram browser, with a folder tree and file list on the left, a stack of
 * chromatogram viewers on the right, and a settings panel, menus and a status bar. Changing folder
 * runs NavigateTo, then the directory list's OnChange, then DirectoryChange, then LoadAllFiles.
 * That queues every ABI or SCF file of the list in FPending, and LoadSome loads them in time
 * slices driven by a zero-interval single-shot timer. FLoadGeneration lets CancelLoading
 * invalidate a slice that is still running. Clicks on the list or on a viewer pass through
 * FilesListClick, OnChromaMouseDown and ChromaActivate, which keep the selection, the active
 * viewer, the scroll bar and the enabled groups in step. Settings are read from the INI file at
 * construction, and SaveBeforeExit writes them once.
 */
#include "FormMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "ChromaSupport.h"
#include "AboutBox.h"
#include "ChromaViewer.h"
#include "DemoSamples.h"
#include "FileProperties.h"
#include "FormSeqView.h"
#include "ImporterUnivRec.h"
#include "SampleCommands.h"
#include "SettingsPage.h"
#include "SmplBrkEx.h"
#include "InternetLabel.h"
#include "TraceShell.h"
#include "TraceviewSettings.h"
#include "TrayAndHints.h"
#include "VantorColors.h"
#include "VantorDNA.h"
#include "VantorDirectoryListBox.h"
#include "VantorFileListBox.h"
#include "VantorShell.h"
#include "VantorTPUQt.h"
#include "VantorWinUtils.h"
#include "cINIFileEx.h"
#include "cIO.h"
#include "cPlatforms.h"
#include "uGradient.h"

#ifndef TRACEVIEW_VERSION
// Version shown in the window caption when the build does not define one.
#define TRACEVIEW_VERSION "1.0.0"
#endif

namespace traceview {

namespace {

// Pairs of caption and mask separated by '|', with the masks of one pair separated by ';'.
// FillFileTypes reads them two at a time, so a trailing unpaired part is dropped.
const char* const kFileTypes =
    "Chromatograms (ABI, SCF)|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!|SCF chromatograms|*.SCF|ABI chromatograms|"
    "*.ABI;*.Ab;*.Ab1;*.ab!|All supported files|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!;*.fa*;*.fa;*.fna;*.fts;*.fst;"
    "*.fsa;*.fsta;*.seq;*.txt;*.gb;*.gen;*.GbWithParts|All files|*.*";

// Status text for a selected file that has no viewer.
const char* const kNoChroma =
    "This sample has no chromatogram associated or is corrupt. Double click it to open it in your default viewer.";
// Shown in the status bar in place of the sample's name when the activated sample has no quality
// values.
const char* const kNoQVs = "Quality values are missing for this sample! Appling the 'trimming engine' has no effect.";

// A folder load works in slices of about this many milliseconds between event rounds.
constexpr int kLoadSliceMs = 40;

// Converters between QString and the std::string used by the file and platform helpers.
std::string S(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Appends the path delimiter. Folder strings are joined with file names and prefix-compared only
// in this trailing form.
QString Trail(const QString& Folder) { return Q(TrailDelimiter(S(Folder))); }

// Tool tips wait 450 ms before they show; moving on to the next control shows its tip after 40.
class THintStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  // Installed over the current application style in LateInitialize. Every other hint goes to the
  // wrapped style.
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* ReturnData) const override {
    if (Hint == SH_ToolTip_WakeUpDelay) return 450;
    if (Hint == SH_ToolTip_FallAsleepDelay) return 40;
    return QProxyStyle::styleHint(Hint, Option, Widget, ReturnData);
  }
};

// An empty Text gives an icon-only button.
QToolButton* ToolButton(const QString& Text, const QString& Hint, QStyle::StandardPixmap Icon, QWidget* Parent) {
  auto* b = new QToolButton(Parent);
  b->setText(Text);
  b->setToolTip(Hint);
  b->setIcon(Parent->style()->standardIcon(Icon));
  b->setToolButtonStyle(Text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(true);
  // The delete and properties commands act on the list that has the focus: buttons never take it.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// The range is set before the value, so Value is clamped into Min..Max.
QSpinBox* Spin(int Min, int Max, int Value, const QString& Suffix, QWidget* Parent) {
  auto* s = new QSpinBox(Parent);
  s->setRange(Min, Max);
  s->setValue(Value);
  if (!Suffix.isEmpty()) s->setSuffix(Suffix);
  return s;
}

void Name(QObject* o, const char* n) { o->setObjectName(QString::fromLatin1(n)); }

}  // namespace

// ---------------------------------------------------------------- creation

TMainForm::TMainForm(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName(QStringLiteral("MainForm"));
  setMinimumSize(800, 600);
  // The application's own Samples folder, which FallbackFolder tries first.
  FSamplesFolder = Q(AppFolder()) + QStringLiteral("Samples/");
  FSystemFolder = Q(AppSysFolder());
  // A zero-interval single-shot timer. Each timeout runs one more LoadSome slice after pending
  // events are handled, so the window stays responsive while a folder loads.
  FLoadTimer = new QTimer(this);
  FLoadTimer->setSingleShot(true);
  FLoadTimer->setInterval(0);
  connect(FLoadTimer, &QTimer::timeout, this, [this] { LoadSome(); });

  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // The banner is built before the tabs so that it sits above them in the outer layout.
  BuildBanner();
  outer->addWidget(Ads);

  PageCtrl = new QTabWidget(central);
  Name(PageCtrl, "PageCtrl");
  tabMain = new QWidget;
  Name(tabMain, "tabMain");
  tabSettings = new QWidget;
  Name(tabSettings, "tabSettings");
  PageCtrl->addTab(tabMain, QStringLiteral("Chroma"));
  PageCtrl->addTab(tabSettings, QStringLiteral("Settings"));
  outer->addWidget(PageCtrl, 1);

  auto* mainLayout = new QHBoxLayout(tabMain);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  splitExplorer = new QSplitter(Qt::Horizontal, tabMain);
  Name(splitExplorer, "splitExplorer");
  // BuildExplorer also creates the settings panel's controls, which BuildMenus and LoadINIFile use
  // later.
  splitExplorer->addWidget(BuildExplorer());
  splitExplorer->addWidget(BuildViewers());
  splitExplorer->setStretchFactor(0, 0);
  splitExplorer->setStretchFactor(1, 1);
  splitExplorer->setChildrenCollapsible(false);
  mainLayout->addWidget(splitExplorer);
  setCentralWidget(central);

  StatBar = new QStatusBar(this);
  Name(StatBar, "StatBar");
  StatBar->setSizeGripEnabled(true);
  setStatusBar(StatBar);

  // BuildMenus connects btnConvert and btnConvertAll, so it must run after BuildExplorer.
  // FillFileTypes needs the explorer's layout and the file list.
  BuildMenus();
  FillFileTypes();
  FillDrives();

  // Until LateInitialize navigates, only the list's directory is set. No chromatogram loads during
  // construction.
  Directory->OnChange = [this](vantor::TVantorDirListBox*) { DirectoryChange(); };
  FilesList->OnClick = [this](vantor::TVantorFileList*) { FilesListClick(); };
  connect(FilesList, &QListWidget::itemDoubleClicked, this, [this] { FilesListDblClick(); });
  FilesList->SetDirectory(Directory->DirectoryTrail());
  PathEdit->setText(Directory->DirectoryTrail());

  // The exit work also runs when the session ends under the running program.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { SaveBeforeExit(); });
  // Both signals, closeEvent and the destructor all call SaveBeforeExit. Its FSaved flag makes
  // only the first call write.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { SaveBeforeExit(); });

  // The settings page must exist before the exit action is wired to its tray and before
  // LoadINIFile hands it values.
  SettingsPage = new TSettingsPage(this);
  SampleCommands = new TSampleCommands(this, SettingsPage);
  connect(actAbout, &QAction::triggered, this, [this] {
    TAboutBox box(this);
    box.exec();
  });
  // Exit also removes the tray icon, in addition to the close connected in BuildMenus.
  connect(actExit, &QAction::triggered, SettingsPage->Tray(), &TTrayMinimizer::RemoveIcon);
  connect(this, &TMainForm::SequenceFileOpened, this, [this](const QString& FileName) {
    auto* w = new TFrmSeqView(this);
    // The sequence window is a child of this window. One that fails to load the file is freed
    // later instead of shown.
    if (w->LoadFile(FileName)) w->show();
    else w->deleteLater();
  });

  SetCaption();
  FSaved = false;
  try {
    // It is a first run when no settings file exists yet. If the check throws, the run is treated
    // as not the first.
    FFirstRun = !FileExists(CreateEx(kAppName, false).FileName());
  } catch (const std::exception&) {
    FFirstRun = false;
  }
  // Runs last because it writes into nearly every control built above.
  LoadINIFile();
}

TMainForm::~TMainForm() {
  // Stops the timer and the queue so that no slice runs while the window is torn down.
  CancelLoading();
  // Viewers and their samples go first; the shared pictures only once no viewer is left.
  CromSuport->FreeAllViewers(true);
  SaveBeforeExit();
  // The shared images are owned by FCursorBmp and FQvBmp. The static pointers are cleared only
  // when they still point at them and no viewer remains, so they do not outlive the images.
  if (TChromaDisplay::ViewerCount() == 0) {
    if (TChromaDisplay::CursorBitmap() == FCursorBmp.get()) TChromaDisplay::SetCursor(nullptr);
    if (TChromaDisplay::QvBitmap() == FQvBmp.get()) TChromaDisplay::SetQvBitmap(nullptr);
  }
}

void TMainForm::BuildBanner() {
  Ads = new vantor::TGradient;
  Name(Ads, "Ads");
  Ads->setFixedHeight(29);
  Ads->BeginUpdate();
  Ads->SetStyle(vantor::gsLinearV);
  Ads->SetColorBegin(0xD9FFFF);
  Ads->SetColorEnd(0x66E6FF);
  Ads->EndUpdate();
  auto* row = new QHBoxLayout(Ads);
  row->setContentsMargins(8, 2, 2, 2);
  lblAds1 = new vantor::TInternetLabel(Ads);
  Name(lblAds1, "lblAds1");
  lblAds1->setText(QStringLiteral(
      "DNA Corvo: A complete DNA sequence processing solution: (sequence analysis, sequence assembly, sequence "
      "editor, sequence convertor, mutation detector)"));
  lblAds1->SetLink(QString::fromLatin1(kCorvoPage));
  row->addWidget(lblAds1, 1);
  btnX = new QToolButton(Ads);
  Name(btnX, "btnX");
  btnX->setText(QStringLiteral("X"));
  btnX->setToolTip(QStringLiteral("More tools"));
  btnX->setAutoRaise(true);
  // The X button toggles the banner, and SaveINIFile stores its visibility as Recl.
  connect(btnX, &QToolButton::clicked, this, [this] { Ads->setVisible(!Ads->isVisible()); });
  row->addWidget(btnX);
}

QWidget* TMainForm::BuildExplorer() {
  pnlExplorer = new QWidget;
  Name(pnlExplorer, "pnlExplorer");
  pnlExplorer->setMinimumWidth(250);
  auto* v = new QVBoxLayout(pnlExplorer);
  v->setContentsMargins(2, 2, 2, 2);
  v->setSpacing(2);

  auto* address = new QHBoxLayout;
  lblAddress = new QLabel(QStringLiteral("Current path:"), pnlExplorer);
  PathEdit = new QLineEdit(pnlExplorer);
  Name(PathEdit, "PathEdit");
  btnGo = new QPushButton(QStringLiteral("Go"), pnlExplorer);
  btnMyDocs = new QPushButton(QStringLiteral("My Docs"), pnlExplorer);
  btnDesktop = new QPushButton(QStringLiteral("Desktop"), pnlExplorer);
  // None of these push buttons becomes a default button.
  for (QPushButton* b : {btnGo, btnMyDocs, btnDesktop}) b->setAutoDefault(false);
  address->addWidget(lblAddress);
  address->addWidget(PathEdit, 1);
  address->addWidget(btnGo);
  address->addWidget(btnMyDocs);
  address->addWidget(btnDesktop);
  v->addLayout(address);
  connect(btnGo, &QPushButton::clicked, this, [this] { GoToTypedPath(); });
  connect(PathEdit, &QLineEdit::returnPressed, this, [this] { GoToTypedPath(); });
  // NavigateTo ignores the folder if it is empty or missing.
  connect(btnMyDocs, &QPushButton::clicked, this, [this] { NavigateTo(Q(GetMyDocuments())); });
  connect(btnDesktop, &QPushButton::clicked, this, [this] { NavigateTo(Q(GetDesktopFolder())); });

  auto* drives = new QHBoxLayout;
  cmbDrive = new QComboBox(pnlExplorer);
  Name(cmbDrive, "cmbDrive");
  cmbDrive->setToolTip(QStringLiteral("Mounted volumes"));
  btnUpOneFolder = ToolButton(QStringLiteral("Up"), QStringLiteral("Up one folder"), QStyle::SP_FileDialogToParent, pnlExplorer);
  btnRefresh = ToolButton(QString(), QStringLiteral("Refresh"), QStyle::SP_BrowserReload, pnlExplorer);
  btnCreateFolder = ToolButton(QString(), QStringLiteral("Create folder"), QStyle::SP_FileDialogNewFolder, pnlExplorer);
  btnDelete = ToolButton(QString(), QStringLiteral("Delete the selected file or folder (to the trash)"),
                         QStyle::SP_TrashIcon, pnlExplorer);
  btnProperties = ToolButton(QString(), QStringLiteral("Properties"), QStyle::SP_FileDialogInfoView, pnlExplorer);
  Name(btnUpOneFolder, "btnUpOneFolder");
  Name(btnRefresh, "btnRefresh");
  Name(btnCreateFolder, "btnCreateFolder");
  Name(btnDelete, "btnDelete");
  Name(btnProperties, "btnProperties");
  cmbFileType = new QComboBox(pnlExplorer);
  Name(cmbFileType, "cmbFileType");
  drives->addWidget(cmbDrive, 1);
  for (QToolButton* b : {btnUpOneFolder, btnRefresh, btnCreateFolder, btnDelete, btnProperties}) drives->addWidget(b);
  drives->addWidget(cmbFileType, 1);
  v->addLayout(drives);
  connect(btnUpOneFolder, &QToolButton::clicked, this, [this] { GoUp(); });
  connect(btnRefresh, &QToolButton::clicked, this, [this] { RefreshAll(); });
  connect(btnCreateFolder, &QToolButton::clicked, this, [this] { CreateNewFolder(); });
  connect(btnDelete, &QToolButton::clicked, this, [this] { DeleteFocused(); });
  connect(btnProperties, &QToolButton::clicked, this, [this] { ShowFocusedProperties(); });
  // activated fires only on a user's choice. The programmatic index changes in FillDrives and
  // DirectoryChange do not reach DriveChange.
  connect(cmbDrive, &QComboBox::activated, this, [this](int i) { DriveChange(i); });

  splitFolders = new QSplitter(Qt::Horizontal, pnlExplorer);
  Name(splitFolders, "splitFolders");
  Directory = new vantor::TVantorDirListBox(splitFolders);
  Name(Directory, "Directory");
  FilesList = new vantor::TVantorFileList(splitFolders);
  Name(FilesList, "FilesList");
  // Read-only, hidden and system files are shown at first, matching the three menu items that
  // BuildMenus creates checked.
  FilesList->SetFileType(vantor::ftReadOnly | vantor::ftHidden | vantor::ftSystem);
  splitFolders->addWidget(Directory);
  splitFolders->addWidget(FilesList);
  splitFolders->setStretchFactor(0, 0);
  splitFolders->setStretchFactor(1, 1);
  splitFolders->setChildrenCollapsible(false);
  v->addWidget(splitFolders, 1);
  v->addWidget(BuildSettingsPanel());
  return pnlExplorer;
}

QWidget* TMainForm::BuildSettingsPanel() {
  pnlSettings = new QWidget(pnlExplorer);
  Name(pnlSettings, "pnlSettings");
  auto* h = new QGridLayout(pnlSettings);
  h->setContentsMargins(0, 0, 0, 0);

  grpTrimEng = new QGroupBox(QStringLiteral("Low quality ends trimming"), pnlSettings);
  Name(grpTrimEng, "grpTrimEng");
  auto* trim = new QGridLayout(grpTrimEng);
  // Good bases 3–90 % (default 75), QV threshold 1–75 (default 25), window 5–256 bases (default
  // 18). LoadINIFile replaces the defaults, and LoadChroma reads them for each file it imports.
  spnGoodBasesNr = Spin(3, 90, 75, QStringLiteral(" %"), grpTrimEng);
  snpGoodQVTresh = Spin(1, 75, 25, QStringLiteral(" QV"), grpTrimEng);
  spnWindLength = Spin(5, 256, 18, QStringLiteral(" bases"), grpTrimEng);
  Name(spnGoodBasesNr, "spnGoodBasesNr");
  Name(snpGoodQVTresh, "snpGoodQVTresh");
  Name(spnWindLength, "spnWindLength");
  trim->addWidget(new QLabel(QStringLiteral("Good bases no:"), grpTrimEng), 0, 0);
  trim->addWidget(spnGoodBasesNr, 0, 1);
  trim->addWidget(new QLabel(QStringLiteral("Good base:"), grpTrimEng), 1, 0);
  trim->addWidget(snpGoodQVTresh, 1, 1);
  trim->addWidget(new QLabel(QStringLiteral("Window length:"), grpTrimEng), 2, 0);
  trim->addWidget(spnWindLength, 2, 1);
  btnDefault = new QPushButton(QStringLiteral("Default"), grpTrimEng);
  chkApplyToAll = new QCheckBox(QStringLiteral("Apply to all"), grpTrimEng);
  chkApplyToAll->setChecked(true);
  btnAboutQv = new QPushButton(QStringLiteral("Quick help"), grpTrimEng);
  Name(btnDefault, "btnDefault");
  Name(chkApplyToAll, "chkApplyToAll");
  Name(btnAboutQv, "btnAboutQv");
  trim->addWidget(btnDefault, 3, 0);
  trim->addWidget(chkApplyToAll, 3, 1);
  trim->addWidget(btnAboutQv, 4, 0, 1, 2);
  h->addWidget(grpTrimEng, 0, 0);

  grpChroma = new QGroupBox(QStringLiteral("Chroma"), pnlSettings);
  Name(grpChroma, "grpChroma");
  auto* chroma = new QGridLayout(grpChroma);
  spnCromaHght = Spin(30, 500, 110, QString(), grpChroma);
  Name(spnCromaHght, "spnCromaHght");
  btnHideHTrkbar = new QToolButton(grpChroma);
  Name(btnHideHTrkbar, "btnHideHTrkbar");
  btnHideHTrkbar->setText(QStringLiteral("Tool box"));
  btnHideHTrkbar->setCheckable(true);
  trkBasesAt = new QSlider(Qt::Horizontal, grpChroma);
  Name(trkBasesAt, "trkBasesAt");
  // Each new viewer's info line position is taken from this slider when LoadChroma creates the
  // viewer.
  trkBasesAt->setRange(1, 100);
  trkBasesAt->setValue(30);
  chkScrollAll = new QCheckBox(QStringLiteral("Scroll chromas to&gether"), grpChroma);
  Name(chkScrollAll, "chkScrollAll");
  chkScrollAll->setChecked(true);
  chroma->addWidget(new QLabel(QStringLiteral("Chroma height"), grpChroma), 0, 0);
  chroma->addWidget(spnCromaHght, 0, 1);
  chroma->addWidget(btnHideHTrkbar, 0, 2);
  chroma->addWidget(new QLabel(QStringLiteral("Info line"), grpChroma), 1, 0);
  chroma->addWidget(trkBasesAt, 1, 1, 1, 2);
  chroma->addWidget(chkScrollAll, 2, 0, 1, 3);
  h->addWidget(grpChroma, 0, 1);
  connect(chkScrollAll, &QCheckBox::toggled, this, [this] { chkScrollAllClick(); });

  grpSave = new QGroupBox(QStringLiteral("Convert"), pnlSettings);
  Name(grpSave, "grpSave");
  auto* save = new QGridLayout(grpSave);
  btnConvert = new QPushButton(QStringLiteral("Convert"), grpSave);
  btnConvertAll = new QPushButton(QStringLiteral("Convert all"), grpSave);
  radFasta = new QRadioButton(QStringLiteral("Convert to &FASTA"), grpSave);
  radSCF = new QRadioButton(QStringLiteral("Convert to &SCF"), grpSave);
  radFasta->setChecked(true);
  chkTaieCapete = new QCheckBox(QStringLiteral("&Remove low quality ends"), grpSave);
  Name(btnConvert, "btnConvert");
  Name(btnConvertAll, "btnConvertAll");
  Name(radFasta, "radFasta");
  Name(radSCF, "radSCF");
  Name(chkTaieCapete, "chkTaieCapete");
  save->addWidget(btnConvert, 0, 0);
  save->addWidget(radFasta, 0, 1);
  save->addWidget(chkTaieCapete, 0, 2);
  save->addWidget(btnConvertAll, 1, 0);
  save->addWidget(radSCF, 1, 1);
  h->addWidget(grpSave, 1, 0, 1, 2);
  // Hidden until FinishLoading finds at least one viewer while the Settings panel item is checked.
  pnlSettings->hide();
  return pnlSettings;
}

QWidget* TMainForm::BuildViewers() {
  pnlCromaSuport = new QWidget;
  Name(pnlCromaSuport, "pnlCromaSuport");
  auto* v = new QVBoxLayout(pnlCromaSuport);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  CromSuport = new TChromaSupport(pnlCromaSuport);
  Name(CromSuport, "CromSuport");
  QPalette pal = CromSuport->palette();
  pal.setColor(QPalette::Window, vantor::ToQColor(0x7B6A66));
  // The scroll area, its viewport and its content widget all get the same background so that no
  // strip shows another colour.
  for (QWidget* w : {static_cast<QWidget*>(CromSuport), CromSuport->viewport(), CromSuport->widget()}) w->setPalette(pal);
  CromSuport->setToolTip(QStringLiteral("Hint: double click a chromatogram to view its details."));
  // An empty stack hides itself; the panel keeps the stack's colour meanwhile.
  pnlCromaSuport->setAutoFillBackground(true);
  pnlCromaSuport->setPalette(pal);
  v->addWidget(CromSuport, 1);
  v->addStretch(0);
  scrlBasPos = new QScrollBar(Qt::Horizontal, pnlCromaSuport);
  Name(scrlBasPos, "scrlBasPos");
  // The maximum here is provisional. chkScrollAllClick and ChromaActivate reset it to the longest
  // or the active sample's base count plus 10.
  scrlBasPos->setRange(1, 10000);
  scrlBasPos->setPageStep(20);
  scrlBasPos->setToolTip(QStringLiteral(
      "Scroll active chromatogram or all chromatograms.\r\nTo activate a chromatogram, just click it."));
  v->addWidget(scrlBasPos);
  connect(scrlBasPos, &QScrollBar::valueChanged, this, [this](int p) { ScrollBasPos(p); });
  return pnlCromaSuport;
}

void TMainForm::BuildMenus() {
  // Each action is owned by the window, and a shortcut is set only for a non-empty key.
  auto action = [this](const QString& Text, const QKeySequence& Key, const char* ObjName) {
    auto* a = new QAction(Text, this);
    if (!Key.isEmpty()) a->setShortcut(Key);
    a->setObjectName(QString::fromLatin1(ObjName));
    return a;
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  actPropFile = action(QStringLiteral("File properties"), QKeySequence(Qt::CTRL | Qt::Key_Return), "actPropFile");
  actExit = action(QStringLiteral("E&xit"), QKeySequence(Qt::ALT | Qt::Key_X), "actExit");
  file->addAction(actPropFile);
  file->addSeparator();
  file->addAction(actExit);
  connect(actPropFile, &QAction::triggered, this, [this] { ShowFocusedProperties(); });
  // The constructor also connects actExit to the tray icon removal.
  connect(actExit, &QAction::triggered, this, &QWidget::close);

  QMenu* sample = menuBar()->addMenu(QStringLiteral("&Sample"));
  actConvert = action(QStringLiteral("Convert"), QKeySequence(Qt::Key_F2), "actConvert");
  actConvertAll = action(QStringLiteral("Convert all"), QKeySequence(Qt::Key_F3), "actConvertAll");
  actCopyBas = action(QStringLiteral("Copy bases"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), "actCopyBas");
  actCopyProp = action(QStringLiteral("Copy properties"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), "actCopyProp");
  actStartCorvo = action(QStringLiteral("Open this sample in DNA Corvo"), QKeySequence(Qt::Key_F9), "actStartCorvo");
  actPropSample = action(QStringLiteral("&Sample properties"), QKeySequence(Qt::Key_F4), "actPropSample");
  for (QAction* a : {actConvert, actConvertAll, actCopyBas, actCopyProp, actStartCorvo, actPropSample}) sample->addAction(a);
  // The buttons forward their clicks to the actions.
  connect(btnConvert, &QPushButton::clicked, actConvert, &QAction::trigger);
  connect(btnConvertAll, &QPushButton::clicked, actConvertAll, &QAction::trigger);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  actViewSettings = action(QStringLiteral("Se&ttings panel"), QKeySequence(Qt::Key_F6), "actViewSettings");
  actViewExplorer = action(QStringLiteral("Inte&grated explorer"), QKeySequence(Qt::Key_F7), "actViewExplorer");
  actViewWinExpl = action(QStringLiteral("MS Windows &Explorer"), QKeySequence(Qt::Key_F8), "actViewWinExpl");
  mnuShowHidden = action(QStringLiteral("Show hidden files"), QKeySequence(Qt::CTRL | Qt::Key_1), "mnuShowHidden");
  mnuShowSystem = action(QStringLiteral("Show system files"), QKeySequence(Qt::CTRL | Qt::Key_2), "mnuShowSystem");
  mnuShowReadonly = action(QStringLiteral("Show read-only files"), QKeySequence(Qt::CTRL | Qt::Key_3), "mnuShowReadonly");
  actRefresh = action(QStringLiteral("Refresh file list"), QKeySequence(Qt::Key_F5), "actRefresh");
  // All five checkable items start checked. LoadINIFile later applies the stored states.
  for (QAction* a : {actViewSettings, actViewExplorer, mnuShowHidden, mnuShowSystem, mnuShowReadonly}) {
    a->setCheckable(true);
    a->setChecked(true);
  }
  view->addAction(actViewSettings);
  view->addAction(actViewExplorer);
  view->addAction(actViewWinExpl);
  view->addSeparator();
  view->addAction(mnuShowHidden);
  view->addAction(mnuShowSystem);
  view->addAction(mnuShowReadonly);
  view->addSeparator();
  view->addAction(actRefresh);
  connect(actViewSettings, &QAction::toggled, this, [this](bool on) { pnlSettings->setVisible(on); });
  connect(actViewExplorer, &QAction::toggled, this, [this](bool on) { pnlExplorer->setVisible(on); });
  connect(actViewWinExpl, &QAction::triggered, this, [this] { vantor::ExploreFolder(S(FCurrentFolder)); });
  // Any toggle rebuilds the whole filter from the three items.
  for (QAction* a : {mnuShowHidden, mnuShowSystem, mnuShowReadonly})
    connect(a, &QAction::toggled, this, [this] { ApplyFileTypes(); });
  connect(actRefresh, &QAction::triggered, this, [this] { RefreshAll(); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  actAbout = action(QStringLiteral("About"), QKeySequence(Qt::CTRL | Qt::Key_I), "actAbout");
  actHomePage = action(QStringLiteral("Home page"), QKeySequence(), "actHomePage");
  actSupport = action(QStringLiteral("Support/Feedback"), QKeySequence(Qt::Key_F1), "actSupport");
  help->addAction(actAbout);
  help->addAction(actHomePage);
  help->addAction(actSupport);
  connect(actHomePage, &QAction::triggered, this, [] { vantor::OpenWebPage(kHomePage); });
  connect(actSupport, &QAction::triggered, this, [] { vantor::OpenWebPage(kSupportPage); });

  popChroma = new QMenu(this);
  Name(popChroma, "popChroma");
  // One context menu is shared by all viewers. LoadChroma pops it up at the clicked point.
  for (QAction* a : {actConvert, actCopyBas, actCopyProp, actStartCorvo, actPropFile, actPropSample}) popChroma->addAction(a);
}

void TMainForm::FillFileTypes() {
  const QStringList parts = QString::fromLatin1(kFileTypes).split('|');
  // Example: "SCF chromatograms|*.SCF" becomes an item with text "SCF chromatograms" and data
  // "*.SCF".
  for (int i = 0; i + 1 < parts.size(); i += 2) cmbFileType->addItem(parts[i], parts[i + 1]);
  cmbFileType->setCurrentIndex(0);
  // The filter shows its whole name; the folder panel is never narrower than its top row.
  vantor::KeepCaptionWhole(cmbFileType);
  // The panel's minimum width is the larger of 250 and what its layout needs once the combo fits
  // its longest caption.
  pnlExplorer->setMinimumWidth(std::max(250, pnlExplorer->layout()->minimumSize().width()));
  // The first mask is set directly. The signal is connected only afterwards, so filling the combo
  // starts no load.
  FilesList->SetMask(cmbFileType->currentData().toString());
  connect(cmbFileType, &QComboBox::currentIndexChanged, this, [this](int i) { FileTypeChange(i); });
}

void TMainForm::FillDrives() {
  FMounts = SystemMountPoints();
  // No signal of the combo fires while it is rebuilt.
  const QSignalBlocker block(cmbDrive);
  cmbDrive->clear();
  for (const std::string& m : FMounts) cmbDrive->addItem(Q(m));
  // Selects the mount point that holds the current folder. findText returns -1 when none matches,
  // which leaves no selection.
  cmbDrive->setCurrentIndex(cmbDrive->findText(Q(MountPointOf(S(Directory->DirectoryTrail()), FMounts))));
}

// ---------------------------------------------------------------- start-up

void TMainForm::LateInitialize(const QString& FirstArg) {
  if (FStartMaximized) showMaximized();
  else show();
  // The panel widths need the window's final size.
  layout()->activate();
  // The explorer gets the stored width and the viewers get the rest. max(1, …) keeps the second
  // size positive when the window is narrower than the stored width.
  splitExplorer->setSizes({FExplorerWidth, std::max(1, splitExplorer->width() - FExplorerWidth)});
  pnlExplorer->layout()->activate();
  splitFolders->setSizes({FFolderListWidth, std::max(1, splitFolders->width() - FFolderListWidth)});

  if (FFirstRun) {
    vantor::CreateAppShortcut(kAppName, true);
    ShowInfo(
        "Traceview is a folder browser that shows the chromatograms of the folder you are browsing and trims "
        "their low-quality ends with one click.CRLFCRLF"
        "What it does:CRLF"
        "  - shows the content of a sample while you browse your folders,CRLF"
        "  - highlights the low-quality regions,CRLF"
        "  - trims the low-quality ends by hand or for all samples at once,CRLF"
        "  - converts samples between formats,CRLF"
        "  - shows SCF, ABI, AB, AB! and AB1 samples,CRLF"
        "  - shows a sample's properties, statistics and quality values,CRLF"
        "  - copies bases to the clipboard,CRLF"
        "  - deletes samples from disk.CRLFCRLF"
        "Hint: double click a chromatogram to view its details.",
        "Welcome to Traceview");
    // Default path of the external assembler, offered only on the first run.
    SettingsPage->edtCorvoPath->setText(Q(AppFolder()) + QStringLiteral("Seqforge.exe"));
  }

  // The images exist before the viewer statics point at them. The destructor clears those pointers
  // again.
  FCursorBmp = std::make_unique<QImage>();
  FQvBmp = std::make_unique<QImage>();
  TChromaDisplay::SetCursor(FCursorBmp.get());
  TChromaDisplay::SetQvBitmap(FQvBmp.get());
  TChromaDisplay::CreateCursorBitmap();
  TChromaDisplay::CreateQvBitmap();

  Out2Status(QString());
  // The check keeps the hint style from wrapping itself on a second call.
  if (!dynamic_cast<THintStyle*>(QApplication::style()))
    QApplication::setStyle(new THintStyle(QApplication::style()->name()));
  PageCtrl->setCurrentIndex(0);

  // A command-line folder overrides the stored last folder.
  const QString arg = FirstArg.trimmed();
  if (!arg.isEmpty()) FCurrentFolder = arg;
  // Only an older start-up stored the shipped demo folder; the user's copy stands in for it.
  else if (vantor::IsInsideFolder(S(FCurrentFolder), S(FSystemFolder))) FCurrentFolder.clear();
  // A stored folder that no longer exists falls back like an empty one.
  if (!FCurrentFolder.isEmpty() && FolderExists(S(FCurrentFolder))) NavigateTo(FCurrentFolder);
  else NavigateTo(FallbackFolder());
}

// Tried in order: the application's Samples folder, the demo folder (copied from the system folder
// without overwriting when it is missing), and finally the home folder.
QString TMainForm::FallbackFolder() {
  if (FolderExists(S(FSamplesFolder))) return FSamplesFolder;
  const std::string demo = vantor::DemoSamplesFolder(kAssemblerAppName);
  if (!FolderExists(demo)) vantor::CopyDemoSamples(kAssemblerAppName, /*Overwrite=*/false, S(FSystemFolder) + "Samples/");
  if (FolderExists(demo)) return Q(demo);
  return Trail(Q(vantor::HomeFolder()));
}

// ---------------------------------------------------------------- settings

void TMainForm::LoadINIFile() {
  RTraceviewSettings st;
  // The settings are filled from the page first, so values missing from the file keep the page's
  // current ones.
  SettingsPage->CollectSettings(st);  // colours missing from the file keep the swatches'
  try {
    TVantorIniFile ini = CreateEx(kAppName, true);
    const QRect screen = vantor::GetWorkArea();
    // Passes the work-area width, or 1024 when the area reports none.
    LoadTraceviewSettings(ini, st, screen.width() > 0 ? screen.width() : 1024);
  } catch (const std::exception& e) {
    // Unreadable settings leave the defaults.
    Out2Status(Q(e.what()));
  }
  FStartMaximized = st.Maximized;
  // A window that opens maximized is placed too: restoring it brings these bounds back.
  move(st.Left, st.Top);
  // Never smaller than the window's 800×600 minimum.
  resize(std::max(st.Width, minimumWidth()), std::max(st.Height, minimumHeight()));
  vantor::FitToScreen(this);
  // Stored only for now. LateInitialize applies both widths after the window is shown.
  FFolderListWidth = st.pnlLeft;
  FExplorerWidth = st.ExplorerSupport;
  FCurrentFolder = Q(st.LastFolder);
  radFasta->setChecked(st.radFasta);
  radSCF->setChecked(!st.radFasta);
  // The page's handlers run as the values arrive: hint pause, opacity, dots, hint mode, the
  // start-up entry, colours, quality bars.
  SettingsPage->ApplySettings(st);
  trkBasesAt->setValue(st.trkBasesAt);
  {
    // All three are set under blocked signals so that ApplyFileTypes runs once below, not three
    // times.
    const QSignalBlocker b1(mnuShowSystem), b2(mnuShowReadonly), b3(mnuShowHidden);
    mnuShowSystem->setChecked(st.mnuShowSystem);
    mnuShowReadonly->setChecked(st.mnuShowReadonly);
    mnuShowHidden->setChecked(st.mnuShowHidden);
  }
  ApplyFileTypes();
  // The toggled handler shows or hides the settings panel, and it fires only when the state
  // actually changes.
  actViewSettings->setChecked(st.mnuViewSettings);
  spnGoodBasesNr->setValue(st.spnGoodBasesNr);
  spnWindLength->setValue(st.spnWindLength);
  snpGoodQVTresh->setValue(st.snpGoodQVTresh);
  spnCromaHght->setValue(st.spnCromaHeight);
  CromSuport->SetDefViewerHeight(spnCromaHght->value());
  chkScrollAll->setChecked(st.chkScrollAll);
  chkTaieCapete->setChecked(st.chkTaieCapete);
  Ads->setVisible(st.Recl);
  // When chromatograms scroll together, the scroll bar's maximum is set now.
  chkScrollAllClick();
}

// Failures while building or writing the file are only logged. Exit continues either way.
void TMainForm::SaveINIFile() {
  try {
    RTraceviewSettings st;
    st.Maximized = isMaximized();
    st.Left = x();
    st.Top = y();
    st.Width = width();
    st.Height = height();
    // A hidden panel keeps the width it had.
    if (pnlExplorer->isVisible()) {
      // value(0, …) keeps the stored width when the splitter reports no sizes.
      FExplorerWidth = splitExplorer->sizes().value(0, FExplorerWidth);
      FFolderListWidth = splitFolders->sizes().value(0, FFolderListWidth);
    }
    st.pnlLeft = FFolderListWidth;
    st.ExplorerSupport = FExplorerWidth;
    st.LastFolder = S(FCurrentFolder);
    st.radFasta = radFasta->isChecked();
    SettingsPage->CollectSettings(st);
    st.trkBasesAt = trkBasesAt->value();
    st.chkScrollAll = chkScrollAll->isChecked();
    st.mnuShowSystem = mnuShowSystem->isChecked();
    st.mnuShowReadonly = mnuShowReadonly->isChecked();
    st.mnuShowHidden = mnuShowHidden->isChecked();
    st.mnuViewSettings = actViewSettings->isChecked();
    st.spnGoodBasesNr = spnGoodBasesNr->value();
    st.spnWindLength = spnWindLength->value();
    st.snpGoodQVTresh = snpGoodQVTresh->value();
    // isHidden reflects the banner's own hide, so the state is right even when the whole window is
    // no longer visible.
    st.Recl = !Ads->isHidden();
    st.spnCromaHeight = spnCromaHght->value();
    st.chkTaieCapete = chkTaieCapete->isChecked();
    TVantorIniFile ini = CreateEx(kAppName, true);
    SaveTraceviewSettings(ini, st, NowAsDays());
    if (ini.WriteFailed()) qDebug("Cannot save INI file to disk. File name: %s", kAppName);
  } catch (const std::exception&) {
    qDebug("Cannot save INI file to disk. File name: %s", kAppName);
  }
}

QString TMainForm::CorvoPath() const { return SettingsPage->edtCorvoPath->text(); }

void TMainForm::SaveBeforeExit() {
  // Only the first call saves.
  if (FSaved) return;
  FSaved = true;
  SaveINIFile();
}

void TMainForm::closeEvent(QCloseEvent* Event) {
  // Any running load stops before the settings are saved and the window closes.
  CancelLoading();
  SaveBeforeExit();
  Event->accept();
}

// ---------------------------------------------------------------- caption and status

void TMainForm::SetCaption(const QString& sText) {
  // Caption form: "<app> v<version>", plus " - <text>" when text is given.
  QString c = QString::fromLatin1(kAppName) + QStringLiteral(" v") + QStringLiteral(TRACEVIEW_VERSION);
  if (!sText.isEmpty()) c += QStringLiteral(" - ") + sText;
  setWindowTitle(c);
}

void TMainForm::Out2Status(const QString& s) { StatBar->showMessage(s); }

// ---------------------------------------------------------------- folders

bool TMainForm::NavigateTo(const QString& Folder) {
  // An empty or missing folder returns false and leaves the list untouched.
  if (Folder.isEmpty() || !FolderExists(S(Folder))) return false;
  const QString before = Directory->Directory();
  Directory->SetDirectory(Folder);
  // The list raises its change only for another folder; opening the folder it shows loads it too.
  if (Directory->Directory() == before) DirectoryChange();
  return true;
}

void TMainForm::DirectoryChange() {
  const QString dir = Directory->DirectoryTrail();
  FilesList->SetDirectory(dir);
  {
    // Blocked so that selecting the drive does not feed back into folder handling.
    const QSignalBlocker block(cmbDrive);
    cmbDrive->setCurrentIndex(cmbDrive->findText(Q(MountPointOf(S(dir), FMounts))));
  }
  LoadAllFiles(dir);
  // The path box shows the folder in its trailing-delimiter form.
  PathEdit->setText(dir);
}

void TMainForm::DriveChange(int Index) {
  // Guards against the combo and FMounts being out of step.
  if (Index < 0 || Index >= static_cast<int>(FMounts.size())) return;
  const QString mount = Q(FMounts[static_cast<size_t>(Index)]);
  // A mount that cannot be opened triggers a rescan of the mount points.
  if (!NavigateTo(mount)) FillDrives();
}

void TMainForm::GoUp() {
  QDir dir(Directory->Directory());
  // cdUp fails at the root, and then nothing happens.
  if (dir.cdUp()) NavigateTo(dir.absolutePath());
}

void TMainForm::GoToTypedPath() {
  // Text naming no existing folder leaves everything unchanged.
  const QString folder = Trail(PathEdit->text().trimmed());
  if (FolderExists(S(folder))) NavigateTo(folder);
}

void TMainForm::RefreshAll() {
  // The names are reread and the tree is rebuilt, then only files without a viewer are loaded.
  // Existing viewers stay.
  FilesList->ReadFileNames();
  Directory->BuildList();
  LoadNewFiles();
}

void TMainForm::CreateNewFolder() {
  // NextFreeName picks an unused "New Folder" name inside the current folder. The view stays on
  // the current folder.
  const std::string folder = NextFreeName(S(Directory->DirectoryTrail()), "New Folder");
  if (!CreateFolder(folder)) {
    ShowError("Unable to create folder!");
    return;
  }
  Directory->BuildList();
}

void TMainForm::DeleteFocused() {
  std::string target;
  // The target follows the focused list. The tool buttons never take focus, so it is the list the
  // user was in.
  if (Directory->hasFocus()) {
    target = S(Directory->Directory());
    // Away from the folder first: it is about to go.
    GoUp();
  } else if (FilesList->hasFocus()) {
    target = S(FilesList->FileName());
  } else {
    Out2Status(QStringLiteral("Please select the file or folder you want to delete."));
    return;
  }
  // Goes to the trash with undo allowed. The lists are refreshed only when the operation succeeds.
  if (ShellFileOperation(target, "", skDelete, sfAllowUndo)) RefreshAll();
}

void TMainForm::ShowFocusedProperties() {
  // With the tree focused, the current folder is used. Otherwise the selected file is used, and
  // nothing happens when none is selected.
  if (Directory->hasFocus()) ShowFileProperties(Directory->Directory(), this);
  else if (!FilesList->FileName().isEmpty()) ShowFileProperties(FilesList->FileName(), this);
}

void TMainForm::FileTypeChange(int Index) {
  QString mask = cmbFileType->itemData(Index).toString();
  // "*.*" means every file, with or without an extension.
  if (mask == QStringLiteral("*.*")) mask = QStringLiteral("*");
  FilesList->SetMask(mask);
  // A new mask reloads the whole folder, dropping every viewer.
  LoadAllFiles(FCurrentFolder.isEmpty() ? Directory->DirectoryTrail() : FCurrentFolder);
}

void TMainForm::ApplyFileTypes() {
  int types = 0;
  if (mnuShowReadonly->isChecked()) types |= vantor::ftReadOnly;
  if (mnuShowHidden->isChecked()) types |= vantor::ftHidden;
  if (mnuShowSystem->isChecked()) types |= vantor::ftSystem;
  FilesList->SetFileType(types);
}

// ---------------------------------------------------------------- loading

void TMainForm::CancelLoading() {
  // The timer stops, the queue clears, and the generation is bumped. A LoadSome that was
  // re-entered, for example through a message box, then returns after its current file.
  FLoadTimer->stop();
  FPending.clear();
  ++FLoadGeneration;
  // The cursor and caption are restored only when a load was actually running.
  if (FLoading) {
    FLoading = false;
    vantor::CursorNotBusy();
    SetCaption();
  }
}

void TMainForm::LoadAllFiles(const QString& FromFolder) {
  CancelLoading();
  SetCaption(QStringLiteral("Loading folder..."));
  vantor::CursorBusy();
  FCurrentFolder = FromFolder;
  FFolderLoad = true;
  // Viewers from the previous folder are freed before the queue is rebuilt.
  CromSuport->FreeAllViewers(true);
  {
    const QSignalBlocker block(scrlBasPos);
    // Resetting the position under a blocker does not move any viewer.
    scrlBasPos->setValue(10);
  }
  const QString folder = Trail(FromFolder);
  // Queues only ABI or SCF files, in the list's order, with the full path.
  for (int i = 0; i < FilesList->count(); ++i) {
    const QString full = folder + FilesList->item(i)->text();
    if (IsABI(S(full)) || IsSCF(S(full))) FPending.append(full);
  }
  FLoading = true;
  // The first slice now, so the first viewers show with the next paint.
  LoadSome();
}

void TMainForm::LoadSome() {
  if (!FLoading) return;
  // Remembers which load this slice belongs to, for the check after each file.
  const uint64_t generation = FLoadGeneration;
  QElapsedTimer slice;
  slice.start();
  while (!FPending.isEmpty()) {
    const QString next = FPending.takeFirst();
    LoadChroma(next);
    if (generation != FLoadGeneration) return;  // a message box let another load start
    // The check comes after each file, so at least one file loads per slice and a slice can
    // overrun 40 ms by one file's load time.
    if (slice.elapsed() >= kLoadSliceMs) break;
  }
  if (FPending.isEmpty()) FinishLoading();
  else FLoadTimer->start();
}

void TMainForm::FinishLoading() {
  FLoading = false;
  // After a folder load, the first list item is selected as if clicked, which activates its viewer
  // when it has one.
  if (FFolderLoad && FilesList->count() > 0) FilesList->SelectItemClick(0);
  pnlSettings->setVisible(CromSuport->NrOfDisplays() > 0 && actViewSettings->isChecked());
  vantor::CursorNotBusy();
  // Updates the scroll maximum for the new longest chromatogram.
  chkScrollAllClick();
  // Only folder loads reset the caption. Adding new files keeps the active sample's name.
  if (FFolderLoad) SetCaption();
  FFolderLoad = false;
}

void TMainForm::LoadNewFiles() {
  const QString folder = Trail(FilesList->Directory());
  QStringList fresh;
  for (int i = 0; i < FilesList->count(); ++i) {
    const QString full = folder + FilesList->item(i)->text();
    // File identity is exact here: "a.scf" and "a.SCF" are two files, each with its viewer.
    if ((IsABI(S(full)) || IsSCF(S(full))) && !FPending.contains(full) && !ViewerOfFile(full, Qt::CaseSensitive))
      fresh.append(full);
  }
  // Nothing new to load leaves the cursor and state untouched.
  if (fresh.isEmpty()) return;
  FPending.append(fresh);
  if (FLoading) return;  // the running load takes them along
  vantor::CursorBusy();
  FLoading = true;
  LoadSome();
}

// Returns false, with no viewer created, unless the import reports 1 and gives at least one sample
// that has a chromatogram.
bool TMainForm::LoadChroma(const QString& FileName) {
  std::unique_ptr<TBrikObjEx> brk;
  try {
    TUniversalImporter imp;
    imp.BuildBriks = btOnlyChroma;
    imp.WrapAfter = 90;
    imp.SetExtraSeparator(true);
    imp.UseNameAsComment = false;
    imp.MaximImport = 5000;
    // The trimming parameters are read from the spin boxes at the moment each file loads.
    imp.EngTrim.GoodBasesNr = spnGoodBasesNr->value();
    imp.EngTrim.WindLength = spnWindLength->value();
    imp.EngTrim.GoodQVTresh = snpGoodQVTresh->value();
    if (imp.ImportSamples(S(FileName), true) != 1 || imp.Briks() < 1 || !imp.getBrk(0)->HasChroma()) return false;
    // TakeBrk moves the sample out of the importer before the importer is destroyed at the end of
    // the try block.
    brk = imp.TakeBrk(0);
  } catch (const std::exception&) {
    // A file that cannot be read is skipped like one without chromatogram.
    return false;
  }

  TChromaDisplay* v = CromSuport->CreateNewViewer();
  v->SetInfoLinePos(trkBasesAt->value());
  // Clicks and activation on a viewer route back to OnChromaMouseDown and ChromaActivate.
  v->OnChromaMseDwn = [this](TChromaDisplay* Sender) { OnChromaMouseDown(Sender); };
  v->OnActivate = [this](TChromaDisplay* Sender) { ChromaActivate(Sender); };
  // Colours and display flags come from Look.
  v->SetTraceColorA(Look.Traces.A);
  v->SetTraceColorC(Look.Traces.C);
  v->SetTraceColorG(Look.Traces.G);
  v->SetTraceColorT(Look.Traces.T);
  v->SetTraceColorN(Look.Traces.N);
  v->SetColorPasiveBkg(Look.PasiveBkg);
  v->SetColorActiveBkg(Look.ActiveBkg);
  v->SetColorBadEnds(Look.BadEnds);
  v->SetShowQvBars(Look.ShowQvBars);
  v->SetShowAsDots(Look.ShowAsDots);
  v->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(v, &QWidget::customContextMenuRequested, this,
          [this, v](const QPoint& p) { popChroma->popup(v->mapToGlobal(p)); });
  // The filter sits on the viewer's Display child, where eventFilter catches double clicks.
  v->Display->installEventFilter(this);
  CromSuport->ViewerAssingBrik(v, brk.get());
  // The viewer owns its sample from here on, also when it is refused as too short.
  v->ReleaseBrikOnExit = true;
  // Ownership now lies with the viewer. release keeps the unique_ptr from freeing the sample as
  // well.
  brk.release();
  // The stack hides itself when it is empty, so it is shown again for each new viewer.
  CromSuport->show();
  return true;
}

// ---------------------------------------------------------------- activation

TChromaDisplay* TMainForm::ViewerOfFile(const QString& FullName, Qt::CaseSensitivity Cs) const {
  // Linear search by the sample's parent file name. The first match is returned.
  for (int i = 0; i < CromSuport->NrOfDisplays(); ++i) {
    TChromaDisplay* v = CromSuport->GetChroma(i);
    if (v->Brk() && Q(v->Brk()->FileNameParent()).compare(FullName, Cs) == 0) return v;
  }
  return nullptr;
}

void TMainForm::ActivateChroma(TChromaDisplay* Chroma) {
  if (Chroma) {
    CromSuport->SetActiveChroma(Chroma);
    return;
  }
  // With no viewer, all viewers are deactivated, the three groups and the convert actions are
  // disabled, and the status bar explains why.
  CromSuport->DeactivateAll();
  vantor::EnableGroup(grpTrimEng, false);
  vantor::EnableGroup(grpChroma, false);
  vantor::EnableGroup(grpSave, false);
  actConvert->setEnabled(false);
  actConvertAll->setEnabled(false);
  btnHideHTrkbar->hide();
  Out2Status(QString::fromLatin1(kNoChroma));
}

void TMainForm::ChromaActivate(TChromaDisplay* Sender) {
  TBrikAbstractQV* brk = Sender->Brk();
  if (!brk) return;
  // Only when viewers scroll separately does the bar follow the active viewer, with its maximum
  // set to that sample's bases plus 10.
  if (!chkScrollAll->isChecked()) {
    const QSignalBlocker block(scrlBasPos);
    scrlBasPos->setMaximum(brk->NoOfBases() + 10);
    scrlBasPos->setValue(Sender->CursPos());
  }
  trkBasesAt->setValue(Sender->InfoLinePos());
  const QString name = Q(brk->ShortName());
  const bool qvs = brk->QVExist();
  const bool chroma = brk->HasChroma();
  Out2Status(qvs ? name : QString::fromLatin1(kNoQVs));
  // Trimming needs quality values. The Chroma and Convert groups need a chromatogram.
  vantor::EnableGroup(grpTrimEng, qvs);
  vantor::EnableGroup(grpChroma, chroma);
  vantor::EnableGroup(grpSave, chroma);
  actConvert->setEnabled(chroma);
  actConvertAll->setEnabled(chroma);
  btnHideHTrkbar->setVisible(chroma);
  SetCaption(name);
}

void TMainForm::OnChromaMouseDown(TChromaDisplay* Sender) {
  CromSuport->SetActiveChroma(Sender);
  if (TBrikAbstractQV* brk = Sender->Brk()) {
    const QString full = Q(brk->FileNameParent());
    const QString folder = Trail(FCurrentFolder);
    // The list needs the name relative to the current folder. When the file lies elsewhere, the
    // sample's short name is used.
    const QString relative = full.startsWith(folder) ? full.mid(folder.size()) : Q(brk->ShortName());
    // Selecting the file must not move the folder list.
    auto change = std::move(Directory->OnChange);
    Directory->OnChange = nullptr;
    if (FileExistsMsg(S(full))) FilesList->SelectItem(relative);
    else RefreshAll();
    Directory->OnChange = std::move(change);
  }
  // After the first click on a chromatogram, the viewers' hints and the stack's tip are switched
  // off.
  CromSuport->DisableAllHints();
  CromSuport->setToolTip(QString());
}

void TMainForm::FilesListClick() {
  const QString file = FilesList->FileName();
  // An empty, missing or non-chromatogram selection leaves no viewer active.
  if (file.isEmpty() || !FileExistsMsg(S(file)) || !(IsABI(S(file)) || IsSCF(S(file)))) {
    ActivateChroma(nullptr);
    return;
  }
  ActivateChroma(ViewerOfFile(file));
}

void TMainForm::FilesListDblClick() {
  const QString file = FilesList->FileName();
  if (file.isEmpty()) return;
  const std::string f = S(file);
  // Text, SEQ and FASTA files open in a sequence window through the signal. Other files are
  // ignored.
  if (IsTXT(f) || IsSEQ(f) || IsFASTA(f)) emit SequenceFileOpened(file);
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
  // A double click on a chromatogram shows the sample's properties.
  if (Event->type() == QEvent::MouseButtonDblClick) {
    // Walks up from the watched object, since the filter sits on the Display child and the viewer
    // is an ancestor.
    for (QObject* o = Watched; o; o = o->parent())
      if (auto* v = qobject_cast<TChromaDisplay*>(o)) {
        if (v->Brk()) actPropSample->trigger();
        // The double click is consumed even when the viewer has no sample.
        return true;
      }
  }
  return QMainWindow::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- scrolling

void TMainForm::chkScrollAllClick() {
  // With separate scrolling, ChromaActivate sets the maximum for each viewer instead.
  if (!chkScrollAll->isChecked()) return;
  const QSignalBlocker block(scrlBasPos);
  // For example, a longest chromatogram of 800 bases gives a maximum of 810.
  scrlBasPos->setMaximum(CromSuport->LongestChromatogram() + 10);
}

void TMainForm::ScrollBasPos(int Position) {
  const int n = CromSuport->NrOfDisplays();
  if (n == 0) return;
  if (chkScrollAll->isChecked()) {
    // Scrolling together moves every viewer's cursor to the same position.
    for (int i = 0; i < n; ++i) CromSuport->GetChroma(i)->SetCursPos(Position);
    return;
  }
  TChromaDisplay* active = CromSuport->ActiveChroma();
  // With no active viewer, the first viewer is activated and then receives the scroll.
  if (!active) {
    ActivateChroma(CromSuport->GetChroma(0));
    active = CromSuport->GetChroma(0);
    // Activation set the bar to that viewer's cursor; the user's position wins.
    const QSignalBlocker block(scrlBasPos);
    scrlBasPos->setValue(Position);
  }
  active->SetCursPos(Position);
}

}  // namespace traceview
