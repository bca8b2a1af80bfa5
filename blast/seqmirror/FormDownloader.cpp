/*
 * Builds and runs the main window that lists NCBI BLAST databases, marks them, downloads their
 * volumes over FTP and shows the progress. The constructor builds three tab pages and wires the
 * FTP client's callbacks, then queues LateInitialize, which loads the settings, creates the
 * TBlastFiles list, reads the saved resume state and turns on auto-saving. Every command goes
 * through RunGuarded, which sets FBusy and turns exceptions into log errors, and most also go
 * through RunConnected, which connects to NCBI and always disconnects afterwards. The grid stores
 * no text of its own: grid row r draws list item r-1 through CellText and CellColor. A close
 * request during work is held in FCloseRequested and carried out by AfterWork.
 */
#include "FormDownloader.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "BlastInstall.h"
#include "NcbiFtp.h"
#include "OuterSize.h"
#include "PlatformPaths.h"
#include "SeqmirrorRoutines.h"
#include "VantorAssert.h"
#include "VantorRichLog.h"
#include "VantorShell.h"
#include "VantorTPU.h"
#include "VantorTPUQt.h"
#include "cINIFileEx.h"
#include "cIO.h"
#include "cIOFolderDialog.h"
#include "cStrGrid.h"
#include "uBlastFiles.h"
#include "VantorWinUtils.h"

#ifndef SEQMIRROR_VERSION
// Used by the version label and the About page when the build does not define a version.
#define SEQMIRROR_VERSION "1.0.0"
#endif

namespace seqmirror {

namespace {

// Marks a cell that gets no fill: CellColor returns it by default and GridDrawCell skips the fill
// for it.
constexpr uint32_t kNoColor = 0xFFFFFFFF;
// Cell fill colours for the status column, the running database and old databases; CellColor
// decides which one wins.
constexpr uint32_t clPartial = 0xDFFF88;
constexpr uint32_t clComplete = 0xAAFFAA;
constexpr uint32_t clInProgress = 0xAA22CC;
constexpr uint32_t clOld = 0x4040FF;
// Shortest gap between two event pumps in ProcessMessages: with 20 ms, callbacks that arrive every
// 5 ms pump on at most one call in four.
constexpr int kPumpEveryMs = 20;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

void Name(QObject* o, const char* n) { o->setObjectName(QString::fromLatin1(n)); }

// The button gets a UTF-8 caption and an object name, and is owned by Parent.
QPushButton* Button(const char* Caption, const char* ObjName, QWidget* Parent) {
  auto* b = new QPushButton(QString::fromUtf8(Caption), Parent);
  Name(b, ObjName);
  return b;
}

// A date (days since 1899-12-30) in the user's short date form.
std::string ShortDate(double Days) {
  // The fraction of a day is dropped, so 45000.75 and 45000.1 give the same date.
  const QDate d = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(Days)));
  return S(QLocale::system().toString(d, QLocale::ShortFormat));
}

const char* const kInfoText =
    "Welcome to Seqmirror.\n\n"
    "1. Press \"Show databases\" to list the BLAST databases on the NCBI server.\n"
    "2. Double-click the first column of a database (or use \"Check all\") to mark it.\n"
    "3. Press \"Download\". Interrupted downloads go on where they stopped the next time.\n\n"
    "The temp folder for the downloads is set on the Settings page.";

// The database grid. Without databases the header is its only row, which the grid then no
// longer counts as fixed: it is still drawn as a header.
class TDbGrid : public TEnhStrGrid {
public:
  using TEnhStrGrid::TEnhStrGrid;

protected:
  // Rows below the header, and the header whenever the grid has a fixed row, use the normal
  // drawing; only a lone, unfixed header row is painted here with button colours.
  void DrawCell(QPainter& Painter, int ACol, int ARow, const QRect& Rect, bool Selected) override {
    if (ARow > 0 || FixedRows() > 0) return TEnhStrGrid::DrawCell(Painter, ACol, ARow, Rect, Selected);
    Painter.fillRect(Rect, palette().color(QPalette::Button));
    Painter.setPen(palette().color(QPalette::ButtonText));
    Painter.drawText(Rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(Cells(ACol, ARow)));
  }
};

}  // namespace

// Maps the verbosity slider's 1 to 6 onto names, so 3 gives "Info"; any value outside that range
// gives "Invalid".
std::string LevelName(int Level) {
  switch (Level) {
    case 1: return "Verbose";
    case 2: return "Hints";
    case 3: return "Info";
    case 4: return "Paths";
    case 5: return "Warnings";
    case 6: return "Errors";
    default: return "Invalid";
  }
}

std::string DefaultBlastDBFolder() { return vantor::blast::DefaultBlastDBFolder(); }

// Falls back to "/tmp" when the system temp folder cannot be found, then appends the "Blast DB/"
// subfolder after a trailing delimiter.
std::string DefaultTempFolder() {
  std::error_code ec;
  const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  return TrailDelimiter(ec ? std::string("/tmp") : tmp.string()) + "Blast DB/";
}

// ---------------------------------------------------------------- construction

