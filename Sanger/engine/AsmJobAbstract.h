#pragma once
// An assembly job: the samples of one contig as the lines of a matrix (the reference, when
// there is one, on line 0; the input samples; the contig on the last line), the job's settings,
// the manual edits of the contig, the lists of invalid and unassembled files and the job's log.
// It also writes the job's reports and the contig files.
//
// Coordinates: matrix columns are 0-based; a line with offset AsmOffset holds at column m its
// base m - AsmOffset + 1 (bases are 1-based). The contig line has offset 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AsmHooks.h"
#include "SmplBrkEx.h"
#include "VantorDNA.h"
#include "VantorLog.h"
#include "VantorStringList.h"

class TVectorDetector;
class TStrGridModel;

enum TAlignmentMode : uint8_t { alAssembly = 0, alMutSame1, alMutSame2, alMutHaplo3, alMutDiff4, alMutDiff5 };
enum TBatchType : uint8_t { baManual = 0, baBatchFold, baBatchPtrn };
enum TInvalidFileOp : uint8_t { opNothing = 0, opCopy, opMove };
enum TViewerType : uint8_t { viSingleChroma = 0, viContigAsm };
enum TTrustType : uint8_t { trUntrusted = 0, trTrusted };

// The caption shown for a mode; any other value leaves Caption as it was.
void AlignmentModeCaption(TAlignmentMode Mode, std::string& Caption);

// One manual edit of the contig, stored raw (3 bytes) in the project file.
struct REdit {
  char EdtBase;        // the letter typed; 0 marks a cancelled edit
  char OrigBase;       // the contig letter before the edit
  TMismStat Mismatch;  // the status the user gave the column
};
static_assert(sizeof(REdit) == 3);

// Entry 0 is never used; the size is always the edit counter + 1.
using TEditMatrix = std::vector<REdit>;

class TAsmJobAbst;
using TAsmblProgress = std::function<void(const std::string& Text)>;
using TAsmblDone = std::function<void(TAsmJobAbst* Sender, bool Success)>;
using TAfterAssemble = std::function<void(TAsmJobAbst* Sender)>;

class TAsmJobAbst {
public:
  TAsmJobAbst();
  virtual ~TAsmJobAbst();
  TAsmJobAbst(const TAsmJobAbst&) = delete;
  TAsmJobAbst& operator=(const TAsmJobAbst&) = delete;

  // Empties the job (every sample freed, log and file lists cleared, naming "?", no edits);
  // the settings stay. Derived jobs extend it.
  virtual void Reset();

  // ---- the owning list of lines
  int Count() const { return static_cast<int>(FLines.size()); }
  void Add(std::unique_ptr<TBrikObjEx> Sample);
  void Insert(int Index, std::unique_ptr<TBrikObjEx> Sample);
  // Takes a line out of the list without freeing it.
  std::unique_ptr<TBrikObjEx> Extract(int Line);
  int IndexOf(const TBrikObjEx* Sample) const;  // -1 when not in the job

  // ---- loading (1 imported, 0 dropped, -1 failed)
  int LoadSample(const std::string& FileName) { return LoadSample(FileName, false); }
  int LoadSample(const std::string& FileName, bool IsRef);
  void LoadSamples(const TTSL& Files);
  void LoadSamplesFromFolder(const std::string& Folder, const std::string& Masks);
  void LoadReference(const std::string& FileName);
  bool RefExists() const;
  TBrikObjEx* ReferenceBrk() const;
  const std::string& Reference() const { return FReferenceName; }

  // ---- lines and cells (indexes out of range are programming errors)
  TBrikObjEx* getBrk(int Line) const;
  TBrikObjEx* Contig() const;
  bool ContigExists() const;
  int ContigLine() const;
  int InputLines() const;
  int InputLinesNoRef() const;
  int FirstSampleLine() const { return RefExists() ? 1 : 0; }
  int CellCount() const;

  int Cell2BrkBasePos(int Col, int Line) const;
  int Cell2BrkBasePos(int Col, const TBrikObj& Sample) const;
  bool CellHasBase(int Col, int Line) const;
  bool CellHasBase(const TBrikObj& Sample, int Col) const;
  // A copy of the cell; a reset cell (Base '?') outside the sample.
  RCell Cell(int Col, int Line) const;
  void CellSet(int Col, int Line, const RCell& Value);
  void CellSetP(int Col, int Line, const RCell& Value);
  uint8_t CellQV(int Col, int Line) const;
  bool CellGray(int Col, int Line) const;
  bool CellGrayEx(int Col, int Line) const;
  bool CellIsNotBlank(int Col, int Line) const;
  bool CellIsMutant(int Col, int Line) const;

  // Column tests. They take any column: a column no line reaches has no base anywhere.
  bool ColumnHasQv(int Col) const;
  bool ColumnHasGap(int Col) const;
  bool AllLinesHaveQV() const;
  bool ColumnIsGray(int Col) const;
  bool ColumnIsEmpty(int Col) const;
  bool InMutationMode() const { return AlignmentMode != alAssembly; }

  // ---- edits
  void EditContigBase(int Col, char NewBase, TMismStat Mismatch);
  void EditBase(int Col, int Line, char NewBase, TMismStat Mismatch);
  void SetMismatch(int Col, TMismStat NewStatus);
  int EditCounter() const { return FEditCounter; }

  // ---- removal and order
  void RemoveLine(TBrikObjEx* Sample);
  void RemoveLineAt(int Line);
  void RemoveContig();
  void SortByOffset();
  void AssignJobColors(TBrikObjEx& Sample) const;

