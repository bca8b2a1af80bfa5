#pragma once
// The Project Manager: sample explorer, Job List, every job option, the log; starts tasks.
// The window lives for the whole run; closing it only minimises it. Its option pages are in
// ManagerPages.cpp, the job runner in JobRunner.cpp and the batch kinds in BatchAssembly.cpp.
#include <QEvent>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AsmJobAbstract.h"
#include "VantorDNA.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QElapsedTimer;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QSplitter;
class QScrollArea;
class QTabWidget;
class QToolButton;
class TAsmJob;
class TBrikObjEx;
class TChromaDisplay;
class TEnhStrGrid;
class TMultiFasta;
class TRichLog;
class TVantorIniFile;
class TVantorVectorList;

namespace vantor {
class TFoldPanel;
class TMostRecentFiles;
class TVantorDirListBox;
class TVantorFileList;
class TVantorListBox;
}  // namespace vantor

namespace seqforge {
// The user typed into the project-name / project-path box; set by the first key press, never
// reset during the run.
extern bool PrjNameTyped;
extern bool PrjPathTyped;
// The Sample Explorer's filter list ("caption|mask|caption|mask...").
extern const char* const kManagerFilters;
}  // namespace seqforge

class TFrmManager : public QWidget {
  Q_OBJECT
public:
  explicit TFrmManager(QWidget* Parent = nullptr);
  // Raises the abort flag, saves the settings and frees the preview sample.
  ~TFrmManager() override;

  // ---- own fields
  std::unique_ptr<TBrikObjEx> PreviewBrk;
  int Msg_TasksShortcut = 0;
  int Msg_CheckParameters = 0;
  int Msg_SeqViewerCount = 0;
  bool SingleViewerSnpMode = false;
  bool JobRunning = false;

  // ---- pages
  QTabWidget* PageControl = nullptr;
  QWidget* tabBuilder = nullptr;
  QWidget* tabConverter = nullptr;
  QWidget* tabProjOpt = nullptr;
  QWidget* tabPaternBatch = nullptr;
  QWidget* tabTrim = nullptr;
  QWidget* tabVectors = nullptr;
  QWidget* tabMutations = nullptr;
  QWidget* tabLog = nullptr;
  QWidget* tabLogMut = nullptr;
  QScrollArea* scrBody = nullptr;  // everything below, scrolled on a small screen
  QWidget* pnlTop = nullptr;
  QLabel* imgTopLogo = nullptr;  // empty until the settings window loads a logo
  QLabel* imgTabSyncIcon = nullptr;
  QLabel* lblHelp = nullptr;

  // ---- Sample Explorer
  QWidget* pnlExplorer = nullptr;
  QSplitter* SplitterJob = nullptr;
  QLabel* lblSampleExplorer = nullptr;
  QComboBox* DriveComboBox = nullptr;
  vantor::TVantorDirListBox* Directory = nullptr;
  QComboBox* FilterComboBox = nullptr;
  vantor::TVantorFileList* FileList = nullptr;
  QPlainTextEdit* mmoExplainBatch = nullptr;
  QLabel* lblDblClick = nullptr;
  QLabel* lblHowToView = nullptr;
  QPushButton* btnDesktop = nullptr;
  QPushButton* btnMyDocs = nullptr;
  QPushButton* btnBrowse = nullptr;

  // ---- Job List, project name and reference, start
  QWidget* pnllJobList = nullptr;
  QGroupBox* grpJobList = nullptr;
  vantor::TVantorListBox* JobList = nullptr;
  vantor::TFoldPanel* pnlProjName = nullptr;
  QLineEdit* edtPrjName = nullptr;
  QLabel* lblProjExtension = nullptr;
  QLineEdit* edtProjPath = nullptr;
  QPushButton* btnUseCurrent = nullptr;
  QPushButton* btnBrowsePath = nullptr;
  vantor::TFoldPanel* pnlReference = nullptr;
  QCheckBox* chkRefer = nullptr;
  QLineEdit* edtReference = nullptr;
  QPushButton* btnReference = nullptr;
  QWidget* pnlJobStart = nullptr;
  QToolButton* btnTaskStart = nullptr;

  // ---- preview
  vantor::TFoldPanel* pnlPreview = nullptr;
  QWidget* pnlFileInfo = nullptr;
  QPlainTextEdit* mmoFileInfo = nullptr;
  TChromaDisplay* Chroma = nullptr;
  QLabel* imgMiniChroma = nullptr;
  QSplitter* SplitterPreview = nullptr;

