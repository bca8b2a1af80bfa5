/*
 * Holds one sample's bases and chromatogram as two 1-based arrays that point at each other. Cell i
 * of CellsMX keeps its peak sample in Ptr2Smpl, and sample s of Chroma keeps its cell in Ptr2Base,
 * with 0 meaning unlinked. Element 0 of each array is an unused slot. Bases and GoodBases are
 * string caches rebuilt on demand when DirtyBases or DirtyGoodBases is set. The good region is the
 * run of untrimmed cells. Inserts, removals, swaps and reversal renumber both link directions so
 * that they stay paired.
 */
#include "SmplBrkAbstract.h"

#include <algorithm>
#include <utility>

#include "VantorAssert.h"
#include "VantorTPU.h"
#include "VectorProcessing.h"

namespace {

// Quality and probability values are held in 0..100, so 120 becomes 100 and -5 becomes 0.
uint8_t ClampQV(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 100)); }

char UpAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The letter is matched case-insensitively; N, a gap or any other letter has no trace and gives 0.
uint16_t HeightOf(const RSample& s, char Letter) {
  switch (UpAscii(Letter)) {
    case 'A': return s.HeightA;
    case 'C': return s.HeightC;
    case 'G': return s.HeightG;
    case 'T': return s.HeightT;
    default: return 0;
  }
}

std::string NullLengthMessage(const std::string& Name) {
  return "Cannot mark all bases as 'low quality' (sample " + Name +
         ")\r\nThis will result in a null length sample!";
}

}  // namespace

TBrikAbstract::TBrikAbstract() {
  ResetModel();
  VectorShow = true;
  VectorColor = 0xFEF800;
}

TBrikAbstract::~TBrikAbstract() = default;

// The cells are emptied too, so slot 0 exists again only after SetNoOfBases or an append method.
void TBrikAbstract::ResetModel() {
  CellsMX.clear();
  FNoOfBases = 0;
  // The chromatogram goes too: a cleared sample has none until a reader sets a sample count.
  Chroma.clear();
  FSamples = 0;
  FGoodBases.clear();
  DirtyBases = true;
  DirtyGoodBases = true;
  FReversed = false;
}

void TBrikAbstract::Clear() {
  TBasicSample::Clear();
  ResetModel();
}

// ---------------------------------------------------------------- checks

void TBrikAbstract::CheckCell(int Index, const char* Accessor) const {
  // Valid cell indices are 1 .. FNoOfBases; index 0 is the unused slot.
  VASSERT_MSG(Index >= 1 && Index <= FNoOfBases,
              std::string("TBrikAbstract.") + Accessor + " - Index:" + std::to_string(Index) +
                  "  NoOfBas:" + std::to_string(FNoOfBases));
}

void TBrikAbstract::CheckSample(int Index, const char* Accessor) const {
  // Sample indices are valid only when the sample has a chromatogram.
  VASSERT_MSG(HasChroma() && Index >= 1 && Index <= FSamples,
              std::string("TBrikAbstract.") + Accessor + " - Sample:" + std::to_string(Index) +
                  "  NoOfSamples:" + std::to_string(FSamples));
}

// ---------------------------------------------------------------- size and caches

void TBrikAbstract::SetNoOfBases(int Value) {
  VASSERT_MSG(Value >= 1, "(setNoBases) Invalid number of bases: " + std::to_string(Value));
  if (Value == FNoOfBases) return;
  // One extra element holds slot 0, so 500 bases give 501 elements. Growing appends default cells,
  // and shrinking drops cells from the end.
  CellsMX.resize(static_cast<size_t>(Value) + 1, RCell{});
  FNoOfBases = Value;
  DirtyBases = true;
}

void TBrikAbstract::SetNoOfSamples(int Value) {
  VASSERT(Value >= 0);
  VASSERT_MSG(Value <= MaxSamples, "The length of this sample exceeds the capacity of this program.");
  if (Value == FSamples) return;
  // Value 0 is allowed and leaves only slot 0.
  Chroma.resize(static_cast<size_t>(Value) + 1, RSample{});
  FSamples = Value;
}

void TBrikAbstract::buildBases() {
  VASSERT_MSG(FNoOfBases >= 1, "TBrikAbstract.NoOfBases < 0 ");
  // FBases is 0-based: character i - 1 is the letter of cell i.
  FBases.resize(static_cast<size_t>(FNoOfBases));
  for (int i = 1; i <= FNoOfBases; ++i) FBases[static_cast<size_t>(i) - 1] = CellsMX[i].Base;
  DirtyBases = false;
  // The good bases follow on demand: a sample whose trimming cannot give a good region (one
  // base, say) still has readable bases.
  DirtyGoodBases = true;
  // Listeners hear of changes only when the letter cache is rebuilt, not at each edit.
  if (OnChange) OnChange(this);
}

