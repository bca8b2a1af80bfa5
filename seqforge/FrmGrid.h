#pragma once
// The contig window ("Assembly viewer"): one assembly job reviewed and edited in the contig
// grid, with the contig map above it and the stack of chromatogram viewers below. In assembly
// mode it shows every line of the job and the contig; in single-viewer mode one sample alone.
//
// The window owns its job through the grid from AssignAsmJob on. Viewers and map arrows point
// into the job's samples, so they go before the grid. A window whose job differs from what was
// last saved or loaded asks before it closes; while the job re-assembles it refuses to close.
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "AsmJobEx.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class TChromaDisplay;
class TChromaSupport;
class TContigGridEdit;
class TContigMap;
class TVantorSplitter;

// A box of the contig window. Library routines (FileExistsMsg, ...) and the grid report through
// vantor::ShowUserMessage; the window's own boxes carry a title and go through this.
struct RGridBox {
  int Kind = 0;  // 0 information, 1 warning, 2 error
  std::string Text;
  std::string Title;
};
using TGridBoxShower = std::function<void(const RGridBox& Box)>;

// The answer to "save before closing?": save, close without saving, stay open.
enum TCloseAnswer : uint8_t { caSave, caDiscard, caCancel };
using TCloseAsker = std::function<TCloseAnswer(const std::string& Question)>;

class TFrmGrid : public QWidget {
  Q_OBJECT
public:
  explicit TFrmGrid(QWidget* Parent = nullptr);
  ~TFrmGrid() override;

  // A new contig window, hidden: an MDI child of the main window when there is one.
  static TFrmGrid* Create();

  // Binds the job (the window owns it from now on) and builds the window.
  void AssignAsmJob(std::unique_ptr<TAsmJob> AsmJob, bool IsSingleViewer);
  TAsmJob* AsmJob() const;
  bool IsSingleViewer() const { return FSingleViewer; }

  // Adds one sample file to the assembled project and re-assembles: the job's load result
  // (1 success, 0 file too large, -1 other failure), or -1 when refused before loading.
  int AddNewSample(const std::string& FullName);
  void RemoveCurrentSample();
  void GenerateWndCaption();
  void DecideMenusVisibility(TBrikObjEx* Brk);
  void UpdateCtgMapViewer();
  TChromaDisplay* AddChromaViewer(TBrikObjEx* Brk);
  void AdjustFormWidth();
  int Bottom() const;
  int SmallPanelBottom() const;
  void ResetAndClear();
  void AfterConsensus(TAsmJobAbst* Sender);

  // ---- saving and exports
  // "Save contig as...": the dialog, then the contig under the chosen name. True when written.
  bool SaveContigDialog();
  // The active sample written as FileName (FASTA, SEQ, TXT or SCF); false when nothing was.
  bool ExportSelectedAs(const std::string& FileName);
  // The project under its name; the window counts as saved when it worked.
  bool SaveProject();
  // The save when the session ends, when nobody can answer a box: the project under its name,
  // else (a read-only folder, a full disk) in a recovery file of the per-user data folder, which
  // is said on stderr and in the log. True when the edits were written somewhere.
  bool SaveAtSessionEnd();
  // The job differs from what was last loaded, built or saved.
  bool Modified() const;
  // Closes the window (its MDI frame when it has one); false when the close was refused.
  bool CloseWindow();
  // What the close asks, asked now without closing: unsaved edits are saved or given up as the
  // user answers. True when the window may go; its close then asks nothing more, until
  // WithdrawCloseAgreement (a close of the program that another window cancelled).
  bool AgreeToClose();
  void WithdrawCloseAgreement() { FCloseAgreed = false; }

  // Where the window's titled boxes and its close question go; tests replace them.
  static void SetBoxShower(TGridBoxShower Shower);
  static void SetCloseAsker(TCloseAsker Asker);

  // Public fields that nothing reads.
  std::string FontNume;
  int FontSize = 0;
  bool FontBold = false;