TfrmDownloader::TfrmDownloader(QWidget* Parent) : QMainWindow(Parent) {
  Name(this, kFormSection);
  FRamLog.SetVerbosity(1);  // the window's log filters; the model's lines all reach it
  BuildWindow();
  // Log only exists once BuildWindow has run, so the window log can be linked to it only after
  // that call.
  FRamLog.RichLog = Log;
  WireFtpEvents();
  // Both timers must be running before the first FTP callback reads their elapsed time.
  FPumpTick.start();
  FLastTick.start();
  // The start-up work waits for the event loop.
  QMetaObject::invokeMethod(
      this, [this] { LateInitialize(); }, Qt::QueuedConnection);
}

// Shutdown runs first while the hooks still work; after it, the hooks that capture this are
// cleared, so FFTP can no longer call back into the window being destroyed.
TfrmDownloader::~TfrmDownloader() {
  Shutdown();
  FRamLog.RichLog = nullptr;
  FFTP.OnStatus = nullptr;
  FFTP.OnDisconnected = nullptr;
  FFTP.ProcessMessages = nullptr;
}

// Each page builder stores its widgets in members, so all three pages exist before anything uses
// them.
void TfrmDownloader::BuildWindow() {
  PageCtrl = new QTabWidget(this);
  Name(PageCtrl, "PageCtrl");
  tabMain = BuildMainPage();
  tabSettings = BuildSettingsPage();
  tabAbout = BuildAboutPage();
  PageCtrl->addTab(tabMain, QStringLiteral("Download"));
  PageCtrl->addTab(tabSettings, QStringLiteral("Settings"));
  PageCtrl->addTab(tabAbout, QStringLiteral("About"));
  setCentralWidget(PageCtrl);
  setWindowTitle(QString::fromLatin1(kAppName));
  resize(930, 660);
}

QWidget* TfrmDownloader::BuildMainPage() {
  auto* page = new QWidget(this);
  Name(page, "tabMain");
  auto* v = new QVBoxLayout(page);

  auto* head = new QHBoxLayout;
  lblTitle = new QLabel(QString::fromLatin1(kAppName), page);
  Name(lblTitle, "lblTitle");
  QFont f = lblTitle->font();
  f.setPointSize(f.pointSize() + 6);
  f.setBold(true);
  lblTitle->setFont(f);
  lblVersion = new QLabel(page);
  Name(lblVersion, "lblVersion");
  head->addWidget(lblTitle);
  head->addWidget(lblVersion, 0, Qt::AlignBottom);
  head->addStretch(1);
  btnViewOnline = Button("View online NCBI DB files", "btnViewOnline", page);
  btnReadMe = Button("View NCBI ReadMe file", "btnReadMe", page);
  head->addWidget(btnViewOnline);
  head->addWidget(btnReadMe);
  v->addLayout(head);

  auto* cmd = new QHBoxLayout;
  btnGetFiles = Button("Show databases", "btnGetFiles", page);
  btnUpdates = Button("Check for updates", "btnUpdates", page);
  btnDownStart = Button("Download", "btnDownStart", page);
  btnDownStop = Button("Stop download", "btnDownStop", page);
  // The two check buttons sit on one panel, so a single setEnabled call turns both on or off.
  pnlCheck = new QWidget(page);
  Name(pnlCheck, "pnlCheck");
  auto* ch = new QHBoxLayout(pnlCheck);
  ch->setContentsMargins(0, 0, 0, 0);
  btnCheckAll = Button("Check all", "btnCheckAll", pnlCheck);
  btnCheckNone = Button("Check none", "btnCheckNone", pnlCheck);
  ch->addWidget(btnCheckAll);
  ch->addWidget(btnCheckNone);
  for (QWidget* w : {static_cast<QWidget*>(btnGetFiles), static_cast<QWidget*>(btnUpdates),
                     static_cast<QWidget*>(btnDownStart), static_cast<QWidget*>(btnDownStop), pnlCheck})
    cmd->addWidget(w);
  cmd->addStretch(1);
  v->addLayout(cmd);

  // Debug buttons stay hidden unless LateInitialize finds the betatester file.
  pnlDebug = new QWidget(page);
  Name(pnlDebug, "pnlDebug");
  auto* dbg = new QHBoxLayout(pnlDebug);
  dbg->setContentsMargins(0, 0, 0, 0);
  btnConnect = Button("Connect 2 FTP", "btnConnect", pnlDebug);
  btnDisconnect = Button("Disconnect FTP", "btnDisconnect", pnlDebug);
  btnUnpackTest = Button("Unpack test", "btnUnpackTest", pnlDebug);
  btnCrashTest = Button("Crash test", "btnCrashTest", pnlDebug);
  for (QWidget* w : {btnConnect, btnDisconnect, btnUnpackTest, btnCrashTest}) dbg->addWidget(w);
  dbg->addStretch(1);
  pnlDebug->hide();
  v->addWidget(pnlDebug);

  // Seven columns, matching the headers set in LateInitialize; one row means only the header until
  // a list is loaded.
  Grid = new TDbGrid(page);
  Name(Grid, "Grid");
  Grid->SetColCount(7);
  Grid->SetDefaultColWidth(80);
  Grid->SetDefaultRowHeight(15);
  Grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect | goColSizing);
  Grid->SetRowCount(1);
  Grid->SetFixedCols(0);  // the "Get it" column is a data column: a double-click there marks the row
  Grid->SetLeftCol(0);
  Grid->OnDrawCell = [this](TBaseStrGrid* Sender, int ACol, int ARow, QPainter& Painter, const QRect& Rect,
                            bool Selected) { GridDrawCell(Sender, ACol, ARow, Painter, Rect, Selected); };
  // Double-clicks on the viewport are caught in eventFilter and handled by GridDblClick.
  Grid->viewport()->installEventFilter(this);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  popGrid = new QMenu(Grid);
  Name(popGrid, "popGrid");
  // The action works on FPopupRow, which GridPopup sets just before it shows the menu.
  actClearInfo = popGrid->addAction(QStringLiteral("Clear download info"));
  Name(actClearInfo, "actClearInfo");
  v->addWidget(Grid, 3);

  auto* prog = new QHBoxLayout;
  ProgressBar = new QProgressBar(page);
  Name(ProgressBar, "ProgressBar");
  ProgressBar->setRange(0, 100);
  lblProgress = new QLabel(page);
  Name(lblProgress, "lblProgress");
  prog->addWidget(ProgressBar, 1);
  prog->addWidget(lblProgress, 1);
  ProgressBar->hide();
  lblProgress->hide();
  v->addLayout(prog);

  Log = new TRichLog(page);
  Name(Log, "Log");
  v->addWidget(Log, 2);

  // The panel is a child of the page but not part of its layout, so it floats above the grid;
  // CentrePanel places it.
  pnlInfo = new QFrame(page);
  Name(pnlInfo, "pnlInfo");
  pnlInfo->setFrameShape(QFrame::StyledPanel);
  pnlInfo->setAutoFillBackground(true);
  auto* iv = new QVBoxLayout(pnlInfo);
  auto* infoText = new QLabel(QString::fromUtf8(kInfoText), pnlInfo);
  infoText->setWordWrap(true);
  iv->addWidget(infoText);
  btnInfoOk = Button("OK", "btnInfoOk", pnlInfo);
  iv->addWidget(btnInfoOk, 0, Qt::AlignRight);
  pnlInfo->resize(460, 220);
  page->installEventFilter(this);  // the panel stays centred when the page changes size

  connect(btnGetFiles, &QPushButton::clicked, this, [this] { GetFilesClick(); });
  connect(btnUpdates, &QPushButton::clicked, this, [this] { UpdatesClick(); });
  connect(btnDownStart, &QPushButton::clicked, this, [this] { DownStartClick(); });
  connect(btnDownStop, &QPushButton::clicked, this, [this] { DownStopClick(); });
  connect(btnCheckAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
  connect(btnCheckNone, &QPushButton::clicked, this, [this] { CheckAll(false); });
  // Hiding is enough: SaveSettings stores the visibility, so the panel stays hidden on later runs.
  connect(btnInfoOk, &QPushButton::clicked, pnlInfo, &QWidget::hide);
  connect(btnViewOnline, &QPushButton::clicked, this,
          [] { vantor::OpenWebPage("https://" + NcbiServer().Host + kNcbiDbFolder); });
  connect(btnReadMe, &QPushButton::clicked, this,
          [] { vantor::OpenWebPage("https://" + NcbiServer().Host + kNcbiDbFolder + "README"); });
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { GridPopup(p); });
  connect(actClearInfo, &QAction::triggered, this, [this] { ClearDownloadInfo(FPopupRow); });
  // The debug connect keeps the connection open; only the Disconnect button or a later command
  // closes it.
  connect(btnConnect, &QPushButton::clicked, this, [this] {
    RunGuarded("Connect", [this] { ConnectToNcbi(FFTP, kNcbiDbFolder, FRamLog); });
  });
  connect(btnDisconnect, &QPushButton::clicked, this, [this] {
    if (FFTP.Connected()) FFTP.Disconnect();
  });
  connect(btnCrashTest, &QPushButton::clicked, this, [this] { CrashTestClick(); });
  return page;
}