  // ---- logs and lists
  TRichLog* Log = nullptr;
  TEnhStrGrid* LogMutations = nullptr;
  TVantorVectorList* lstVectors = nullptr;
  vantor::TMostRecentFiles* mruFolders = nullptr;

  // ---- project options
  QCheckBox* chkAutoGenPath = nullptr;
  QCheckBox* chkAppendPrefix = nullptr;
  QSpinBox* spnMaxProjName = nullptr;
  QCheckBox* chkSeqDir = nullptr;
  QSpinBox* spnSeqDir = nullptr;
  QLabel* lblSeqDir = nullptr;
  QLabel* lblDirectionTest = nullptr;
  QRadioButton* rdFas = nullptr;
  QRadioButton* rdSEQ = nullptr;
  QRadioButton* rdTXT = nullptr;
  QCheckBox* chkAutoSavePrj = nullptr;
  QCheckBox* chkAutoSaveCntg = nullptr;
  QRadioButton* radCopyFiles = nullptr;
  QRadioButton* radMoveFiles = nullptr;
  QRadioButton* radDontMove = nullptr;
  QGroupBox* grpAsmEngine = nullptr;
  QSpinBox* spnWordSize = nullptr;
  QSpinBox* spnMinOverlap = nullptr;
  QSpinBox* spnIdentPerc = nullptr;
  QCheckBox* chkAutoOpen = nullptr;

  // ---- name pattern
  QRadioButton* radPatternFixed = nullptr;
  QRadioButton* radPatternSepar = nullptr;
  QGroupBox* grpPatternFixed = nullptr;
  QGroupBox* grpPatternSepar = nullptr;
  QLineEdit* edtTestBox1 = nullptr;
  QSpinBox* spnFixedLength = nullptr;
  QLabel* lblFixedPart = nullptr;
  QLabel* lblVarPart = nullptr;
  QLabel* lblExtension1 = nullptr;
  QLineEdit* edtTestBox2 = nullptr;
  QLineEdit* edtSeparator = nullptr;
  QRadioButton* radFixedPart1 = nullptr;
  QRadioButton* radFixedPart2 = nullptr;
  QLabel* lblSeparatorWarn = nullptr;
  QLabel* lblPart1 = nullptr;
  QLabel* lblPart2 = nullptr;
  QLabel* lblSeparator = nullptr;
  QLabel* lblExtension2 = nullptr;
  QPushButton* btnImportTestName = nullptr;
  QLabel* lblPatternHelp = nullptr;

  // ---- sequence processing
  QSpinBox* spnGoodBasesNr = nullptr;
  QSpinBox* spnTrimmQvTreshold = nullptr;
  QSpinBox* spnWindLength = nullptr;
  QSpinBox* spnAmbigQvTresh = nullptr;
  QCheckBox* chkHomopolFix = nullptr;
  QCheckBox* chkRecallNs = nullptr;
  QCheckBox* chkRecomputeQV = nullptr;
  QCheckBox* chkTrustFasta = nullptr;
  QCheckBox* chkAltBsCaller = nullptr;
  QPushButton* btnOptimizeHigh = nullptr;
  QPushButton* btnOptimizeAvrg = nullptr;
  QPushButton* btnOptimizeLow = nullptr;
  QPushButton* btnOptimizeVeryLow = nullptr;
  QPushButton* btnGoToVect = nullptr;
  QPushButton* btnGoToSeqOptions = nullptr;
  QMenu* mnuOptimize = nullptr;
  QAction* mnuOptimizeHigh = nullptr;
  QAction* mnuOptimizeAvrg = nullptr;
  QAction* mnuOptimizeLow = nullptr;

  // ---- mutations
  QSpinBox* spnSnpRatio = nullptr;
  QSpinBox* spnSnpDistance = nullptr;
  QSpinBox* spnMutantOverlap = nullptr;

  // ---- vectors
  QLabel* lblVectorsTitle = nullptr;
  QLineEdit* edtVectorName = nullptr;
  QLineEdit* edtVectorSeq = nullptr;
  QPushButton* btnVectorAdd = nullptr;
  QPushButton* btnVectorDelete = nullptr;
  QPushButton* btnVectorCancel = nullptr;
  QPushButton* btnVectorApply = nullptr;
  QRadioButton* radVectorKeep = nullptr;
  QRadioButton* radVectorCut = nullptr;
  QCheckBox* chkShowVectors = nullptr;
  QLabel* imgVectorHelp = nullptr;

  // ---- help buttons: pages of the on-line manual
  QPushButton* btnHelpManager = nullptr;
  QPushButton* btnHelpMetadata = nullptr;
  QPushButton* btnHelpPattern = nullptr;
  QPushButton* btnHelpVectors = nullptr;
  QPushButton* btnHelpConverter = nullptr;
  QPushButton* btnHelpHomopolymer = nullptr;

