#pragma once
// Traceview's main window: a folder browser on the left and, on the right, one chromatogram
// viewer per ABIF or SCF file of the current folder, stacked above a shared scroll bar.
//
// A folder is loaded a slice at a time from the window thread's event queue, so the window
// keeps answering while a large folder loads; a new folder load or closing the window drops
// what is still queued.
#include <QMainWindow>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ChromaGeometry.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;
class TChromaDisplay;
class TChromaSupport;

namespace vantor {
class TGradient;
class TInternetLabel;
class TVantorDirListBox;
class TVantorFileList;
}  // namespace vantor

namespace traceview {

class TSampleCommands;
class TSettingsPage;

// The program's name: its settings file, desktop shortcut and caption.
inline constexpr const char* kAppName = "Traceview";
// The maker's pages.
inline constexpr const char* kHomePage = "https://vantordesign.example/";
inline constexpr const char* kCorvoPage = "https://vantordesign.example/dnacorvo/";
inline constexpr const char* kSupportPage = "https://vantordesign.example/contact/";

// What new viewers look like (colours $00BBGGRR).
struct RViewerLook {
  RChromaColors Traces{.N = 0x6C6C6C};
  uint32_t PasiveBkg = 0xFEF8F3;
  uint32_t ActiveBkg = 0xE4CBE3;
  uint32_t BadEnds = 0x9D9D9D;
  bool ShowQvBars = true;
  bool ShowAsDots = false;
};

class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* Parent = nullptr);
  ~TMainForm() override;

  // After creation, before the event loop: first-run work, the viewers' shared pictures, then
  // the folder of the command line's first argument (FirstArg), else the last one, else
  // FallbackFolder(). A last folder inside the program's system folder is passed over.
  void LateInitialize(const QString& FirstArg);
  // The program's "Samples" folder when there is one, else the user's copy of the demo samples
  // shipped in the system folder (made when missing), else the home folder: never a folder of
  // the program's own files, since conversions write beside the samples.
  QString FallbackFolder();

  // Replaces the viewers by those of FromFolder's chromatogram files, in file-list order.
  void LoadAllFiles(const QString& FromFolder);
  // One file into a new viewer at the bottom of the stack; false when it gives no chromatogram.
  bool LoadChroma(const QString& FileName);
  // Moves the folder list to an existing folder (loading it); false, nothing changed, otherwise.
  bool NavigateTo(const QString& Folder);
  // Makes Chroma the active viewer; nullptr deactivates all and disables the sample commands.
  void ActivateChroma(TChromaDisplay* Chroma);
  // Re-reads the file list and the folder list, and adds viewers for the new chromatogram files.
  void RefreshAll();
  // Viewers, at the bottom of the stack, for the file list's chromatogram files that have none
  // and are not queued: files written since the folder was loaded. The viewers there stay as
  // they are, with their trimming and the active one.
  void LoadNewFiles();
  void Out2Status(const QString& s);
  // "Traceview vX.Y.Z", then " - " + sText when given.
  void SetCaption(const QString& sText = QString());

  // The settings file: read at creation, written once at exit.
  void LoadINIFile();
  void SaveINIFile();
  // The exit work; runs once.
  void SaveBeforeExit();

  // Scroll range of the shared scroll bar for viewers that scroll together.
  void chkScrollAllClick();

  // The folder panel's commands.
  void GoUp();
  void GoToTypedPath();
  void CreateNewFolder();
  void DeleteFocused();
  void ShowFocusedProperties();

  bool Loading() const { return FLoading; }
  // Drops the files still queued by LoadAllFiles; the viewers loaded so far stay.
  void CancelLoading();
  QString CurrentFolder() const { return FCurrentFolder; }
  bool Saved() const { return FSaved; }
  bool FirstRun() const { return FFirstRun; }
  // The program started by "Open this sample in DNA Corvo".
  QString CorvoPath() const;
  // The program's folder + "Samples/", opened when no other folder is known and it exists.
  QString SamplesFolder() const { return FSamplesFolder; }
  void SetSamplesFolder(const QString& Value) { FSamplesFolder = Value; }
  // The program's system folder, whose "Samples/" are the demo samples shipped with it.
  QString SystemFolder() const { return FSystemFolder; }
  void SetSystemFolder(const QString& Value) { FSystemFolder = Value; }

  RViewerLook Look;

  // --- the window's parts ---
  vantor::TGradient* Ads = nullptr;
  vantor::TInternetLabel* lblAds1 = nullptr;
  QToolButton* btnX = nullptr;
  QStatusBar* StatBar = nullptr;
  QTabWidget* PageCtrl = nullptr;
  QWidget* tabMain = nullptr;
  QWidget* tabSettings = nullptr;
  QSplitter* splitExplorer = nullptr;
  QWidget* pnlExplorer = nullptr;
  QLabel* lblAddress = nullptr;
  QLineEdit* PathEdit = nullptr;
  QPushButton* btnGo = nullptr;
  QPushButton* btnMyDocs = nullptr;
  QPushButton* btnDesktop = nullptr;
  QComboBox* cmbDrive = nullptr;
  QToolButton* btnUpOneFolder = nullptr;
  QToolButton* btnRefresh = nullptr;
  QToolButton* btnCreateFolder = nullptr;
  QToolButton* btnDelete = nullptr;
  QToolButton* btnProperties = nullptr;
  QComboBox* cmbFileType = nullptr;
  QSplitter* splitFolders = nullptr;
  vantor::TVantorDirListBox* Directory = nullptr;
  vantor::TVantorFileList* FilesList = nullptr;
  // The settings panel under the browser.
  QWidget* pnlSettings = nullptr;
  QGroupBox* grpTrimEng = nullptr;
  QSpinBox* spnGoodBasesNr = nullptr;
  QSpinBox* snpGoodQVTresh = nullptr;
  QSpinBox* spnWindLength = nullptr;
  QPushButton* btnDefault = nullptr;
  QCheckBox* chkApplyToAll = nullptr;
  QPushButton* btnAboutQv = nullptr;
  QGroupBox* grpChroma = nullptr;
  QSpinBox* spnCromaHght = nullptr;
  QToolButton* btnHideHTrkbar = nullptr;
  QSlider* trkBasesAt = nullptr;
  QCheckBox* chkScrollAll = nullptr;
  QGroupBox* grpSave = nullptr;
  QPushButton* btnConvert = nullptr;
  QPushButton* btnConvertAll = nullptr;
  QRadioButton* radFasta = nullptr;
  QRadioButton* radSCF = nullptr;
  QCheckBox* chkTaieCapete = nullptr;
  // The viewers.
  QWidget* pnlCromaSuport = nullptr;
  TChromaSupport* CromSuport = nullptr;
  QScrollBar* scrlBasPos = nullptr;
  QMenu* popChroma = nullptr;
  // The "Settings" page and the sample commands of the settings panel and the Sample menu.
  TSettingsPage* SettingsPage = nullptr;
  TSampleCommands* SampleCommands = nullptr;

  // --- menu commands ---
  QAction* actPropFile = nullptr;
  QAction* actExit = nullptr;
  QAction* actConvert = nullptr;
  QAction* actConvertAll = nullptr;
  QAction* actCopyBas = nullptr;
  QAction* actCopyProp = nullptr;
  QAction* actStartCorvo = nullptr;
  QAction* actPropSample = nullptr;
  QAction* actViewSettings = nullptr;
  QAction* actViewExplorer = nullptr;
  QAction* actViewWinExpl = nullptr;
  QAction* mnuShowHidden = nullptr;
  QAction* mnuShowSystem = nullptr;
  QAction* mnuShowReadonly = nullptr;
  QAction* actRefresh = nullptr;
  QAction* actAbout = nullptr;
  QAction* actHomePage = nullptr;
  QAction* actSupport = nullptr;