QWidget* TfrmDownloader::BuildSettingsPage() {
  auto* page = new QWidget(this);
  Name(page, "tabSettings");
  auto* g = new QGridLayout(page);
  g->addWidget(new QLabel(QStringLiteral("Temp folder:"), page), 0, 0);
  edtTempPath = new QLineEdit(page);
  Name(edtTempPath, "edtTempPath");
  g->addWidget(edtTempPath, 0, 1);
  btnBrowse = Button("...", "btnBrowse", page);
  g->addWidget(btnBrowse, 0, 2);
  chkAutoUpdate = new QCheckBox(QStringLiteral("Automatically start download"), page);
  Name(chkAutoUpdate, "chkAutoUpdate");
  g->addWidget(chkAutoUpdate, 1, 1);
  chkAutoRun = new QCheckBox(QStringLiteral("Start program at computer startup"), page);
  Name(chkAutoRun, "chkAutoRun");
  g->addWidget(chkAutoRun, 2, 1);
  trkVerbosity = new QSlider(Qt::Horizontal, page);
  Name(trkVerbosity, "trkVerbosity");
  // Range 1 to 6 matches the levels named by LevelName.
  trkVerbosity->setRange(1, 6);
  trkVerbosity->setPageStep(1);
  trkVerbosity->setTickPosition(QSlider::TicksBelow);
  g->addWidget(trkVerbosity, 3, 1);
  lblVerbosity = new QLabel(page);
  Name(lblVerbosity, "lblVerbosity");
  g->addWidget(lblVerbosity, 4, 1);
  g->setRowStretch(5, 1);
  g->setColumnStretch(1, 1);

  connect(btnBrowse, &QPushButton::clicked, this, [this] { BrowseTempFolder(); });
  connect(chkAutoRun, &QCheckBox::clicked, this, [this] { AutoRunClick(); });
  // Each slider move changes the log filter at once, not only when the settings are saved.
  connect(trkVerbosity, &QSlider::valueChanged, this, [this](int v) { SetVerbosity(v); });
  return page;
}