  // ---- log page
  QCheckBox* chkCloseLog = nullptr;
  QCheckBox* chkLogAutoSw = nullptr;
  QCheckBox* chkAutoSaveLog = nullptr;
  QLabel* lblAutoSaveLog = nullptr;
  QSlider* trkLogVerbosity = nullptr;
  QLabel* lblVerbosity = nullptr;
  QPushButton* btnSaveLog = nullptr;
  QPushButton* btnCopyLog = nullptr;
  QPushButton* btnClearLog = nullptr;
  QPushButton* btnSaveMutLog = nullptr;

  // ---- batch conversion options
  QRadioButton* radNothing1 = nullptr;
  QRadioButton* radOrigName = nullptr;
  QRadioButton* radUserDefined = nullptr;
  QLineEdit* edtUserName = nullptr;
  QRadioButton* radNothing2 = nullptr;
  QRadioButton* radComment = nullptr;
  QRadioButton* radIncrement = nullptr;
  QGroupBox* grpNameStart = nullptr;
  QGroupBox* grpNameEnd = nullptr;
  QCheckBox* chkSubFolder = nullptr;
  QRadioButton* radSnglFasta = nullptr;
  QRadioButton* radMultiFasta = nullptr;
  QCheckBox* chkRemVectors = nullptr;
  QCheckBox* chkTrimEnds = nullptr;
  QRadioButton* radOrigComment = nullptr;
  QRadioButton* radFNameComment = nullptr;
  QRadioButton* radNoComments = nullptr;
  QCheckBox* chkExtraSepar = nullptr;
  QCheckBox* chkUseFileName = nullptr;
  QCheckBox* chkUseFileName2 = nullptr;
  QSpinBox* spnSplit = nullptr;
  QLabel* lblOverwriteWarn = nullptr;
  QLabel* lblPresets = nullptr;
  QComboBox* cmbPresets = nullptr;

  // ---- actions
  QAction* actAddFiles = nullptr;
  QAction* actAddAll = nullptr;
  QAction* actDelSelected = nullptr;
  QAction* actDelAll = nullptr;
  QAction* actRefresh = nullptr;
  QAction* actHelp = nullptr;
  QAction* actViewOutput = nullptr;
  QAction* actQOptimize = nullptr;
  QAction* actStartContig = nullptr;
  QAction* actStartMutDetA1 = nullptr;
  QAction* actStartMutDetA2 = nullptr;
  QAction* actStartMutDetB3 = nullptr;
  QAction* actStartMutDetB4 = nullptr;
  QAction* actStartMutDetB5 = nullptr;
  QAction* actBatchFolders = nullptr;
  QAction* actBatchPattern = nullptr;
  QAction* actBatchConvert = nullptr;
  QAction* actBatchClean = nullptr;

  // ---- window and options
  void ShowProjManager();
  // Reads the options of the settings file into the controls (defaults for missing keys).
  void LoadSettings();
  // Writes every option; a settings file that cannot be written is only reported to the debugger.
  void SaveSettings();
  // The last save of the run, made at shutdown while the MDI frame still exists; the
  // destructor then writes nothing more.
  void SaveSettingsAtExit();
  // The frame's bounds in its normal state, also while it is minimised or maximised.
  QRect NormalBounds() const;
  std::string ProjectPath() const;
  std::string ProjectOnlyName() const;
  std::string ProjectFullName() const;
  std::string ContigExtension() const;
  std::string ContigPrefix() const;
  std::string LogFullName() const;
  bool CheckProjNameLength();
  bool CheckProjWriteAccess(bool BatchMode);
  void ForceProjectPath();
  std::string PatternGetFixedPart(const std::string& FileName) const;
  std::string PatternGetVarPart() const;
  void CheckJobList();
  bool CheckAutoSave();
  REngTrim GetTrimParam() const;
  REngAsm GetAssemblyParam() const;
  REngSNP GetSnpParam() const;
  void AssignMainBtnAction(QAction* Action);
  void LogAutoSaveAs(const std::string& FullPath);
  void MRUListChanged();
  void AddRecentItem(const QString& Path);
  // A folder is shown in the folder list (and the window), anything else opens in viewer mode.
  void mruFoldersMenuClick(const QString& FileName);
  void SwitchToLog(bool Flag);
  void AutoSwitchToLog();
  void MiniChroma_SeqMode();
  void PreviewChromatogram(QObject* Sender);
  void MiniPreviewExpand();
  // Moves the Sample Explorer to Folder (the drive box follows).
  void SetCurrentFolder(const QString& Folder);
  QString CurrentFolder() const;
  // The files of the Job List, in order.
  QStringList JobFiles() const;