void TBrikAbstract::buildGoodBases() {
  FGoodBases.clear();
  const int e = LastGoodBase();
  // This relies on the good region being one contiguous run, as SetGoodRegion makes it.
  for (int i = GoodQVStart(); i <= e; ++i) {
    VASSERT_MSG(!CellsMX[i].Trimmed,
                "[Error in TBrikAbstract.buildGoodBases]\r\nBad QV found instead of a good QV. CRLF "
                "Place: BrkObj.GoodBases");
    FGoodBases += CellsMX[i].Base;
  }
  DirtyGoodBases = false;
}

const std::string& TBrikAbstract::Bases() {
  if (DirtyBases) buildBases();
  return FBases;
}

const std::string& TBrikAbstract::GoodBases() {
  // buildBases marks the good bases stale, so it must run before the DirtyGoodBases test.
  if (DirtyBases) buildBases();
  if (DirtyGoodBases) buildGoodBases();
  return FGoodBases;
}

void TBrikAbstract::SetBases(const std::string& Value) {
  // Only letters are replaced; the length must already equal the base count.
  VASSERT_MSG(!Value.empty() && static_cast<int>(Value.size()) == FNoOfBases, "TBrikAbstract.SetBases");
  for (int i = 1; i <= FNoOfBases; ++i) CellsMX[i].Base = Value[static_cast<size_t>(i) - 1];
  DirtyBases = true;
}

std::string TBrikAbstract::SearchedText() {
  std::string s = Bases();
  for (char& c : s) c = UpAscii(c);
  return s;
}

// ---------------------------------------------------------------- cells

char TBrikAbstract::getBase(int i) const { CheckCell(i, "getBase"); return CellsMX[i].Base; }

void TBrikAbstract::setBase(int i, char Value) {
  CheckCell(i, "setBase");
  // An unchanged letter leaves the cache valid.
  if (CellsMX[i].Base == Value) return;
  CellsMX[i].Base = Value;
  DirtyBases = true;
}

uint8_t TBrikAbstract::getQV(int i) const { CheckCell(i, "getQV"); return CellsMX[i].QV; }
void TBrikAbstract::setQV(int i, int Value) { CheckCell(i, "setQV"); CellsMX[i].QV = ClampQV(Value); }
bool TBrikAbstract::getBaseGr(int i) const { CheckCell(i, "getBaseGr"); return CellsMX[i].Trimmed; }
void TBrikAbstract::setBaseGr(int i, bool Value) { CheckCell(i, "setBaseGr"); CellsMX[i].Trimmed = Value; }
char TBrikAbstract::getEdtOrig(int i) const { CheckCell(i, "getEdtOrig"); return CellsMX[i].EdtOrig; }
void TBrikAbstract::setEdtOrig(int i, char Value) { CheckCell(i, "setEdtOrig"); CellsMX[i].EdtOrig = Value; }
int32_t TBrikAbstract::getEditPoint(int i) const { CheckCell(i, "getEditPoint"); return CellsMX[i].EditPtr; }
void TBrikAbstract::setEditPoint(int i, int32_t Value) { CheckCell(i, "setEditPoint"); CellsMX[i].EditPtr = Value; }
bool TBrikAbstract::getBookmark(int i) const { CheckCell(i, "getBookmark"); return CellsMX[i].Bookmark; }
void TBrikAbstract::setBookmark(int i, bool Value) { CheckCell(i, "setBookmark"); CellsMX[i].Bookmark = Value; }
bool TBrikAbstract::getHasVect(int i) const { CheckCell(i, "getHasVect"); return CellsMX[i].Vector; }
void TBrikAbstract::setHasVect(int i, bool Value) { CheckCell(i, "setHasVect"); CellsMX[i].Vector = Value; }
TMismStat TBrikAbstract::getMismatch(int i) const { CheckCell(i, "getMismatch"); return CellsMX[i].MismStatus; }
void TBrikAbstract::setMismatch(int i, TMismStat Value) { CheckCell(i, "setMismatch"); CellsMX[i].MismStatus = Value; }
uint32_t TBrikAbstract::getColorB(int i) const { CheckCell(i, "getColorB"); return CellsMX[i].ColorB; }
void TBrikAbstract::setColorB(int i, uint32_t Value) { CheckCell(i, "setColorB"); CellsMX[i].ColorB = Value; }
uint32_t TBrikAbstract::getColorT(int i) const { CheckCell(i, "getColorT"); return CellsMX[i].ColorT; }
void TBrikAbstract::setColorT(int i, uint32_t Value) { CheckCell(i, "setColorT"); CellsMX[i].ColorT = Value; }