QWidget* TfrmDownloader::BuildAboutPage() {
  auto* page = new QWidget(this);
  Name(page, "tabAbout");
  auto* v = new QVBoxLayout(page);
  auto* text = new QLabel(
      QStringLiteral("Seqmirror v") + QStringLiteral(SEQMIRROR_VERSION) +
          QStringLiteral("\n\nKeeps a local copy of the NCBI BLAST databases you choose: lists them on the NCBI "
                         "server, downloads their volumes (resuming interrupted downloads), checks and unpacks "
                         "them into your BLAST database folder, and fetches them again when NCBI updates them."),
      page);
  text->setWordWrap(true);
  v->addWidget(text);
  // The ampersand makes U the keyboard shortcut of the button.
  btnCheckWebUpdates = Button("Check for &updates", "btnCheckWebUpdates", page);
  v->addWidget(btnCheckWebUpdates, 0, Qt::AlignLeft);
  v->addStretch(1);
  connect(btnCheckWebUpdates, &QPushButton::clicked, this, [] {
    vantor::OpenWebPage(kDownloadPage, "Cannot start a web browser. You can download the newest version at this address:");
  });
  return page;
}

void TfrmDownloader::WireFtpEvents() {
  FFTP.OnStatus = [this](TFtpClient*, const std::string& Text) { FRamLog.AddVerb("  > " + Text); };
  FFTP.OnConnected = [this](TFtpClient*) {
    FRamLog.AddInfo("Connected to " + NcbiServer().Host + kNcbiDbFolder);
  };
  FFTP.OnDisconnected = [this](TFtpClient*) {
    // After a disconnect no database counts as running, so column 4 stops showing "In progress".
    if (FBlastDownloader) FBlastDownloader->CurDBFile = nullptr;
    FRamLog.AddHint("Disconnected");
    ResetCaption();
  };
  FFTP.OnWorkBegin = [this](TFtpClient*, int64_t) { WorkBegin(); };
  FFTP.OnWork = [this](TFtpClient*, int64_t Bytes) { Work(Bytes); };
  FFTP.OnWorkEnd = [this](TFtpClient*) { WorkEnd(); };
  // The anti-freeze: the window answers while a transfer or 7-Zip runs.
  FFTP.ProcessMessages = [this] {
    // Calls closer together than kPumpEveryMs return without pumping, which keeps the cost of
    // frequent transfer callbacks small.
    if (FPumpTick.elapsed() < kPumpEveryMs) return;
    FPumpTick.restart();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  };
}

// ---------------------------------------------------------------- start-up and shutdown

void TfrmDownloader::LateInitialize() {
  // A second queued call does nothing.
  if (FInitialized) return;
  FInitialized = true;
  PageCtrl->setCurrentIndex(0);
  setWindowTitle(QString::fromLatin1(kAppName));
  lblTitle->setText(QString::fromLatin1(kAppName));
  lblVersion->setText(QStringLiteral(" v") + QStringLiteral(SEQMIRROR_VERSION));

  // FDebug also skips the confirmation in DownStopClick.
  FDebug = FileExists(AppFolder() + "betatester");
  pnlDebug->setVisible(FDebug);

  CentrePanel();
  static const char* const kHeaders[7] = {"Get it",           "Database name",      "Download status", "Uploaded",
                                          "Last download",    "Downloaded volumes", "Total DB size"};
  for (int c = 0; c < 7; ++c) Grid->HeaderCell(c, kHeaders[c], true);

  // The settings must be loaded first: the auto-run registration, the temp folder and the
  // verbosity below all read the widgets they fill.
  LoadSettings();
  vantor::SetAutoRun(vantor::platform::ExecutablePath(), chkAutoRun->isChecked());
  const std::string temp = S(edtTempPath->text());
  if (!temp.empty()) ForceFolderMsg(temp);
  SetVerbosity(trkVerbosity->value());

  // The list is created only now because SetFolders needs the temp folder and FBlastDBFolder from
  // the settings.
  FBlastDownloader = std::make_unique<TBlastFiles>();
  FBlastDownloader->Log = &FRamLog;
  FBlastDownloader->FTP = &FFTP;
  FBlastDownloader->OnDBComplete = [this](TBlastFile* DB) {
    RefreshGrid();
    const std::string msg = "Database download complete - " + DB->Name;
    FRamLog.AddInfo(msg);
    setWindowTitle(Q(msg));
  };
  FBlastDownloader->OnDBChange = [this](TBlastFile* DB) { RepaintDatabase(DB); };
  FBlastDownloader->SetFolders(FolderPath(temp), FolderPath(FBlastDBFolder));
  const std::string resume = ResumeDataFile();
  const bool haveResume = FileExists(resume);
  if (haveResume) {
    try {
      FBlastDownloader->LoadFromFile(resume);
    } catch (const std::exception& e) {
      // The file stays as it is: with an empty list nothing is written over it at exit.
      FRamLog.AddError("The saved download state cannot be read (" + resume + "): " + e.what());
    }
  }
  // From now on every change reaches the file at once: a crash or a kill loses no marks and no
  // finished volume.
  FBlastDownloader->AutoSaveFile = resume;

  // Grid rows are the header plus one per database, so 3 saved databases give 4 rows, with items 0
  // to 2 drawn on rows 1 to 3.
  const int count = FBlastDownloader->Count();
  Grid->SetRowCount(count + 1);
  // Without databases the header row stays unfixed and TDbGrid draws it by hand.
  if (count > 0) Grid->SetFixedRows(1);
  if (count > 0) btnGetFiles->setText(QStringLiteral("Clear all"));
  btnUpdates->setEnabled(count > 0);
  btnDownStart->setEnabled(count > 0);
  btnDownStop->setEnabled(count > 0);
  pnlCheck->setEnabled(count > 0);

  show();
  (count > 0 ? btnDownStart : btnGetFiles)->setFocus();
  // Auto-start only runs when a saved state existed; the zero-delay timer lets the window appear
  // first, and clicking the button sends the start through DownStartClick's checks.
  if (chkAutoUpdate->isChecked() && haveResume)
    QTimer::singleShot(0, this, [this] {
      if (btnDownStart->isEnabled()) btnDownStart->click();
    });
}