  // ---- controls
  TContigGridEdit* Grid = nullptr;
  TChromaSupport* ChromaSuport = nullptr;
  TContigMap* CtgMap = nullptr;
  TVantorSplitter* SplitterGrid = nullptr;
  TVantorSplitter* SplitterMap = nullptr;
  QWidget* SmallPanel = nullptr;
  QWidget* pnlMism = nullptr;
  QPushButton* btnPrevError = nullptr;
  QPushButton* btnNextError = nullptr;
  QWidget* pnlProject = nullptr;
  QPushButton* btnSaveProj = nullptr;
  QPushButton* btnFinish = nullptr;
  QWidget* pnlTrust = nullptr;
  QPushButton* btnTrust = nullptr;
  QPushButton* btnUntrust = nullptr;
  QWidget* pnlLast = nullptr;
  QSlider* trkInfoLine = nullptr;
  QComboBox* cmbInfoLine = nullptr;
  QToolButton* btnShowMap = nullptr;
  QCheckBox* chkShowLowQv = nullptr;
  QCheckBox* chkHilightErr = nullptr;
  QCheckBox* chkShowRainbow = nullptr;
  QCheckBox* chkCenterCursor = nullptr;
  QPushButton* btnViewLog = nullptr;
  QPushButton* btnOutput = nullptr;
  QWidget* pnlMutations = nullptr;
  QPushButton* btnPrevMut = nullptr;
  QPushButton* btnNextMut = nullptr;
  QWidget* pnlContig = nullptr;
  QPushButton* btnViewContig = nullptr;
  QPushButton* btnSaveContig = nullptr;
  QPushButton* btnHelp = nullptr;
  QWidget* pnlSearch = nullptr;
  QLabel* lblSearchCaption = nullptr;
  QLineEdit* edtSearchBox = nullptr;
  QPushButton* btnSearch = nullptr;
  QPushButton* btnSearchClose = nullptr;
  QWidget* pnlOffset = nullptr;
  QLabel* lblOffsetCaption = nullptr;
  QSpinBox* spnOffset = nullptr;
  QPushButton* btnSet = nullptr;
  QPushButton* btnOffsetClose = nullptr;
  QMenu* PopupGridBody = nullptr;
  QMenu* PopupMenuHeader = nullptr;
  QMenuBar* MainMenu = nullptr;

  // ---- menus and actions
  QMenu *mnuProject = nullptr, *mnuEdit = nullptr, *mnuSearch = nullptr, *mnuSamples = nullptr,
        *mnuChromas = nullptr, *mnuContig = nullptr, *mnuGrid = nullptr;
  QAction *actSaveProj, *actSavePrjAs, *actAddSample, *actRemoveSample, *actExpAlignment;
  QAction *actCopySelection, *actCopyNoGaps, *actCopySeq, *actEditBase, *actInsertBase, *actInsertColumn,
      *actDeleteBase, *actDeleteColumn, *actSelToLeft, *actSelToRight, *actBookmarkSet, *actBookmarkClear,
      *actTrustOff, *actTrustOn, *actUndo;
  QAction *actSearch, *actSearchAgain, *actJumpTo;
  QAction *actSmplSave, *actSmplSaveAs, *actExpMultiFasta, *actExportBack, *actViewBases, *actReverseSmpl,
      *actViewAlone, *actSmplProperties, *actLocateSmpl;
  QAction *actCopyChromaAll, *actCopyChroma, *actShowToolBox, *actHighlightIUPAC, *actDebugToBMP;
  QAction *actSaveContig, *actSaveContigAs, *actSaveContigRC, *actCopyContig, *actViewContig, *actViewContigRC,
      *actMarkSolved, *actMarkMismatch, *actClearMarker, *actHilightErr;
  QAction *actRulerOffset, *actShowRainbow, *actShowLowQv, *actCenterCursor, *actScrollTogether,
      *actShowVertScroll;
  QAction *actMarkForward, *actMarkReference;  // no handler: always disabled

protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* Watched, QEvent* e) override;