int32_t TBrikAbstract::getPtr2Smpl(int i) const {
  CheckCell(i, "getPtr2Smpl");
  const int32_t s = CellsMX[i].Ptr2Smpl;
  // Peak 0 passes as the value of an unlinked cell.
  VASSERT_MSG(s >= 0 && s <= FSamples, "TBrikAbstract.getPtr2Smpl - invalid peak sample " +
                                           std::to_string(s) + " of cell " + std::to_string(i));
  return s;
}

void TBrikAbstract::setPtr2Smpl(int i, int32_t Value) { CheckCell(i, "setPtr2Smpl"); CellsMX[i].Ptr2Smpl = Value; }

char TBrikAbstract::getSnpOrig(int i) const { CheckCell(i, "getSnpOrig"); return CellsMX[i].SnpOrig; }

void TBrikAbstract::setSnpOrig(int i, char Value) {
  CheckCell(i, "setSnpOrig");
  // A nonzero original can be stored only in a cell that has none, while clearing it with 0 passes
  // this check.
  VASSERT_MSG(Value == 0 || CellsMX[i].SnpOrig == 0,
              "TBrikAbstract.setSnpOrig - cell " + std::to_string(i) + " is a double peak already");
  CellsMX[i].SnpOrig = Value;
}

bool TBrikAbstract::getCellIsSNP(int i) const { return getSnpOrig(i) != 0; }

void TBrikAbstract::setCellIsSNP(int i, bool Value) {
  if (!Value) {
    setSnpOrig(i, 0);
    return;
  }
  VASSERT_MSG(getBase(i) != '-', "TBrikAbstract.setCellIsSNP - a gap cannot be a double peak");
  // The cell's current letter becomes its double-peak original.
  setSnpOrig(i, CellsMX[i].Base);
}

uint8_t TBrikAbstract::getSnpArea(int i) const { CheckCell(i, "getSnpArea"); return CellsMX[i].SnpAreaRatio; }
uint8_t TBrikAbstract::getSnpOverlap(int i) const { CheckCell(i, "getSnpOverlap"); return CellsMX[i].SnpOverlap; }
RBaseProb TBrikAbstract::getCellProb(int i) const { CheckCell(i, "getCellProb"); return CellsMX[i].CellProb; }

void TBrikAbstract::SetProbility(int i, int A, int C, int G, int T) {
  CheckCell(i, "SetProbility");
  CellsMX[i].CellProb = {ClampQV(A), ClampQV(C), ClampQV(G), ClampQV(T)};
}

bool TBrikAbstract::CellIsMutDiff(int i) const { CheckCell(i, "CellIsMutDiff"); return CellsMX[i].CtgMutation == mtDifference; }
bool TBrikAbstract::CellIsMutIndel(int i) const { CheckCell(i, "CellIsMutIndel"); return CellsMX[i].CtgMutation == mtIndel; }
bool TBrikAbstract::CellIsMutant(int i) const { return CellIsMutDiff(i) || CellIsMutIndel(i) || getCellIsSNP(i); }

RCell TBrikAbstract::Cell(int i) const { CheckCell(i, "Cell"); return CellsMX[i]; }

void TBrikAbstract::CellSet(int i, const RCell& Value) {
  CheckCell(i, "CellSet");
  CellsMX[i] = Value;
  // The whole cell is replaced, Ptr2Smpl included, but the sample that points back at it is left
  // as it was.
  DirtyBases = true;
}

void TBrikAbstract::CellSetP(int i, const RCell& Value) {
  CheckCell(i, "CellSetP");
  RCell& c = CellsMX[i];
  // The edit history and the column's mutation class are kept; every other field comes from Value.
  const char edt = c.EdtOrig;
  const int32_t ptr = c.EditPtr;
  const TCtgMutation mut = c.CtgMutation;
  c = Value;
  c.EdtOrig = edt;
  c.EditPtr = ptr;
  c.CtgMutation = mut;
  DirtyBases = true;
}

void TBrikAbstract::CellReset(int i) {
  CheckCell(i, "CellReset");
  const TCtgMutation mut = CellsMX[i].CtgMutation;
  // The cell becomes '?' with default fields; only the mutation class survives.
  CellsMX[i] = RCell{};
  CellsMX[i].Base = '?';
  CellsMX[i].CtgMutation = mut;
  DirtyBases = true;
}

void TBrikAbstract::CellResetAll() {
  for (int i = 1; i <= FNoOfBases; ++i) CellReset(i);
}

std::string TBrikAbstract::CellProperties(int i) const {
  CheckCell(i, "CellProperties");
  return std::string("Base: ") + CellsMX[i].Base + ".  Pos: " + std::to_string(i) +
         ".  QV: " + std::to_string(CellsMX[i].QV);
}

void TBrikAbstract::LinkBase2Sample(int Base, int Sample) {
  CheckCell(Base, "LinkBase2Sample");
  CheckSample(Sample, "LinkBase2Sample");
  // Both directions are written, and any earlier partner of either side keeps its old pointer.
  Chroma[Sample].Ptr2Base = Base;
  CellsMX[Base].Ptr2Smpl = Sample;
}