// Each value has a default used when it is missing; the size is kept at least 200 by 150 and the
// verbosity within 1 to 6. If reading fails, only the temp folder and the database folder are
// reset to their defaults.
void TfrmDownloader::LoadSettings() {
  try {
    TVantorIniFile ini = CreateEx(kAppName, true);
    const std::string s = kFormSection;
    move(ini.ReadInteger(s, "Left", 400), ini.ReadInteger(s, "Top", 400));
    SetOuterSize(this, QSize(std::max(200, ini.ReadInteger(s, "Width", 930)), std::max(150, ini.ReadInteger(s, "Height", 660))));
    vantor::FitToScreen(this);
    pnlInfo->setVisible(ini.ReadBool(s, "pnlInfo", true));
    trkVerbosity->setValue(std::clamp(ini.ReadInteger(s, "trkVerbosity", 3), 1, 6));
    chkAutoUpdate->setChecked(ini.ReadBool(s, "chkAutoUpdate", false));
    chkAutoRun->setChecked(ini.ReadBool(s, "chkAutoRun", false));
    edtTempPath->setText(Q(ini.ReadString(s, "edtTempPath", DefaultTempFolder())));
    NcbiServer().AnonymousPassword = ini.ReadString(s, "FtpPassword", RFtpServer().AnonymousPassword);
    FBlastDBFolder = ini.ReadString("Common", "BlastDBFolder", DefaultBlastDBFolder());
  } catch (const std::exception& e) {
    FRamLog.AddError(std::string("The settings cannot be read: ") + e.what());
    edtTempPath->setText(Q(DefaultTempFolder()));
    FBlastDBFolder = DefaultBlastDBFolder();
  }
}

// A failed save is only reported to the debug output, so closing the window never stops on it.
void TfrmDownloader::SaveSettings() {
  try {
    TVantorIniFile ini = CreateEx(kAppName, true);
    const std::string s = kFormSection;
    ini.WriteInteger(s, "Left", x());
    ini.WriteInteger(s, "Top", y());
    const QSize outer = OuterSize(this);
    ini.WriteInteger(s, "Width", outer.width());
    ini.WriteInteger(s, "Height", outer.height());
    // isHidden is used rather than isVisible, so the panel's own state is stored even when its tab
    // is not shown.
    ini.WriteBool(s, "pnlInfo", !pnlInfo->isHidden());
    ini.WriteInteger(s, "trkVerbosity", trkVerbosity->value());
    ini.WriteBool(s, "chkAutoUpdate", chkAutoUpdate->isChecked());
    ini.WriteBool(s, "chkAutoRun", chkAutoRun->isChecked());
    ini.WriteString(s, "edtTempPath", S(edtTempPath->text()));
    ini.WriteString(s, "FtpPassword", NcbiServer().AnonymousPassword);
    if (ini.WriteFailed()) qDebug("Cannot save INI file to disk. File name: %s", kAppName);
  } catch (const std::exception&) {
    qDebug("Cannot save INI file to disk. File name: %s", kAppName);
  }
}

// Runs once, whether it is reached from closeEvent or from the destructor.
void TfrmDownloader::Shutdown() {
  if (FShutdownDone) return;
  FShutdownDone = true;
  if (FFTP.Connected()) FFTP.Disconnect();
  // Before LateInitialize the widgets still hold their built-in values, which must not overwrite
  // the stored settings.
  if (FInitialized) SaveSettings();
  // An empty list is not saved, so a resume file that could not be read stays as it is.
  if (FBlastDownloader && FBlastDownloader->Count() > 0) FBlastDownloader->SaveToFile(ResumeDataFile());
  FBlastDownloader.reset();
}

void TfrmDownloader::closeEvent(QCloseEvent* Event) {
  if (FBusy) {
    // The work in progress still uses the list: stop it, close once it has ended.
    FCloseRequested = true;
    if (FBlastDownloader) FBlastDownloader->AbortDownload();
    FFTP.Abort();
    Event->ignore();
    return;
  }
  // Reached only when no work runs, so the list can be saved and freed here.
  Shutdown();
  Event->accept();
}

