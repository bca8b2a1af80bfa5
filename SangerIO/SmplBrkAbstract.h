#pragma once
// A sample as an array of cells (one per base) and a chromatogram (one record per trace
// sample), linked both ways: a cell points to the sample at the top of its peak and that sample
// points back to the cell. Cells and samples are numbered from 1; element 0 carries nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ReadBasicSample.h"

enum TMismStat : uint8_t { msNormal = 0, msMisUnsolved, msMisSolved };
enum TCtgMutation : uint8_t { mtNone = 0, mtDifference, mtIndel };

struct RBaseProb {
  uint8_t A, C, G, T;  // 0..100
};

// One base. Stored raw in the sample container, so this is a file layout (little-endian).
struct RCell {
  char Base;               // IUPAC letter, '-' gap, 'N'
  uint8_t QV;              // 0..100
  TMismStat MismStatus;
  bool Trimmed;            // in a low-quality end ("grey")
  char EdtOrig;            // letter before the first manual edit; 0 when never edited
  uint8_t Reserved1[3];
  int32_t EditPtr;         // entry of the job's edit matrix
  bool Bookmark;
  bool Vector;             // inside a detected vector
  uint8_t Reserved2[2];
  uint32_t ColorB;         // $00BBGGRR
  uint32_t ColorT;
  int32_t Ptr2Smpl;        // chromatogram sample at the top of the peak; 0 for none
  char SnpOrig;            // letter before double-peak detection replaced it; 0 for none
  TCtgMutation CtgMutation;
  RBaseProb CellProb;
  uint8_t SnpAreaRatio;    // percent
  uint8_t SnpOverlap;      // percent
};
static_assert(sizeof(RCell) == 36);
static_assert(offsetof(RCell, EditPtr) == 8 && offsetof(RCell, Bookmark) == 12 &&
              offsetof(RCell, ColorB) == 16 && offsetof(RCell, Ptr2Smpl) == 24 &&
              offsetof(RCell, SnpOrig) == 28 && offsetof(RCell, CellProb) == 30 &&
              offsetof(RCell, SnpOverlap) == 35);

// One chromatogram sample, 12 bytes, stored raw in the container.
struct RSample {
  uint16_t HeightA, HeightC, HeightG, HeightT;
  int32_t Ptr2Base;  // cell whose peak is here; 0 for none
};
static_assert(sizeof(RSample) == 12 && offsetof(RSample, Ptr2Base) == 8);

using XTrace = std::vector<uint16_t>;
struct RTrace {
  XTrace Height;  // indexed by sample number; element 0 carries nothing
  char Color = 0;  // A, C, G or T
};

class TBrikAbstract;
using TChanged = std::function<void(TBrikAbstract* Sender)>;

class TBrikAbstract : public TBasicSample {
public:
  static constexpr int MaxSamples = 30000000;

  TBrikAbstract();
  ~TBrikAbstract() override;

  // --- virtual operations ---
  int GetNoOfBases() const override { return FNoOfBases; }
  void SetNoOfBases(int Value) override;
  void Clear() override;
  void VectorsClearColor() override;
  void DetectVectors() override;
  virtual void setMismatch(int Index, TMismStat Value);

  // --- size and caches ---
  int NoOfSamples() const { return FSamples; }
  void SetNoOfSamples(int Value);
  bool HasChroma() const { return !Chroma.empty(); }
  const std::string& Bases() override;
  const std::string& GoodBases();
  void SetBases(const std::string& Value);
  bool Reversed() const { return FReversed; }

  // --- cells (every index is checked) ---
  char getBase(int Index) const;
  void setBase(int Index, char Value);
  uint8_t getQV(int Index) const;
  void setQV(int Index, int Value);  // above 100 stored as 100
  bool getBaseGr(int Index) const;
  void setBaseGr(int Index, bool Value);
  char getEdtOrig(int Index) const;
  void setEdtOrig(int Index, char Value);
  int32_t getEditPoint(int Index) const;
  void setEditPoint(int Index, int32_t Value);
  bool getBookmark(int Index) const;
  void setBookmark(int Index, bool Value);
  bool getHasVect(int Index) const;
  void setHasVect(int Index, bool Value);
  TMismStat getMismatch(int Index) const;
  uint32_t getColorB(int Index) const;
  void setColorB(int Index, uint32_t Value);
  uint32_t getColorT(int Index) const;
  void setColorT(int Index, uint32_t Value);
  int32_t getPtr2Smpl(int Index) const;
  void setPtr2Smpl(int Index, int32_t Value);
  char getSnpOrig(int Index) const;
  void setSnpOrig(int Index, char Value);
  bool getCellIsSNP(int Index) const;
  void setCellIsSNP(int Index, bool Value);
  uint8_t getSnpArea(int Index) const;
  uint8_t getSnpOverlap(int Index) const;
  RBaseProb getCellProb(int Index) const;
  void SetProbility(int Index, int A, int C, int G, int T);  // each above 100 stored as 100
  bool CellIsMutDiff(int Index) const;
  bool CellIsMutIndel(int Index) const;
  bool CellIsMutant(int Index) const;
  RCell Cell(int Index) const;
  void CellSet(int Index, const RCell& Value);
  void CellSetP(int Index, const RCell& Value);  // all but EdtOrig, EditPtr, CtgMutation
  void CellReset(int Index);
  void CellResetAll();
  std::string CellProperties(int Index) const;
  // Links cell Base to chromatogram sample Sample, both ways.
  void LinkBase2Sample(int Base, int Sample);