// ---------------------------------------------------------------- chromatogram

RSample TBrikAbstract::getSample(int s) const { CheckSample(s, "getSample"); return Chroma[s]; }
void TBrikAbstract::setSample(int s, const RSample& Value) { CheckSample(s, "setSample"); Chroma[s] = Value; }

int TBrikAbstract::Sample2BaseI(int s) const {
  VASSERT_MSG(HasChroma(), "TBrikAbstract.Sample2BaseI - the sample has no chromatogram");
  VASSERT_MSG(s >= 1 && s <= FSamples, "TBrikAbstract.Sample2BaseI-Invalid sample number: " + std::to_string(s));
  return Chroma[s].Ptr2Base;
}

char TBrikAbstract::Sample2Base(int s) const {
  const int b = Sample2BaseI(s);
  return b > 0 ? getBase(b) : '\0';
}

uint8_t TBrikAbstract::Sample2QV(int s) const {
  const int b = Sample2BaseI(s);
  return b > 0 ? getQV(b) : 0;
}

bool TBrikAbstract::SampleHasBaseAssigned(int s) const { return Sample2BaseI(s) > 0; }

bool TBrikAbstract::SampleHasBaseAssigned(int s, char Letter) const {
  const int b = Sample2BaseI(s);
  return b > 0 && getBase(b) == Letter;
}

bool TBrikAbstract::SampleHasBaseAssignedEx(int s, char Letter) const {
  const int b = Sample2BaseI(s);
  if (b <= 0) return false;
  const char c = getBase(b);
  // N in either case matches any asked letter.
  return c == 'N' || c == 'n' || c == Letter;
}

int TBrikAbstract::Sample2BaseApprox(int s) const {
  // A sample past the end maps to the last base. Otherwise the search widens one step at a time
  // and tries the left neighbour before the right. It returns -1 once either side would leave 1 ..
  // FSamples. Example: if samples 9 to 11 are unlinked and sample 8 is linked to base 3, sample 10
  // gives 3.
  if (s > FSamples) return FNoOfBases;
  if (SampleHasBaseAssigned(s)) return Sample2BaseI(s);
  for (int d = 1;; ++d) {
    if (s - d < 1 || s + d > FSamples) return -1;
    if (SampleHasBaseAssigned(s - d)) return Sample2BaseI(s - d);
    if (SampleHasBaseAssigned(s + d)) return Sample2BaseI(s + d);
  }
}

int TBrikAbstract::Base2SampleHeight(int CellNo) const {
  return Base2SampleHeight(getBase(CellNo), static_cast<int>(getPtr2Smpl(CellNo)));
}

int TBrikAbstract::Base2SampleHeight(int CellNo, int s) const { return Base2SampleHeight(getBase(CellNo), s); }

int TBrikAbstract::Base2SampleHeight(char Letter, int s) const {
  // Sample 0 (an unlinked cell's peak) carries nothing and gives 0.
  VASSERT_MSG(HasChroma() && s >= 0 && s <= FSamples,
              "TBrikAbstract.Base2SampleHeight - Sample:" + std::to_string(s));
  return HeightOf(Chroma[s], Letter);
}

int TBrikAbstract::HighestTrace(int s) const {
  CheckSample(s, "HighestTrace");
  const RSample& r = Chroma[s];
  return std::max({r.HeightA, r.HeightC, r.HeightG, r.HeightT});
}

int TBrikAbstract::PeakDistance(int A, int B) const {
  VASSERT_MSG(A >= 1 && A < B && B <= FNoOfBases, "TBrikAbstract.PeakDistance - cells " +
                                                      std::to_string(A) + ", " + std::to_string(B));
  // This is the number of samples from one peak to the other: peaks 120 and 132 give 12.
  return CellsMX[B].Ptr2Smpl - CellsMX[A].Ptr2Smpl;
}

void TBrikAbstract::ExtractTrace(char Letter, RTrace& Trace) const {
  const char up = UpAscii(Letter);
  VASSERT_MSG(up == 'A' || up == 'C' || up == 'G' || up == 'T',
              std::string("TBrikAbstract.ExtractTrace - invalid trace letter ") + Letter);
  Trace.Color = up;
  // Height is indexed like Chroma, and slot 0 stays 0.
  Trace.Height.assign(static_cast<size_t>(FSamples) + 1, 0);
  for (int i = 1; i <= FSamples; ++i) Trace.Height[static_cast<size_t>(i)] = HeightOf(Chroma[i], up);
}