// Example: a 900x600 page and a 460x220 panel put the panel at (220, 190); on a page smaller than
// the panel, the position is held at 0.
void TfrmDownloader::CentrePanel() {
  if (!pnlInfo || !tabMain) return;
  const QSize area = tabMain->size();
  pnlInfo->move(std::max(0, (area.width() - pnlInfo->width()) / 2), std::max(0, (area.height() - pnlInfo->height()) / 2));
  pnlInfo->raise();
}

void TfrmDownloader::ResetCaption() { setWindowTitle(QString::fromLatin1(kAppName)); }

// Only the visible log's filter changes; FRamLog stays at level 1, so its lines all reach the log.
void TfrmDownloader::SetVerbosity(int Level) {
  Log->SetVerbosity(Level);
  lblVerbosity->setText(QStringLiteral("Log level of details: ") + Q(LevelName(Level)));
}

// ---------------------------------------------------------------- commands

bool TfrmDownloader::RunGuarded(const char* What, const std::function<void()>& Work) {
  // Returns false only when other work is running; it returns true even when Work threw, because
  // the error is already logged.
  if (FBusy) return false;
  FBusy = true;
  try {
    Work();
  } catch (const std::exception& e) {
    FRamLog.AddError(std::string(What) + ": " + e.what());
  } catch (...) {
    FRamLog.AddError(std::string(What) + ": unexpected failure");
  }
  // FBusy is cleared before AfterWork, so a close it schedules is not held up by the flag.
  FBusy = false;
  AfterWork();
  return true;
}

void TfrmDownloader::RunConnected(const char* What, const std::function<void()>& Work,
                                  const std::function<void()>& CleanUp) {
  // The lambda captures Work and CleanUp by reference; this is safe because RunGuarded calls it
  // before RunConnected returns.
  RunGuarded(What, [&] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Also after a failure: normal cursor, the window's own clean-up, the connection closed.
    struct RCleanUp {
      TfrmDownloader* F;
      const std::function<void()>& More;
      // The destructor also runs when Work throws, so the cursor, the caller's clean-up and the
      // disconnect happen in that order on every path.
      ~RCleanUp() {
        QApplication::restoreOverrideCursor();
        if (More) More();
        if (F->FFTP.Connected()) F->FFTP.Disconnect();
      }
    } cleanUp{this, CleanUp};
    // Work runs only when the connection succeeds; a failed connect still runs the clean-up.
    if (ConnectToNcbi(FFTP, kNcbiDbFolder, FRamLog)) Work();
  });
  // The grid is repainted even when RunGuarded refused because another command was busy.
  RefreshGrid();
}

void TfrmDownloader::AfterWork() {
  if (FCloseRequested) {
    FCloseRequested = false;
    // The close waits for the event loop, so it happens after the finished work has fully unwound.
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

// The logs are cleared before the confirmation, so cancelling still leaves them empty.
void TfrmDownloader::GetFilesClick() {
  if (FBusy || !FBlastDownloader) return;
  Log->ClearLog();
  FRamLog.Clear();
  if (FBlastDownloader->Count() > 0 &&
      !vantor::ConfirmUser("Are you sure you want to reset download status information and start over?"))
    return;
  // BuildFiles replaces the list, so the row count and the command buttons are set again from its
  // new size.
  RunConnected("Show databases", [this] {
    btnUpdates->setEnabled(false);
    FBlastDownloader->BuildFiles();
    Grid->SetRowCount(FBlastDownloader->Count() + 1);
    Grid->SetFixedRows(1);
    pnlCheck->setEnabled(true);
    btnDownStart->setEnabled(true);
    btnDownStop->setEnabled(true);
  });
}

// Returns false when busy, when the connection fails or when the check throws; ClearDownloadInfo
// relies on that result.
bool TfrmDownloader::UpdatesClick() {
  if (FBusy || !FBlastDownloader) return false;
  bool ok = false;
  RunConnected("Check for updates", [&] { ok = FBlastDownloader->CheckForUpdates(); });
  return ok;
}

void TfrmDownloader::DownStartClick() {
  if (FBusy) return;
  // The download only starts when the folder in the field exists.
  if (!FolderExists(S(edtTempPath->text()))) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, "\"Temp folder\" field is empty!");
    return;
  }
  StartDownload();
}

void TfrmDownloader::StartDownload() {
  if (FBusy || !FBlastDownloader) return;
  // The stop button stays off until the connection is made; the Work lambda turns it on.
  btnDownStop->setEnabled(false);
  Log->AddEmptyRow();
  Log->AddEmptyRow();
  if (FBlastDownloader->Count() == 0) {
    FRamLog.AddError("BlastDownloader was not populated");
    return;
  }
  if (Find7za().empty()) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkInfo, "File \"" + System7zaPath() + "\" does not exist");
    return;
  }
  const std::string db = FolderPath(FBlastDBFolder), temp = FolderPath(S(edtTempPath->text()));
  if (!ForceFolderMsg(db) || !ForceFolderMsg(temp)) return;
  // The temp folder may have been changed on the settings page since the list was made.
  FBlastDownloader->SetFolders(temp, db);
  if (FBlastDownloader->TotalSelected() == 0) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkInfo,
                            "There are no databases selected! CRLF Please select the database you want to download.");
    return;
  }
  // If free space is below kUnpackSpaceFactor times the selected size, only a warning is logged
  // and the download still goes on.
  if (static_cast<double>(PathFreeSpace(temp)) < kUnpackSpaceFactor * static_cast<double>(FBlastDownloader->TotalSize()))
    FRamLog.AddWarn("You may not have enough space on this drive to download the selected databases. We recommend you "
                    "to choose a drive with more free space.");

  lblProgress->setText(QStringLiteral("Connecting..."));
  btnDownStart->setEnabled(false);
  ProgressBar->show();
  lblProgress->show();
  RunConnected(
      "Download",
      [this] {
        btnDownStop->setEnabled(true);
        FBlastDownloader->DownloadAllDataBases();
      },
      [this] {
        btnDownStart->setEnabled(true);
        btnDownStop->setEnabled(false);
        ProgressBar->hide();
        lblProgress->hide();
      });
}