  // --- chromatogram ---
  RSample getSample(int Index) const;
  void setSample(int Index, const RSample& Value);
  int Sample2BaseI(int Sample) const;
  char Sample2Base(int Sample) const;
  uint8_t Sample2QV(int Sample) const;
  bool SampleHasBaseAssigned(int Sample) const;
  bool SampleHasBaseAssigned(int Sample, char Letter) const;
  bool SampleHasBaseAssignedEx(int Sample, char Letter) const;
  int Sample2BaseApprox(int Sample) const;
  int Base2SampleHeight(int Cell) const;
  int Base2SampleHeight(int Cell, int Sample) const;
  int Base2SampleHeight(char Letter, int Sample) const;
  int HighestTrace(int Sample) const;
  int PeakDistance(int A, int B) const;
  void ExtractTrace(char Letter, RTrace& Trace) const;
  int AveragePeakHeight() const;
  int GoodQVStartS() const;
  int GoodQVEndS() const;

  // --- trimming (low-quality ends) ---
  int GoodQVStart() const;
  int LastGoodBase() const;
  // A start write keeps the current end and an end write the current start; a region that
  // would turn inside out collapses onto the written position.
  void SetGoodQVStart(int Value);
  void SetLastGoodBase(int Value);
  void SetGoodRegion(int Start, int End);
  int NoOfGoodBases() const;
  double GoodBasesPercent() const;
  std::string GoodBasesRC();

  // --- vectors ---
  bool LeftVectorExists() const { return Vectors.Left.Starts > 0; }
  bool RightVectorExists() const { return Vectors.Right.Starts > 0; }
  std::string VectorAtBase(int Pos) const;
  void CleanFromTo(int& iFrom, int& iTo) const;
  std::string GoodBasesNoVector();
  bool BaseIsStriked(int Pos) const;

  bool HasAmbiguousBases() const;
  void Ulimination();

  // --- edits; all keep Ptr2Smpl and Ptr2Base consistent ---
  void InsertBase(char NewBase, int QV, int BeforeBase);
  void AppendBaseAtBeg(char NewBase, int QV);
  void AppendBaseAtEnd2(char NewBase, int QV);
  void AppendCellAtEnd(const RCell& Value);
  void RemoveBase(int Pos);
  bool RemoveBasePossible(int Pos) const;
  void RemoveAllGaps();
  void ReplaceBase(int Pos, char Letter, int QV);
  void ReplaceBase2Gap(int Pos);
  void SwapCells(int I, int J);
  void EditBase(int Pos, char NewBase, int32_t EditMxIndex);
  void EditBase(int Pos, char NewBase, int32_t EditMxIndex, TMismStat Status);
  void ReinsertGoodBases(const std::string& NewMiddle);
  void Reverse();

  TChanged OnChange;  // fired each time the bases text is rebuilt
  uint32_t VectorColor = 0xFEF800;
  bool VectorShow = true;

protected:
  std::string SearchedText() override;
  // The flag alone, for copies and stored samples whose cells are already in their stored order.
  void SetReversedFlag(bool Value) { FReversed = Value; }

  std::vector<RCell> CellsMX;   // NoOfBases + 1 elements
  std::vector<RSample> Chroma;  // NoOfSamples + 1 elements once a chromatogram exists
  std::string FGoodBases;
  bool DirtyBases = true;
  bool DirtyGoodBases = true;

private:
  void ResetModel();
  void buildBases();
  void buildGoodBases();
  void CheckCell(int Index, const char* Accessor) const;
  void CheckSample(int Index, const char* Accessor) const;
  int FirstUntrimmed() const;  // 0 when every cell is trimmed
  // Inserts one unlinked sample at Pos (copying the heights of its neighbour) and renumbers
  // every cell link that pointed at Pos or later.
  void InsertSampleAt(int Pos);

  int FSamples = 0;
  int FNoOfBases = 0;
  bool FReversed = false;
};
