#pragma once
// Seqmirror's one window: the grid of the known BLAST databases with their download state, the
// log, the commands that list, update and download them, and the settings page.
//
// Network and unpacking work runs on the window thread and keeps the window alive by
// processing events between steps. While it runs, the commands that would touch the model or
// the connection do nothing, and a close request stops the work first and closes afterwards.
#include <QElapsedTimer>
#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "FtpClient.h"
#include "VantorLog.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QProgressBar;
class QPushButton;
class QSlider;
class QTabWidget;
class TBaseStrGrid;
class TEnhStrGrid;
class TRichLog;

namespace seqmirror {

class TBlastFile;
class TBlastFiles;

inline constexpr const char* kAppName = "Seqmirror";
inline constexpr const char* kFormSection = "SeqmirrorForm";
// The maker's download page ("Check for updates" on the About page).
inline constexpr const char* kDownloadPage = "https://vantordesign.example/seqmirror/";

// The log level names of this program (level 4 is "Paths").
std::string LevelName(int Level);
// The default database folder, the one the launcher gives its BLAST main folder: the newest
// BLAST+ installation + "DB/", else (none found, or one in a package-managed or read-only
// folder) ~/Blast/DB/.
std::string DefaultBlastDBFolder();
// The default temp folder: the system's temp folder + "Blast DB/".
std::string DefaultTempFolder();

class TfrmDownloader : public QMainWindow {
  Q_OBJECT
public:
  explicit TfrmDownloader(QWidget* Parent = nullptr);
  ~TfrmDownloader() override;

  // The start-up work; posted by the constructor, runs once the event loop runs.
  void LateInitialize();
  bool Initialized() const { return FInitialized; }
  // The exit work (disconnect, settings, resume-data file, model freed); runs once.
  void Shutdown();

  // The commands, as the buttons run them.
  void GetFilesClick();
  bool UpdatesClick();  // true when the update check read the server's listing
  void DownStartClick();
  void DownStopClick();
  void CheckAll(bool Value);
  void ClearDownloadInfo(int Row);
  void StartDownload();

  TBlastFiles* BlastDownloader() const { return FBlastDownloader.get(); }
  TFtpClient& FTP() { return FFTP; }
  TRamLog& RamLog() { return FRamLog; }
  bool Busy() const { return FBusy; }
  bool DebugMode() const { return FDebug; }
  // What a data cell of the grid shows and its fill colour ($BBGGRR, 0xFFFFFFFF for none).
  std::string CellText(int ACol, int ARow) const;
  uint32_t CellColor(int ACol, int ARow) const;

  // --- the window's parts ---
  QTabWidget* PageCtrl = nullptr;
  QWidget* tabMain = nullptr;
  QWidget* tabSettings = nullptr;
  QWidget* tabAbout = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QPushButton* btnGetFiles = nullptr;
  QPushButton* btnUpdates = nullptr;
  QPushButton* btnDownStart = nullptr;
  QPushButton* btnDownStop = nullptr;
  QWidget* pnlCheck = nullptr;
  QPushButton* btnCheckAll = nullptr;
  QPushButton* btnCheckNone = nullptr;
  QPushButton* btnViewOnline = nullptr;
  QPushButton* btnReadMe = nullptr;
  QWidget* pnlDebug = nullptr;
  QPushButton* btnConnect = nullptr;
  QPushButton* btnDisconnect = nullptr;
  QPushButton* btnUnpackTest = nullptr;
  QPushButton* btnCrashTest = nullptr;
  TEnhStrGrid* Grid = nullptr;
  QMenu* popGrid = nullptr;
  QAction* actClearInfo = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* lblProgress = nullptr;
  TRichLog* Log = nullptr;
  QFrame* pnlInfo = nullptr;
  QPushButton* btnInfoOk = nullptr;
  QLineEdit* edtTempPath = nullptr;
  QPushButton* btnBrowse = nullptr;
  QCheckBox* chkAutoUpdate = nullptr;
  QCheckBox* chkAutoRun = nullptr;
  QSlider* trkVerbosity = nullptr;
  QLabel* lblVerbosity = nullptr;
  QPushButton* btnCheckWebUpdates = nullptr;

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildWindow();
  QWidget* BuildMainPage();
  QWidget* BuildSettingsPage();
  QWidget* BuildAboutPage();
  void WireFtpEvents();
  void LoadSettings();
  void SaveSettings();
  void CentrePanel();
  void SetVerbosity(int Level);
  void GridDrawCell(TBaseStrGrid* Sender, int ACol, int ARow, QPainter& Painter, const QRect& Rect, bool Selected);
  void GridDblClick();
  void GridPopup(const QPoint& Pos);
  void RefreshGrid();
  // The row of DB, or the whole grid when DB is nullptr.
  void RepaintDatabase(const TBlastFile* DB);
  void BrowseTempFolder();
  void AutoRunClick();
  void CrashTestClick();
  void ResetCaption();
  // Runs Work with the busy flag set and every exception turned into a log line; false when
  // the window was busy already.
  bool RunGuarded(const char* What, const std::function<void()>& Work);
  // RunGuarded on a connection of its own: hourglass, connect, Work when connected; then the
  // normal cursor, CleanUp and the connection closed, also after a failure.
  void RunConnected(const char* What, const std::function<void()>& Work, const std::function<void()>& CleanUp = {});
  void AfterWork();
  void WorkBegin();
  void Work(int64_t Bytes);
  void WorkEnd();

  std::unique_ptr<TBlastFiles> FBlastDownloader;
  TRamLog FRamLog;
  TFtpClient FFTP;
  std::string FBlastDBFolder;
  int64_t FLastBytes = 0;
  bool FHaveBaseline = false;
  QElapsedTimer FLastTick;
  QElapsedTimer FPumpTick;
  int FPopupRow = -1;
  bool FDebug = false;
  bool FInitialized = false;
  bool FShutdownDone = false;
  bool FBusy = false;
  bool FCloseRequested = false;
};

}  // namespace seqmirror