void TfrmDownloader::DownStopClick() {
  // Acts only while connected, so with no transfer running the button does nothing.
  if (!FFTP.Connected()) return;
  if (!FDebug && !vantor::ConfirmUser("Are you sure you want to abort?")) return;
  btnDownStart->setEnabled(true);
  ProgressBar->hide();
  lblProgress->hide();
  // The cursor is changed, not restored: the override pushed in RunConnected is popped by its
  // clean-up, and popping it here too would unbalance it.
  if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(Qt::ArrowCursor);
  if (FBlastDownloader) {
    // The connection is not closed here; the running RunConnected call closes it when it unwinds.
    FBlastDownloader->AbortDownload();
    // The partial volume stays in the temp folder: the next run continues it.
    FBlastDownloader->CurDBFile = nullptr;
  }
  RefreshGrid();
}

void TfrmDownloader::CheckAll(bool Value) {
  if (!FBlastDownloader) return;
  // Every item is set, including ones already downloaded.
  for (int i = 0; i < FBlastDownloader->Count(); ++i) FBlastDownloader->Items(i)->GetIt = Value;
  // A null item is passed instead of one database; RepaintDatabase treats null as the whole grid.
  FBlastDownloader->StateChanged(nullptr);
}

void TfrmDownloader::ClearDownloadInfo(int Row) {
  // Row is a grid row, so row 3 clears item 2; the header row and rows past the list are ignored.
  if (FBusy || !FBlastDownloader || Row < 1 || Row > FBlastDownloader->Count()) return;
  // Only a listing read just now may rebuild the row: after a failed check the progress stays.
  if (!UpdatesClick() || FBlastDownloader->Listing().empty()) {
    FRamLog.AddError("The download information was not cleared: the file list of the server could not be read.");
    return;
  }
  FBlastDownloader->Items(Row - 1)->BuildPieces();
  FBlastDownloader->StateChanged(FBlastDownloader->Items(Row - 1));
}

void TfrmDownloader::BrowseTempFolder() {
  // The field's text is the dialog's start folder, and the field changes only when a folder is
  // chosen.
  QString folder = edtTempPath->text();
  if (SelectAFolder(QStringLiteral("Choose the temporary folder"), folder, QFileDialog::ShowDirsOnly, this))
    edtTempPath->setText(folder);
}

void TfrmDownloader::AutoRunClick() {
  // Registers or removes the executable for start-up to match the box just clicked.
  vantor::SetAutoRun(vantor::platform::ExecutablePath(), chkAutoRun->isChecked());
}

// The crash test does not go through RunGuarded; its exception is shown to the user as a bug
// report.
void TfrmDownloader::CrashTestClick() {
  try {
    vantor::CrashTest();
  } catch (const std::exception& e) {
    ShowBugReport("Crash test", e.what());
  }
}

// ---------------------------------------------------------------- grid

void TfrmDownloader::RefreshGrid() {
  if (Grid) Grid->InvalidateGrid();
}

void TfrmDownloader::RepaintDatabase(const TBlastFile* DB) {
  // A null item, or no list, repaints the whole grid; an item not in the list repaints nothing.
  if (!DB || !FBlastDownloader) return RefreshGrid();
  for (int i = 0; i < FBlastDownloader->Count(); ++i)
    if (FBlastDownloader->Items(i) == DB) return Grid->InvalidateRow(i + 1);
}

std::string TfrmDownloader::CellText(int ACol, int ARow) const {
  // The header row and rows past the list give empty text.
  if (!FBlastDownloader || ARow < 1 || ARow > FBlastDownloader->Count()) return {};
  const TBlastFile* db = FBlastDownloader->Items(ARow - 1);
  switch (ACol) {
    case 0: return db->GetIt ? "Yes" : "No";
    case 1: return db->Name;
    case 2: return db->DownloadStatus();
    // A date of 0 means the database was not seen on the server.
    case 3: return db->DateOnline == 0 ? "Not found!" : ShortDate(db->DateOnline);
    case 4:
      if (FBlastDownloader->CurDBFile == db) return "In progress";
      // The last-download date comes from the first volume only; 0 there, or no volumes at all,
      // shows "Never".
      if (db->Count() == 0 || db->Pieces(0)->DateOffline == 0) return "Never";
      return ShortDate(db->Pieces(0)->DateOffline);
    case 5:
      if (db->Count() == 0) return "File not found on server!";
      // Example: 5 of 12 volumes downloaded gives "5/12".
      return std::to_string(db->DownloadedPieces()) + "/" + std::to_string(db->Count());
    case 6: return db->TotalSize() == 0 ? std::string() : BytesToTextShort(db->TotalSize(), 1);
    default: return {};
  }
}