int TBrikAbstract::AveragePeakHeight() const {
  VASSERT_MSG(HasChroma() && FSamples >= 1 && FNoOfBases >= 1,
              "TBrikAbstract.AveragePeakHeight - the sample has no chromatogram");
  int64_t sum = 0;
  for (int i = 1; i <= FNoOfBases; ++i) {
    if (CellsMX[i].Base == '-') continue;
    // An unlinked peak 0 is clamped to sample 1 before its height is read.
    sum += HighestTrace(std::clamp(static_cast<int>(CellsMX[i].Ptr2Smpl), 1, FSamples));
  }
  return static_cast<int>(sum / FNoOfBases);
}

int TBrikAbstract::GoodQVStartS() const { return getPtr2Smpl(GoodQVStart()); }
int TBrikAbstract::GoodQVEndS() const { return getPtr2Smpl(LastGoodBase()); }

// ---------------------------------------------------------------- trimming

int TBrikAbstract::FirstUntrimmed() const {
  for (int i = 1; i <= FNoOfBases; ++i)
    if (!CellsMX[i].Trimmed) return i;
  return 0;
}

int TBrikAbstract::GoodQVStart() const {
  const int f = FirstUntrimmed();
  // With every cell trimmed, the middle is returned (7 bases give 3). Otherwise the first
  // untrimmed cell must come before the last cell.
  if (f == 0) return FNoOfBases / 2;
  VASSERT_MSG(f < FNoOfBases, "All bases have been marked as 'low quality' for sample " + ScreenName() +
                                  "\r\nThis will result in a null length sample!\r\ngetGoodQVStart");
  return f;
}

int TBrikAbstract::LastGoodBase() const {
  for (int i = FNoOfBases; i >= 1; --i)
    if (!CellsMX[i].Trimmed) return i;
  // Returns -1 when every cell is trimmed.
  return -1;
}

void TBrikAbstract::SetGoodQVStart(int Value) {
  // Example: with 100 bases and good region 20 .. 80, Value 90 gives 90 .. 90 and Value 30 gives
  // 30 .. 80.
  VASSERT_MSG(Value >= 1 && Value < FNoOfBases, NullLengthMessage(ScreenName()));
  // The end is the last good base from before the write (at least Value). Taken after cells
  // 1 .. Value - 1 are trimmed, a start past the old end would leave no good base at all: a
  // null-length sample, which NoOfGoodBases and the assembly refuse.
  SetGoodRegion(Value, std::max(LastGoodBase(), Value));
}

void TBrikAbstract::SetLastGoodBase(int Value) {
  VASSERT_MSG(Value >= 1 && Value <= FNoOfBases, NullLengthMessage(ScreenName()));
  // With all cells trimmed, the start falls back to the middle (at least 1). It is then lowered to
  // Value, so 10 trimmed bases and Value 3 give the region 3 .. 3.
  int start = FirstUntrimmed();
  if (start == 0) start = std::max(FNoOfBases / 2, 1);
  SetGoodRegion(std::min(start, Value), Value);
}

void TBrikAbstract::SetGoodRegion(int Start, int End) {
  VASSERT_MSG(Start >= 1 && Start <= End && End <= FNoOfBases, NullLengthMessage(ScreenName()));
  // Every flag is rewritten, which replaces any earlier trimming. The letters stay, so only the
  // good-bases cache goes stale.
  for (int i = 1; i <= FNoOfBases; ++i) CellsMX[i].Trimmed = i < Start || i > End;
  DirtyGoodBases = true;
}

int TBrikAbstract::NoOfGoodBases() const {
  // Example: good region 20 .. 80 holds 61 bases.
  const int n = LastGoodBase() - GoodQVStart() + 1;
  VASSERT_MSG(n > 0, "TBrikAbstract.NoOfGoodBases <= 0");
  return n;
}

double TBrikAbstract::GoodBasesPercent() const {
  return PercentF(NoOfGoodBases(), FNoOfBases);
}

std::string TBrikAbstract::GoodBasesRC() { return ReverseComplement(GoodBases()); }

// ---------------------------------------------------------------- vectors

void TBrikAbstract::VectorsClearColor() {
  TBasicSample::VectorsClearColor();
  // The loop starts at 1 to skip slot 0.
  for (size_t i = 1; i < CellsMX.size(); ++i) CellsMX[i].Vector = false;
}

void TBrikAbstract::DetectVectors() {
  TBasicSample::DetectVectors();
  // The base class fills Vectors first, and a side whose Starts is 0 or less was not found. A
  // match that runs past the last base is cut at FNoOfBases. Cells are only flagged here, never
  // unflagged.
  for (const RDetectedVector* v : {&Vectors.Left, &Vectors.Right}) {
    if (v->Starts <= 0) continue;
    const int last = std::min(static_cast<int>(v->Ends), FNoOfBases);
    for (int i = v->Starts; i <= last; ++i) CellsMX[i].Vector = true;
  }
}