  // ---- drops on the Project Manager's targets (the main window routes its drops here)
  void DropOnJobList(const QStringList& Paths);
  void DropOnReference(const QStringList& Paths);
  void DropOnDirectory(const QStringList& Paths);

  // ---- option pages
  void ApplyQualityPreset(int Preset);  // 0 high, 1 normal, 2 low, 3 very low
  void PatternTestFixed();
  void PatternTestSepar();
  void PatternTypeChanged();
  void ImportTestName();
  void DirectionTest();
  void ConverterPreset(int Index);
  void VectorAdd();
  void VectorApply();
  void SaveLogAs();
  void SaveMutationLogAs();
  void VerbosityChanged();
  void PageChanged();

  // ---- job runner
  bool RunAssemblyJob(TBatchType BatchType, TAlignmentMode AlignmentMode);
  void AsmJobSetup(TAsmJob& AsmJob, const std::string& ProjFileName, TViewerType ViewerType, TBatchType BatchType,
                   TAlignmentMode AlignmentMode);
  void BeginJob();
  void EndJob();
  void EnableJobControls(bool Enable);
  void AssemblyProgress(const std::string& Text);
  void AssemblyDone(TAsmJobAbst* Sender, bool Success);
  void AsmJobAbort(TAsmJobAbst* Sender);
  bool CheckProjFileWriteAccess(bool BatchMode);
  bool CheckEnoughSamples();
  bool CheckFileTypes();

  // ---- batch assembly
  void ProcessSet(const TTSL& Files, const std::string& SetProjName, TBatchType BatchType);
  void SaveBatchMultiFasta(const std::string& FileName);

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  struct ROption;
  struct RBatchRun;
  void BuildWindow();
  QWidget* BuildBuilderPage();
  QWidget* BuildConverterPage();
  QWidget* BuildProjOptPage();
  QWidget* BuildPatternPage();
  QWidget* BuildTrimPage();
  QWidget* BuildVectorsPage();
  QWidget* BuildMutationsPage();
  QWidget* BuildLogPage();
  QWidget* BuildLogMutPage();
  void BuildActions();
  void BuildOptionTable();
  void WireControls();
  void WireOptionPages();
  void ApplyDefaults();

  void AddFiles();
  void AddAll();
  void DelSelected();
  void DelAll();
  void RefreshExplorer();
  void ViewOutput();
  void JobListChange();
  void JobListMouseUp();
  void FileListClick();
  void FileListChange();
  void DriveChange();
  void DirectoryChange();
  void FilterChange();
  void UseCurrentFolder();
  void BrowseProjectPath();
  void BrowseReference();
  void ReferenceColour();
  void PrjNameChange();
  void Preview(QObject* Sender);
  bool NameKeyRefused(QObject* Box, const QString& Text);
  // Keeps FNormalBounds up to date from the MDI frame's events.
  void TrackFrameBounds(QEvent::Type Type, QEvent* Event);
  void StartFileDrag();
  void FillDriveBox();
  bool ProjNameFits() const;
  void MarkBad(QWidget* Box, const std::string& Message);
  void ConverterRules(QObject* Sender);
  void ConverterOutputChanged();
  void OverwriteWarning();
  void StartSingle(TAlignmentMode Mode, const QString& Status);
  void StartBatch(TBatchType BatchType);
  void StartBatchProcessing(bool Clean);
  // Runs Work; an exception is reported in the log and a box instead of leaving the handler.
  void Guarded(const char* Where, const std::function<void()>& Work);
  // One of the batch kinds; False when it ended before its summary. LastAssembled tells whether
  // the last set assembled.
  bool RunBatch(TBatchType BatchType, const QElapsedTimer& Started, bool& LastAssembled);
  bool RunBatchFolders(RBatchRun& Run);
  bool RunBatchPattern(RBatchRun& Run);
  void BatchStartBanner();
  void BatchEndBanner(const QElapsedTimer& Started);
  void BatchSummaryHeader(const char* Ruler);
  void QueueFailureHints();
  QString FilterMask() const;
  void StartJobCursor(bool Busy);

  std::vector<ROption> FOptions;
  QStringList FFilterMasks;
  bool FBulkJobList = false;
  bool FSettingsLoaded = false;
  bool FSavedAtExit = false;
  QRect FNormalBounds;  // the frame's last normal bounds, kept while it is minimised
  QPoint FDragStart;
  RBatchRun* FBatch = nullptr;  // the batch run in progress, else none
};