private:
  void BuildControls();
  void BuildActions();
  void BuildMenus();
  void BuildToolStrip();
  void BuildFloatingPanels();
  void WireGrid();
  QAction* NewAction(const char* Name, const QString& Caption, std::function<void()> Handler);
  // Runs a command; nothing thrown leaves it (the job's log and a box say what failed).
  void Guard(const char* Where, const std::function<void()>& Command);

  // Building
  void BuildRows();
  void ClearViewersAndArrows();
  void LayoutBody();
  // The heights of map and grid for a body of height H; B, the height all content needs.
  int FitHeights(int H);
  // The height the map, all grid rows, the tool strip and the first viewer need together.
  int EssentialHeight() const;
  // The map's view rectangle follows the grid once the grid has its new size.
  void QueueMapViewerUpdate();
  int AvailableHeight() const;
  // Height of the frame and the window's menu bar around the body.
  int ChromeHeight() const;
  QWidget* Host() const;
  void ReadSettings();
  void WriteSettings();

  // Commands: navigation, marks, edits, samples, search
  void PrevErrorClick();
  void NextErrorClick();
  void SetMarker(TMismStat Status);
  void InsertBase();
  void EditBaseCmd();
  void ReverseSample();
  void UndoInFocusedEdit();
  // The text box of this window that has the focus, if any.
  QLineEdit* FocusedEdit() const;
  void SampleProperties();
  void LocateSample();
  void ViewSampleAlone();
  void AddSampleCmd();
  // Shows the search panel; a box text equal to Replaced (case ignored) becomes By.
  void ShowSearchPanel(const char* Replaced, const char* By);
  void SearchCmd();
  void SearchAgainCmd();
  void JumpToCmd();
  void RunSearch();
  void PlaceFloating(QWidget* Panel);
  void RulerOffsetCmd();
  void DisplayFlagsChanged();
  TBrikObjEx* ActiveSample(const char* Where) const;
  TChromaDisplay* ActiveViewer() const;

  // Commands: saves, exports and copies
  bool ContigAllowed();
  void SaveContigCmd();
  void SaveContigAsCmd();
  void SaveContigRCCmd();
  void ViewContigCmd();
  void ViewContigRCCmd();
  void FinishCmd();
  void SaveProjectCmd();
  void SaveProjectAsCmd();
  void ExportAlignmentCmd();
  void ExportMultiFastaCmd();
  void ExportBackCmd();
  void SampleSaveCmd();
  void SampleSaveAsCmd();
  void CopySequenceCmd();
  void CopyChromaAllCmd();
  void DebugToBmpCmd();
  // The save dialog for one of the job's outputs, starting in the project folder: the chosen
  // name, or "" when cancelled or when the name is one of the job's samples.
  std::string AskJobTarget(const char* Title, const char* Filter, const char* DefaultExt,
                           const std::string& Proposed);
  // FileName is one of the project's sample files (a save there would replace it).
  bool IsSampleFile(const std::string& FileName) const;
  // A target that would replace an input sample's own file is refused (warning box).
  bool RefuseSampleFile(const std::string& FileName) const;
  void MarkSaved();
  uint64_t Fingerprint() const;

  bool FSingleViewer = false;
  bool FBusy = false;       // a re-assembly runs: no close, no commands
  bool FClosing = false;    // the window is going away: nothing is rebuilt
  bool FCloseAgreed = false;  // the close question was answered already
  bool FAnswered = false;   // the close question was already answered for this close
  uint64_t FSavedPrint = 0;
  int FMapHeight = 80;
  int FGridHeight = 120;
  bool FGridFills = false;  // no viewers and too little room: the grid takes the rest
  bool FHeightsFitted = false;  // map and grid heights come from FitHeights, not from the controls
  bool FUserHeights = false;    // a splitter was dragged: its heights stay over resizes
  bool FMapUpdateQueued = false;
  QWidget* FBody = nullptr;
  // Dragging the floating panels by their captions.
  bool FDragging = false;
  QPoint FDragPos;
};