  // ---- reports and outputs
  void ShowJobStartHeader();
  void ShowJobEndHeader();
  void ShowMutations2Log();
  std::string OutputFolder() const;  // folder of ProjName, "" when it names none
  std::string ContigName() const;
  std::string ContigFullName() const;
  // True only when every piece of the contig was written.
  bool SaveContig(bool SaveAsReverse);
  bool SaveContigAs(const std::string& NewName);
  bool AllowSaveContig() const;
  void ReportInvalid();
  void ReportNotAssembled();
  void MoveToSecondContig(const TBrikObjEx& Sample);
  // Copies or moves Source as InvalidFileOp says. A different file already at Target is never
  // replaced: the file goes under the next free name " (2)", " (3)", ... instead. False (and a
  // warning in the log) when the file could not be handled.
  bool HandleFile(const std::string& Source, const std::string& Target);
  std::string FileOpWord() const;

  // ---- properties
  int QVTreshold() const { return FQVTreshold; }
  void SetQVTreshold(int Value) { FQVTreshold = Value; }
  // Stored as the given value minus 1 (the ruler counts from 1).
  int RulerOffset() const { return FRulerOffset; }
  void SetRulerOffset(int Value) { FRulerOffset = Value - 1; }
  const TAsmblProgress& OnAsmblProgress() const { return Hooks.Progress; }
  void SetOnAsmblProgress(TAsmblProgress Value) { Hooks.Progress = std::move(Value); }
  const TAsmblDone& OnAsmblDone() const { return FAsmblDone; }
  void SetOnAsmblDone(TAsmblDone Value) { FAsmblDone = std::move(Value); }

  // ---- settings and state
  bool LowQualityInput = false;
  TEditMatrix EditMx{REdit{}};
  bool UseAlternBsClr = false;
  TBatchType BatchType = baManual;
  TAlignmentMode AlignmentMode = alAssembly;
  TViewerType ViewerType = viContigAsm;
  bool FixHomopolymers = true;
  int CurrentSet = 0;
  int MaximImport = 0;  // 0: the importer's own limit
  int InitialFiles = 0;
  int TotalMismatches = 0;
  int InvalidSmples = 0;
  int DirectionChrPos = 0;
  bool RecomputeQVs = true;
  bool RecallNPeaks = true;
  bool TrusFastaFiles = false;
  TInvalidFileOp InvalidFileOp = opCopy;
  bool ShowVectors = true;
  std::string ContigPrefix = "?";
  std::string ContigExt = "?";
  std::string ProjName = "?";
  std::string MetaData;
  REngTrim EngTrim{};
  REngScor EngScor{};
  REngAsm EngAsm{};
  REngSNP EngSNP{};
  TTSL SmplUnAssem;
  TTSL SmplInvalid;
  TVectorDetector* VectorDetector = nullptr;  // shared, not owned
  TRamLog Log;
  TStrGridModel* LogMut = nullptr;  // receives the mutation table; not owned
  TAsmHooks Hooks;                  // supplied by the window running the job

  // Colours, $00BBGGRR.
  uint32_t RainbowTextClr = 0x0078FF;
  uint32_t ColorBookmarkT = 0xFFFFFF;
  uint32_t ColorBookmarkB = 0x000000;
  uint32_t BaseColorC = 0, BaseColorG = 0, BaseColorA = 0, BaseColorT = 0, BaseColorN = 0, BaseColorGap = 0;
  uint32_t ColorVector = 0xFEF800;
  uint32_t ColorESolvedB = 0x3EE5E5;
  uint32_t ColorEErrorB = 0xAAAAF2;
  uint32_t FontColor = 0x000000;
  uint32_t ColorBkg = 0xF7F7F7;

protected:
  // Cell accessors by column and line for the consensus and the grid.
  char getBase(int Col, int Line) const;  // 0 where the line has no base
  void setBase(int Col, int Line, char Value);
  char getSnpOrig(int Col, int Line) const;
  void setSnpOrig(int Col, int Line, char Value);
  char getCntgBase(int Col) const;
  void setCntgBase(int Col, char Value);
  TMismStat getCellMism(int Col, int Line) const;
  void setCellMism(int Col, int Line, TMismStat Value);

  void CheckLine(int Line, const char* Where) const;
  void CheckCol(int Col) const;
  // The same check for a column read on a valid line, without counting the cells when the line
  // itself reaches the column.
  void CheckCol(int Col, int Line) const;
  bool ColInMatrix(int Col, int Line) const;
  // The sample position of a column, asserted inside the sample.
  int BasePosInside(int Col, int Line) const;

  int FEditCounter = 0;
  std::string FReferenceName;
  int FRulerOffset = 0;

private:
  void ResetAbst();
  void PlaceSample(std::unique_ptr<TBrikObjEx> Sample, bool IsRef);
  // The side folder made inside the output folder, "" (logged) when it cannot be made.
  std::string ForceSideFolder(const std::string& Name);
  void FillMutationGrid();
  void ReportSingleChromaSnps();

  std::vector<std::unique_ptr<TBrikObjEx>> FLines;
  bool IntBsCalFlip = false;
  uint32_t Performance = 0;
  int FQVTreshold = 25;
  TAsmblDone FAsmblDone;
};

// Names of the side folders beside the project.
namespace asmjob {
constexpr const char* InvalidFolder = "Invalid samples/";
constexpr const char* UnassembledFolder = "Unassembled/";
constexpr const char* SecondContigFolder = "Second contig/";
}  // namespace asmjob