std::string TBrikAbstract::VectorAtBase(int p) const {
  const RDetectedVector& l = Vectors.Left;
  const RDetectedVector& r = Vectors.Right;
  // The left vector is checked first, and a base outside both vectors gives an empty string.
  if (l.Starts <= p && p <= l.Ends) return l.Name;
  if (r.Starts <= p && p <= r.Ends) return r.Name;
  return {};
}

void TBrikAbstract::CleanFromTo(int& iFrom, int& iTo) const {
  // Keep means the found vector parts stay inside the good region; otherwise the range runs from
  // after the left vector to before the right one. Example: with good region 10 .. 400, left
  // vector 5 .. 30 and right vector 380 .. 420, Keep gives 10 .. 400 and no Keep gives 31 .. 379.
  const bool keep = Vectors.Detector ? Vectors.Detector->Keep : true;
  const int start = GoodQVStart();
  const int last = LastGoodBase();
  const RDetectedVector& l = Vectors.Left;
  const RDetectedVector& r = Vectors.Right;
  if (keep) {
    iFrom = (l.Starts > 0 && l.Starts >= start) ? l.Starts : start;
    iTo = (r.Ends > 0 && r.Ends <= last) ? r.Ends : last;
  } else {
    iFrom = (l.Ends > 0 && l.Ends >= start) ? l.Ends + 1 : start;
    iTo = (r.Starts > 0 && r.Starts <= last) ? r.Starts - 1 : last;
  }
}

std::string TBrikAbstract::GoodBasesNoVector() {
  int from = 0, to = 0;
  CleanFromTo(from, to);
  const std::string& b = Bases();
  // The range is clamped to the letters, and an empty range gives an empty string.
  from = std::max(from, 1);
  to = std::min(to, static_cast<int>(b.size()));
  if (from > to) return {};
  return b.substr(static_cast<size_t>(from) - 1, static_cast<size_t>(to - from + 1));
}

bool TBrikAbstract::BaseIsStriked(int p) const {
  // Without a detector, as in CleanFromTo, the vectors are kept.
  const bool keep = Vectors.Detector ? Vectors.Detector->Keep : true;
  const RDetectedVector& l = Vectors.Left;
  const RDetectedVector& r = Vectors.Right;
  // With Keep, the struck bases lie outside the vectors; without Keep, they lie inside them.
  if (keep) return (l.Starts > 0 && p < l.Starts) || (r.Starts > 0 && p > r.Ends);
  return (l.Starts > 0 && p <= l.Ends) || (r.Starts > 0 && p >= r.Starts);
}

bool TBrikAbstract::HasAmbiguousBases() const {
  for (int i = 1; i <= FNoOfBases; ++i) {
    switch (UpAscii(CellsMX[i].Base)) {
      // IUPAC ambiguity codes plus N, in either case.
      case 'B': case 'D': case 'H': case 'K': case 'M': case 'R':
      case 'S': case 'V': case 'W': case 'Y': case 'N':
        return true;
      default:
        break;
    }
  }
  return false;
}

void TBrikAbstract::Ulimination() {
  std::string s = Bases();
  // U becomes T in place, so the length is unchanged as SetBases requires.
  for (char& c : s)
    if (c == 'U' || c == 'u') c = 'T';
  SetBases(s);
}

// ---------------------------------------------------------------- edits

void TBrikAbstract::InsertSampleAt(int Pos) {
  VASSERT(HasChroma() && Pos >= 1 && Pos <= FSamples + 1);
  // The new sample copies the heights of the sample at Pos, or of the last sample when appending,
  // and starts unlinked.
  RSample fresh{};
  if (Pos <= FSamples) fresh = Chroma[Pos];
  else if (Pos > 1) fresh = Chroma[Pos - 1];
  fresh.Ptr2Base = 0;
  Chroma.insert(Chroma.begin() + Pos, fresh);
  ++FSamples;
  // Cells whose peak is at or after Pos move one sample right. The bool adds 0 or 1, and slot 0 is
  // included.
  for (RCell& c : CellsMX) c.Ptr2Smpl += c.Ptr2Smpl >= Pos;
}