signals:
  // A plain sequence file of the file list was double-clicked.
  void SequenceFileOpened(const QString& FileName);

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildBanner();
  void BuildMenus();
  QWidget* BuildExplorer();
  QWidget* BuildSettingsPanel();
  QWidget* BuildViewers();
  void FillDrives();
  void FillFileTypes();

  void DirectoryChange();
  void DriveChange(int Index);
  void FileTypeChange(int Index);
  void FilesListClick();
  void FilesListDblClick();
  void OnChromaMouseDown(TChromaDisplay* Sender);
  void ChromaActivate(TChromaDisplay* Sender);
  void ScrollBasPos(int Position);
  void ApplyFileTypes();
  void LoadSome();
  void FinishLoading();
  TChromaDisplay* ViewerOfFile(const QString& FullName, Qt::CaseSensitivity Cs = Qt::CaseInsensitive) const;

  QString FCurrentFolder;
  QString FSamplesFolder;
  QString FSystemFolder;
  std::vector<std::string> FMounts;
  bool FSaved = false;
  bool FFirstRun = false;
  bool FStartMaximized = false;
  int FFolderListWidth = 200;
  int FExplorerWidth = 508;
  // The queued folder load.
  QStringList FPending;
  QTimer* FLoadTimer = nullptr;
  bool FLoading = false;
  // A folder load ends by selecting the first file; adding new files leaves the selection.
  bool FFolderLoad = false;
  uint64_t FLoadGeneration = 0;
  // The viewers' shared pictures, owned here; freed after the last viewer.
  std::unique_ptr<QImage> FCursorBmp;
  std::unique_ptr<QImage> FQvBmp;
};

}  // namespace traceview