uint32_t TfrmDownloader::CellColor(int ACol, int ARow) const {
  if (!FBlastDownloader || ARow < 1 || ARow > FBlastDownloader->Count()) return kNoColor;
  const TBlastFile* db = FBlastDownloader->Items(ARow - 1);
  uint32_t color = kNoColor;
  // Later checks overwrite earlier ones: Complete beats Partial, and an old database colours every
  // cell of its row.
  if (ACol == 2 && db->Partial()) color = clPartial;
  if (ACol == 2 && db->Complete()) color = clComplete;
  if (ACol == 4 && FBlastDownloader->CurDBFile == db) color = clInProgress;
  if (db->IsOld()) color = clOld;
  return color;
}

void TfrmDownloader::GridDrawCell(TBaseStrGrid* Sender, int ACol, int ARow, QPainter& Painter, const QRect& Rect,
                                  bool Selected) {
  // The header row is drawn by the grid itself, not here.
  if (ARow < 1) return;
  const uint32_t color = CellColor(ACol, ARow);
  // Selected cells get no fill, so the selection highlight stays visible.
  if (!Selected && color != kNoColor) Painter.fillRect(Rect, Sender->ToQColor(color));
  // The text keeps the colour the platform gives the cell (highlight text on the selected row).
  Painter.setPen(Sender->palette().color(Selected ? QPalette::HighlightedText : QPalette::Text));
  Painter.drawText(Rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   Q(CellText(ACol, ARow)));
}

void TfrmDownloader::GridDblClick() {
  if (!FBlastDownloader) return;
  const int row = Grid->Row();
  // Only a double-click in the "Get it" column toggles the mark; other columns do nothing.
  if (row < 1 || row > FBlastDownloader->Count() || Grid->Col() != 0) return;
  TBlastFile* db = FBlastDownloader->Items(row - 1);
  db->GetIt = !db->GetIt;
  FBlastDownloader->StateChanged(db);
}

void TfrmDownloader::GridPopup(const QPoint& Pos) {
  if (!FBlastDownloader) return;
  int c = 0, r = 0;
  // The position arrives in grid coordinates, while MouseToCell expects viewport coordinates.
  if (!Grid->MouseToCell(Grid->viewport()->mapFrom(Grid, Pos), c, r)) return;
  if (r < 1 || r > FBlastDownloader->Count()) return;
  FPopupRow = r;
  Grid->SetRow(r);
  // The action is off while work runs; ClearDownloadInfo checks FBusy again as well.
  actClearInfo->setEnabled(!FBusy);
  popGrid->popup(Grid->mapToGlobal(Pos));
}

bool TfrmDownloader::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == tabMain && Event->type() == QEvent::Resize) CentrePanel();
  if (Grid && Watched == Grid->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
    // The press before it has made the clicked cell the current one.
    GridDblClick();
    // The double-click is consumed, so the grid's own double-click handling does not run.
    return true;
  }
  return QMainWindow::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- progress

void TfrmDownloader::WorkBegin() {
  // Resets the speed baseline for each new transfer, so the first report of a volume is never
  // compared with the volume before it.
  ProgressBar->setValue(0);
  lblProgress->clear();
  FLastBytes = 0;
  FHaveBaseline = false;
  FLastTick.restart();
}

void TfrmDownloader::Work(int64_t Bytes) {
  if (!FBlastDownloader || !FBlastDownloader->CurDBFile || !FBlastDownloader->CurDBFile->CurPiece) return;
  const TPiece* piece = FBlastDownloader->CurDBFile->CurPiece;
  const int64_t size = piece->Size;
  // Example: 50,000,000 of 200,000,000 bytes gives 25; a size below 1 gives 0.
  const int percent = size < 1 ? 0 : static_cast<int>(static_cast<double>(Bytes) / static_cast<double>(size) * 100.0);
  lblProgress->setText(QStringLiteral("Current volume progress: %1%").arg(percent));
  ProgressBar->setValue(std::clamp(percent, 0, 100));
  // A resumed volume starts at the size already on disk: speed counts from the first report.
  if (!FHaveBaseline) {
    FHaveBaseline = true;
    FLastBytes = Bytes;
    FLastTick.restart();
    return;
  }
  const qint64 ms = FLastTick.elapsed();
  // Speed is measured over more than 600 ms, so short bursts do not make the title jump.
  if (ms <= 600) return;
  // Example: 6,000,000 bytes in 1200 ms give 5,000,000 bytes per second; 100,000,000 bytes still
  // to go then give an ETA of 20 seconds.
  const int64_t speed = (Bytes - FLastBytes) * 1000 / ms;
  // Zero speed gives the largest ETA, and the result is capped at UINT32_MAX for the 32-bit
  // SecondsToText argument.
  const int64_t eta = speed < 1 ? int64_t(UINT32_MAX) : std::min<int64_t>((size - Bytes) / speed, UINT32_MAX);
  setWindowTitle(Q("[Seqmirror]     Downloading " + piece->Name + " (at " + FormatBytes(0, speed) + "/sec) " +
                   std::to_string(percent) + "% - ETA: " + seqmirror::SecondsToText(static_cast<uint32_t>(std::max<int64_t>(0, eta)))));
  FLastBytes = Bytes;
  FLastTick.restart();
}

void TfrmDownloader::WorkEnd() {
  // The bar is set to full here even if the last Work report stopped below 100.
  ProgressBar->setValue(100);
  lblProgress->setText(QStringLiteral("Done"));
  RefreshGrid();
}

}  // namespace seqmirror