void TBrikAbstract::InsertBase(char NewBase, int QV, int BeforeBase) {
  VASSERT_MSG(BeforeBase >= 1 && BeforeBase <= FNoOfBases + 1,
              "TBrikAbstract.InsertBase - Index:" + std::to_string(BeforeBase) +
                  "  NoOfBas:" + std::to_string(FNoOfBases));
  if (BeforeBase == 1) {
    AppendBaseAtBeg(NewBase, QV);
    return;
  }
  int peak = 0;
  if (HasChroma()) {
    // The new peak goes halfway between the neighbouring peaks, using the last sample when
    // appending. Peaks 100 and 112 give 106. Peaks 100 and 101 give 100, which equals a, so sample
    // 101 is inserted instead.
    const int a = CellsMX[BeforeBase - 1].Ptr2Smpl;
    const int b = (BeforeBase - 1 == FNoOfBases) ? FSamples : CellsMX[BeforeBase].Ptr2Smpl;
    const int m = a + (b - a) / 2;
    // No free sample between the two peaks (or, around unlinked cells, the midway sample is
    // another cell's peak): the trace gets one more sample for the new peak.
    if (m == a || m == b || m < 1 || m > FSamples || Chroma[m].Ptr2Base != 0) {
      // The insert shifts the existing peaks at or after m + 1 one sample right, which leaves
      // sample m + 1 free for the new cell.
      InsertSampleAt(m + 1);
      peak = m + 1;
    } else {
      peak = m;
    }
    // By value, not by position: every sample keeps pointing at the same cell, in any order.
    for (RSample& r : Chroma) r.Ptr2Base += r.Ptr2Base >= BeforeBase;
  }
  RCell c{};
  c.Base = NewBase;
  c.QV = ClampQV(QV);
  // The new cell takes the trimming of the cell before it, so an insert inside the good region
  // stays good.
  c.Trimmed = CellsMX[BeforeBase - 1].Trimmed;
  // A reset cell keeps the column's mutation class of the cell it displaces.
  if (BeforeBase <= FNoOfBases) c.CtgMutation = CellsMX[BeforeBase].CtgMutation;
  CellsMX.insert(CellsMX.begin() + BeforeBase, c);
  ++FNoOfBases;
  // Linking comes after all shifting, so the new link is not shifted again.
  if (HasChroma()) LinkBase2Sample(BeforeBase, peak);
  DirtyBases = true;
}

void TBrikAbstract::AppendBaseAtBeg(char NewBase, int QV) {
  if (HasChroma()) {
    // The trace grows by 12 default samples at its end. Every linked sample's cell number goes up
    // by one because all cells move right.
    Chroma.resize(static_cast<size_t>(FSamples) + 13, RSample{});
    FSamples += 12;
    for (int s = 1; s <= FSamples; ++s)
      if (Chroma[s].Ptr2Base > 0) ++Chroma[s].Ptr2Base;
    // Sample 1 already under a peak: the new first base gets a sample of its own (13 samples in
    // all, not 12). Linking it to that sample would take the peak from the old first base,
    // whose cell would then point at a sample that points elsewhere.
    if (Chroma[1].Ptr2Base != 0) InsertSampleAt(1);
  }
  // A model with no cells gets its slot 0 first.
  if (CellsMX.empty()) CellsMX.resize(1, RCell{});
  RCell c{};
  c.Base = NewBase;
  c.QV = ClampQV(QV);
  if (FNoOfBases >= 1) {
    c.Trimmed = CellsMX[1].Trimmed;
    c.CtgMutation = CellsMX[1].CtgMutation;
  }
  CellsMX.insert(CellsMX.begin() + 1, c);
  ++FNoOfBases;
  if (HasChroma()) LinkBase2Sample(1, 1);
  DirtyBases = true;
  // Vector positions are counted in bases, so the search runs again after the shift.
  DetectVectors();
}

void TBrikAbstract::AppendCellAtEnd(const RCell& Value) {
  if (CellsMX.empty()) CellsMX.resize(1, RCell{});
  RCell c = Value;
  // The new cell takes the trimming of the current last cell.
  if (FNoOfBases >= 1) c.Trimmed = CellsMX[FNoOfBases].Trimmed;
  // A peak pointer means nothing without this sample's own chromatogram.
  c.Ptr2Smpl = 0;
  CellsMX.push_back(c);
  ++FNoOfBases;
  if (HasChroma()) {
    // 24 samples are appended, and the new base peaks at the 13th of them: 1000 samples become
    // 1024, with the peak at 1013.
    Chroma.resize(static_cast<size_t>(FSamples) + 25, RSample{});
    FSamples += 24;
    LinkBase2Sample(FNoOfBases, FSamples - 11);
  }
  DirtyBases = true;
}

void TBrikAbstract::AppendBaseAtEnd2(char NewBase, int QV) {
  RCell c{};
  c.Base = NewBase;
  c.QV = ClampQV(QV);
  AppendCellAtEnd(c);
}

void TBrikAbstract::RemoveBase(int p) {
  CheckCell(p, "RemoveBase");
  if (HasChroma()) {
    const int peak = CellsMX[p].Ptr2Smpl;
    // The peak is unlinked only if it still points at this cell; samples of later cells then point
    // one lower.
    if (peak >= 1 && peak <= FSamples && Chroma[peak].Ptr2Base == p) Chroma[peak].Ptr2Base = 0;
    for (RSample& r : Chroma) r.Ptr2Base -= r.Ptr2Base > p;
  }
  CellsMX.erase(CellsMX.begin() + p);
  --FNoOfBases;
  DirtyBases = true;
}

// Removal is offered only on samples of at least 10 bases.
bool TBrikAbstract::RemoveBasePossible(int p) const { return FNoOfBases > 9 && p >= 1 && p <= FNoOfBases; }

void TBrikAbstract::RemoveAllGaps() {
  // Walking downward means each removal shifts only cells already visited.
  for (int i = FNoOfBases - 1; i >= 1; --i)
    if (CellsMX[i].Base == '-') RemoveBase(i);
}

void TBrikAbstract::ReplaceBase(int p, char Letter, int QV) {
  // The QV is written only when it differs.
  if (getQV(p) != QV) setQV(p, QV);
  setBase(p, Letter);
}

void TBrikAbstract::ReplaceBase2Gap(int p) { ReplaceBase(p, '-', 0); }

void TBrikAbstract::SwapCells(int I, int J) {
  CheckCell(I, "SwapCells");
  CheckCell(J, "SwapCells");
  std::swap(CellsMX[I], CellsMX[J]);
  // Each cell takes its peak along, so the peaks point back to the cells' new places.
  for (int i : {I, J}) {
    const int s = CellsMX[i].Ptr2Smpl;
    if (HasChroma() && s >= 1 && s <= FSamples) Chroma[s].Ptr2Base = i;
  }
  DirtyBases = true;
}

void TBrikAbstract::EditBase(int p, char NewBase, int32_t EditMxIndex) {
  CheckCell(p, "EditBase");
  // EdtOrig 0 means the cell was never edited, so only the first edit records the original letter.
  if (CellsMX[p].EdtOrig == 0) CellsMX[p].EdtOrig = CellsMX[p].Base;
  setBase(p, NewBase);
  CellsMX[p].EditPtr = EditMxIndex;
  // The letters changed, so the vectors are searched again.
  DetectVectors();
}

void TBrikAbstract::EditBase(int p, char NewBase, int32_t EditMxIndex, TMismStat Status) {
  CheckCell(p, "EditBase");
  if (CellsMX[p].EdtOrig == 0) CellsMX[p].EdtOrig = CellsMX[p].Base;
  setBase(p, NewBase);
  CellsMX[p].EditPtr = EditMxIndex;
  setMismatch(p, Status);
  DetectVectors();
}

void TBrikAbstract::ReinsertGoodBases(const std::string& NewMiddle) {
  const std::string& b = Bases();
  const int start = GoodQVStart();
  const int last = LastGoodBase();
  // The text is the trimmed left part, then NewMiddle in place of the good region, then the
  // trimmed right part. Each '^' inserts a gap before cell i + 1. Example: "AAGCTT" with good
  // region 3 .. 4 and NewMiddle "G^C" gives "AAG^CTT", so a gap goes before cell 4. Left to right,
  // each insert shifts later cells by one, which keeps later text indices equal to cell numbers.
  std::string text = b.substr(0, static_cast<size_t>(std::max(start - 1, 0)));
  text += NewMiddle;
  if (last < FNoOfBases) text += b.substr(static_cast<size_t>(std::max(last, 0)));
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '^') InsertBase('-', 0, static_cast<int>(i) + 1);
}

void TBrikAbstract::Reverse() {
  FReversed = !FReversed;
  const int n = FNoOfBases;
  if (HasChroma()) {
    std::vector<RSample> rev(Chroma.size(), RSample{});
    for (int i = 1; i <= FSamples; ++i) {
      const RSample& s = Chroma[i];
      // Sample i moves to FSamples - i + 1 with A and T and with C and G swapped, giving the
      // complement strand's traces. Its cell number is mirrored the same way.
      RSample& d = rev[static_cast<size_t>(FSamples - i + 1)];
      d.HeightA = s.HeightT;
      d.HeightC = s.HeightG;
      d.HeightG = s.HeightC;
      d.HeightT = s.HeightA;
      d.Ptr2Base = s.Ptr2Base > 0 ? n - s.Ptr2Base + 1 : 0;
    }
    Chroma.swap(rev);
  }
  if (n >= 1) {
    std::reverse(CellsMX.begin() + 1, CellsMX.end());
    for (int i = 1; i <= n; ++i) {
      RCell& c = CellsMX[i];
      c.Base = ComplementBase(c.Base);
      // Example: with 100 bases and 1200 samples, cell 1 with peak 10 becomes cell 100 with peak
      // 1191.
      if (HasChroma() && c.Ptr2Smpl > 0) c.Ptr2Smpl = FSamples - c.Ptr2Smpl + 1;
    }
    DirtyBases = true;
    // The cache is rebuilt at once, so OnChange fires for the reversed letters.
    buildBases();
  }
  // The vectors are searched again on the reversed letters.
  DetectVectors();
}
