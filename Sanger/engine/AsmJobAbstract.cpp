/*
 * Keeps the job's ordered list of sample lines and maps each column of the assembly matrix to a
 * base position inside each line. The reference, when present, is always at index 0 and the
 * contig, when present, is always the last line; PlaceSample, RefExists, ContigExists and
 * ContigLine all rely on that order. Cell reads and writes check the line and column, convert the
 * column into the line's 1-based base position and pass the call on to the line. Contig edits are
 * numbered into EditMx, and TotalMismatches follows the contig's unsolved cells through
 * SetMismatch. Loading, saving the contig and moving files into side folders all report through
 * Log.
 */
#include "AsmJobAbstract.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

#include "AtomicFile.h"
#include "Buckets.h"
#include "ImporterUnivRec.h"
#include "ReadFasta.h"
#include "StrGridModel.h"
#include "VantorAssert.h"
#include "VantorTPU.h"
#include "VectorProcessing.h"
#include "cIO.h"

namespace {

// The file name without its folder.
std::string NameOnly(const std::string& Path) {
  // Only '/' splits the path. "a/b/c.ab1" gives "c.ab1", and a name with no '/' comes back whole.
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

}  // namespace

// A mode that is not among these cases leaves Caption as it was.
void AlignmentModeCaption(TAlignmentMode Mode, std::string& Caption) {
  switch (Mode) {
    case alAssembly: Caption = "Sequence assembly"; break;
    case alMutSame1: Caption = "MD, Same org multiploid, With cloning"; break;
    case alMutSame2: Caption = "MD, Same org diploid, Without cloning"; break;
    case alMutHaplo3: Caption = "MD, Diff org haploids"; break;
    case alMutDiff4: Caption = "MD, Diff org multiploids, With cloning"; break;
    case alMutDiff5: Caption = "MD, Diff org diploids, Without cloning"; break;
  }
}

// ---------------------------------------------------------------- life

TAsmJobAbst::TAsmJobAbst() {
  Log.SetVerbosity(1);
  InitEngTrim(EngTrim);
  InitEngScor(EngScor);
  InitEngAsm(EngAsm);
  InitEngSNP(EngSNP);
  // The engine settings are set up first and ResetAbst clears only the list state, so a later
  // Reset keeps the settings that were set up here.
  ResetAbst();
}

TAsmJobAbst::~TAsmJobAbst() = default;

void TAsmJobAbst::Reset() { ResetAbst(); }

void TAsmJobAbst::ResetAbst() {
  FLines.clear();
  Log.Clear();
  SmplUnAssem.Clear();
  SmplInvalid.Clear();
  ContigPrefix = "?";
  ContigExt = "?";
  ProjName = "?";
  FEditCounter = 0;
  // Entry 0 is a blank slot, so edit number n indexes EditMx[n] directly and an edit point of 0
  // stands for no contig edit.
  EditMx.assign(1, REdit{});
  InitialFiles = 0;
  TotalMismatches = 0;
  InvalidSmples = 0;
  LowQualityInput = false;
}

// ---------------------------------------------------------------- the list

void TAsmJobAbst::Add(std::unique_ptr<TBrikObjEx> Sample) {
  VASSERT(Sample != nullptr);
  // Appends after every existing line, even after a contig. PlaceSample is the call that keeps the
  // contig last.
  FLines.push_back(std::move(Sample));
}

void TAsmJobAbst::Insert(int Index, std::unique_ptr<TBrikObjEx> Sample) {
  VASSERT(Sample != nullptr);
  // Index may equal Count(), which appends.
  VASSERT_MSG(Index >= 0 && Index <= Count(), "TAsmJobAbst.Insert. Index: " + std::to_string(Index));
  FLines.insert(FLines.begin() + Index, std::move(Sample));
}

std::unique_ptr<TBrikObjEx> TAsmJobAbst::Extract(int Line) {
  CheckLine(Line, "TAsmJobAbst.Extract");
  // The line is moved out before the erase, so the caller receives the object while the vector
  // only drops an empty slot.
  std::unique_ptr<TBrikObjEx> s = std::move(FLines[static_cast<size_t>(Line)]);
  FLines.erase(FLines.begin() + Line);
  // Neighbour lists point at lines they do not own; none may keep a line that left the job.
  for (const auto& other : FLines) std::erase(other->VeciniList, s.get());
  return s;
}

int TAsmJobAbst::IndexOf(const TBrikObjEx* Sample) const {
  // Compares pointers, so only the very same object matches. Returns -1 when the sample is not in
  // the job.
  for (int i = 0; i < Count(); ++i)
    if (FLines[static_cast<size_t>(i)].get() == Sample) return i;
  return -1;
}

// ---------------------------------------------------------------- loading

int TAsmJobAbst::LoadSample(const std::string& FileName, bool IsRef) {
  // Returns 1 on success. It returns -1 for a missing file, a project file or a reference with
  // several sequences, and 0 for a dropped multi-record reference. Any other failure passes on the
  // importer's own result. LoadSamples lists only -1 as invalid.
  if (IsRef)
    Log.AddInfo("\r\n Reference: " + FileName);
  else
    Log.AddInfo("    " + FileName);

  if (!FileExists(FileName)) {
    Log.AddWarn("    File does not exist!");
    return -1;
  }
  if (IsProject(FileName)) {
    Log.AddInfo("    This is a project file. You cannot assemble it.");
    Log.AddHint("    Hint: Double click a project file to load it.");
    return -1;
  }
  if (IsRef) {
    // A multi-record reference is dropped with 0 rather than -1, so it is not treated as an
    // invalid sample.
    if ((IsFASTA(FileName) && CountFastaRecords(FileName) > 1) || (IsGBK(FileName) && CountGbkRecords(FileName) > 1)) {
      Log.AddError(" You cannot use multiFasta/multiGbk files as reference!");
      Log.AddWarn(" Reference file dropped.");
      Log.AddWarn(" ");
      return 0;
    }
    // Only one reference may exist at a time. LoadReference removes the old one before it calls
    // here.
    VASSERT_MSG(!RefExists(), "LoadSample-Internal error: Only one reference can be loaded at a time!");
  }

  TUniversalImporter importer;
  importer.EngTrim = EngTrim;
  importer.RecallNPeaks = RecallNPeaks;
  importer.BuildBriks = btAll;
  importer.UseNameAsComment = false;
  if (MaximImport > 0) importer.MaximImport = MaximImport;
  // With alternation on, each load uses the current flip value and then inverts it. If
  // IntBsCalFlip starts false, the first file loads without recomputed QVs, the second with them,
  // and so on.
  if (UseAlternBsClr) {
    importer.RecomputeQVs = IntBsCalFlip;
    IntBsCalFlip = !IntBsCalFlip;
  } else {
    importer.RecomputeQVs = RecomputeQVs;
  }
  const int result = importer.AppendSamples(FileName, true);
  Log.Append(importer.Log, 0);
  if (result != 1) {
    Log.AddWarn("    Sample cannot be loaded. Removed from current job.");
    Log.AddWarn(" ");
    return result;
  }
  // The briks are still owned by the importer, so returning here discards them with it.
  if (IsRef && importer.Briks() > 1) {
    Log.AddError("    The reference file contains more than one sequence! Probably it is a multiFasta file.");
    return -1;
  }

  // Every brik of the file is set up with the job's settings and colours and then handed to the
  // job.
  for (std::unique_ptr<TBrikObjEx>& owned : importer.TakeAllBrks()) {
    TBrikObjEx& s = *owned;
    s.IsReference = IsRef;
    s.MetaData = MetaData;
    s.EngSNP = EngSNP;
    s.ShowMutations = InMutationMode();
    const TBioFileType kind = s.ParentObject();
    if (kind == bfTXT || kind == bfSEQ || kind == bfFAS || kind == bfGBK) s.Ulimination();
    AssignJobColors(s);
    const double good = s.GoodBasesPercent();
    LowQualityInput = good < 25;
    if (LowQualityInput)
      Log.AddWarn("    The quality of this sample is extremely poor. Only " + Real2Str(1, good) +
                  "% of the bases were left after end trimming.");
    // Double peaks are searched only in a mutation mode, with the single-chroma viewer, for
    // samples that carry a chromatogram.
    if (InMutationMode() && ViewerType == viSingleChroma && s.HasChroma()) s.DetectDoublePeaks();
    // s still names the same object after the move, now owned by FLines, so the log lines below
    // can read it.
    PlaceSample(std::move(owned), IsRef);
    Log.AddInfo("     " + s.ShowBases());
    if (s.QVExist()) Log.AddInfo("     " + s.ShowBasesAfterTrim());
    Log.AddVerb("     " + s.ShowQVExist());
    Log.AddInfo("     " + s.ShowEstimatedQuality());
    Log.AddInfo(" ");
  }
  return 1;
}

void TAsmJobAbst::PlaceSample(std::unique_ptr<TBrikObjEx> Sample, bool IsRef) {
  // The reference goes to index 0. After that, RefExists and ReferenceBrk find it there.
  if (IsRef) {
    Insert(0, std::move(Sample));
  } else if (ContigExists()) {
    // Before the last input line; never above the reference.
    Insert(std::max(ContigLine() - 1, FirstSampleLine()), std::move(Sample));
  } else {
    Add(std::move(Sample));
  }
}

void TAsmJobAbst::LoadSamples(const TTSL& Files) {
  SmplInvalid.Clear();
  // Counts every name given, including the unsupported ones skipped below.
  InitialFiles = Files.Count();
  Log.AddInfo(" ");
  Log.AddInfo("   Input samples: ");
  for (int i = 0; i < Files.Count(); ++i) {
    const std::string& name = Files[i];
    Log.AddInfo(" ");
    if (Hooks.Progress)
      Hooks.Progress("Current task: Importing sample " + NameOnly(name) + "   [" +
                     std::to_string(i + 1) + "/" + std::to_string(Files.Count()) + "]");
    // Unsupported files are skipped without a log entry and are not listed as invalid.
    if (!IsSupportedFile(name)) continue;
    // Only -1 marks a file as invalid. ReportInvalid may then move or copy those files into the
    // invalid folder.
    if (LoadSample(name) == -1) SmplInvalid.Add(name);
  }
  Log.AddInfo(" ");
  if (!AllLinesHaveQV())
    Log.AddHint(" Not all samples have quality values (QV) attached! Better results can be generated if all "
                "assembled samples contain QV information.");
  ReportInvalid();
}

void TAsmJobAbst::LoadSamplesFromFolder(const std::string& Folder, const std::string& Masks) {
  LoadSamples(ListFilesOf(Folder, Masks, true));
}

void TAsmJobAbst::LoadReference(const std::string& FileName) {
  // The old reference is removed even if the new file then fails to load, and an empty name only
  // removes it.
  if (TBrikObjEx* ref = ReferenceBrk()) RemoveLine(ref);
  if (FileName.empty()) return;
  if (FileExists(FileName) && IsSupportedFile(FileName) && LoadSample(FileName, true) == 1) {
    FReferenceName = FileName;
  } else {
    FReferenceName.clear();
    Log.AddWarn("Cannot load reference file: " + FileName);
  }
}

// Looks only at the first line, because a reference is always placed at index 0.
bool TAsmJobAbst::RefExists() const { return !FLines.empty() && FLines.front()->IsReference; }

TBrikObjEx* TAsmJobAbst::ReferenceBrk() const {
  if (RefExists()) return FLines.front().get();
  // No reference at index 0, so no line may carry the flag at all.
  for (const auto& s : FLines)
    VASSERT_MSG(!s->IsReference,
                "TAsmJobAbst.getReference-Internal error: The reference must be always on the first position!");
  return nullptr;
}

// ---------------------------------------------------------------- lines

void TAsmJobAbst::CheckLine(int Line, const char* Where) const {
  VASSERT_MSG(Line >= 0 && Line < Count(), std::string(Where) + ". Line: " + std::to_string(Line));
}

void TAsmJobAbst::CheckCol(int Col) const {
  VASSERT_MSG(Col >= 0 && Col < CellCount(),
              "Matrix col: " + std::to_string(Col) + ".  CellCount: " + std::to_string(CellCount()));
}

bool TAsmJobAbst::ColInMatrix(int Col, int Line) const {
  // A column the line itself reaches is inside the matrix; only other columns need the count,
  // which walks every line.
  return Col >= 0 && (Col <= FLines[static_cast<size_t>(Line)]->AsmEnd() || Col < CellCount());
}

void TAsmJobAbst::CheckCol(int Col, int Line) const {
  // The full check, which walks every line, runs only when the quick test has failed.
  if (!ColInMatrix(Col, Line)) CheckCol(Col);
}

TBrikObjEx* TAsmJobAbst::getBrk(int Line) const {
  CheckLine(Line, "TAsmJobAbst.getBrk");
  TBrikObjEx* s = FLines[static_cast<size_t>(Line)].get();
  VASSERT_MSG(s != nullptr, "TAsmJobAbst.getBrk is NIL");
  return s;
}

bool TAsmJobAbst::ContigExists() const { return !FLines.empty() && FLines.back()->IsContig; }

TBrikObjEx* TAsmJobAbst::Contig() const {
  VASSERT_MSG(!FLines.empty(), "Contig does not exist!");
  TBrikObjEx* c = FLines.back().get();
  VASSERT_MSG(c->IsContig, "[TAsmJobAbst.Contig] The object at this line is not a contig!");
  return c;
}

int TAsmJobAbst::ContigLine() const {
  VASSERT_MSG(ContigExists(), "Contig does not exist!");
  return Count() - 1;
}

int TAsmJobAbst::InputLines() const { return ContigExists() ? Count() - 1 : Count(); }

int TAsmJobAbst::InputLinesNoRef() const { return RefExists() ? InputLines() - 1 : InputLines(); }

// The matrix width is the highest AsmEnd plus one. An empty job gives 0.
int TAsmJobAbst::CellCount() const {
  int last = -1;
  for (const auto& s : FLines) last = std::max(last, s->AsmEnd());
  return last + 1;
}

// ---------------------------------------------------------------- cells

int TAsmJobAbst::Cell2BrkBasePos(int Col, int Line) const {
  VASSERT_MSG(Line >= 0 && Line < Count(), "TAsmJobAbst.Cell2BrkBasePos. Line: " + std::to_string(Line));
  VASSERT_MSG(ColInMatrix(Col, Line), "TAsmJobAbst.Cell2BrkBasePos. Col: " + std::to_string(Col));
  return Cell2BrkBasePos(Col, *FLines[static_cast<size_t>(Line)]);
}

// Gives a 1-based position. A line with AsmOffset 5 maps column 5 to base 1 and column 7 to base
// 3.
int TAsmJobAbst::Cell2BrkBasePos(int Col, const TBrikObj& Sample) const { return Col - Sample.AsmOffset() + 1; }

bool TAsmJobAbst::CellHasBase(int Col, int Line) const {
  CheckLine(Line, "TAsmJobAbst.CellHasBase");
  return CellHasBase(*FLines[static_cast<size_t>(Line)], Col);
}

bool TAsmJobAbst::CellHasBase(const TBrikObj& Sample, int Col) const {
  // Both ends are inclusive: the first and the last column of the line hold bases.
  return Col >= Sample.AsmOffset() && Col <= Sample.AsmEnd();
}

int TAsmJobAbst::BasePosInside(int Col, int Line) const {
  CheckCol(Col, Line);
  const int p = Cell2BrkBasePos(Col, Line);
  const int n = FLines[static_cast<size_t>(Line)]->NoOfBases();
  // The position must fall inside the line's own bases, a stricter test than the column being in
  // the matrix.
  VASSERT_MSG(p >= 1 && p <= n, "BrkBasePos: " + std::to_string(p) + ".   NrOfBases: " + std::to_string(n));
  return p;
}

RCell TAsmJobAbst::Cell(int Col, int Line) const {
  CheckLine(Line, "TAsmJobAbst.Cell");
  CheckCol(Col, Line);
  // A column outside the line's span is not an error here: it gives a default cell whose Base is
  // '?'.
  if (!CellHasBase(Col, Line)) {
    RCell c{};
    c.Base = '?';
    return c;
  }
  return FLines[static_cast<size_t>(Line)]->Cell(Cell2BrkBasePos(Col, Line));
}

void TAsmJobAbst::CellSet(int Col, int Line, const RCell& Value) {
  CheckLine(Line, "TAsmJobAbst.CellSet");
  FLines[static_cast<size_t>(Line)]->CellSet(BasePosInside(Col, Line), Value);
}

void TAsmJobAbst::CellSetP(int Col, int Line, const RCell& Value) {
  CheckLine(Line, "TAsmJobAbst.CellSetP");
  FLines[static_cast<size_t>(Line)]->CellSetP(BasePosInside(Col, Line), Value);
}

uint8_t TAsmJobAbst::CellQV(int Col, int Line) const {
  CheckLine(Line, "TAsmJobAbst.CellQV");
  return FLines[static_cast<size_t>(Line)]->getQV(BasePosInside(Col, Line));
}

bool TAsmJobAbst::CellGray(int Col, int Line) const {
  CheckLine(Line, "TAsmJobAbst.CellGray");
  return FLines[static_cast<size_t>(Line)]->getBaseGr(BasePosInside(Col, Line));
}

bool TAsmJobAbst::CellGrayEx(int Col, int Line) const {
  // A cell the line does not cover counts as gray, so ColumnIsGray can treat empty cells as blank.
  if (!CellHasBase(Col, Line)) return true;
  return CellGray(Col, Line);
}

bool TAsmJobAbst::CellIsNotBlank(int Col, int Line) const {
  return CellHasBase(Col, Line) && !CellGray(Col, Line);
}

bool TAsmJobAbst::CellIsMutant(int Col, int Line) const {
  if (!CellHasBase(Col, Line)) return false;
  return FLines[static_cast<size_t>(Line)]->CellIsMutant(BasePosInside(Col, Line));
}

char TAsmJobAbst::getBase(int Col, int Line) const {
  CheckLine(Line, "TAsmJobAbst.getBase");
  CheckCol(Col, Line);
  // Returns 0 for a column the line does not cover, rather than asserting.
  if (!CellHasBase(Col, Line)) return 0;
  return FLines[static_cast<size_t>(Line)]->getBase(Cell2BrkBasePos(Col, Line));
}

void TAsmJobAbst::setBase(int Col, int Line, char Value) {
  CheckLine(Line, "TAsmJobAbst.setBase");
  FLines[static_cast<size_t>(Line)]->setBase(BasePosInside(Col, Line), Value);
}

char TAsmJobAbst::getSnpOrig(int Col, int Line) const {
  CheckLine(Line, "TAsmJobAbst.getSnpOrig");
  return FLines[static_cast<size_t>(Line)]->getSnpOrig(BasePosInside(Col, Line));
}

void TAsmJobAbst::setSnpOrig(int Col, int Line, char Value) {
  CheckLine(Line, "TAsmJobAbst.setSnpOrig");
  FLines[static_cast<size_t>(Line)]->setSnpOrig(BasePosInside(Col, Line), Value);
}

// Asserts through ContigLine when there is no contig.
char TAsmJobAbst::getCntgBase(int Col) const { return getBase(Col, ContigLine()); }

void TAsmJobAbst::setCntgBase(int Col, char Value) { setBase(Col, ContigLine(), Value); }

TMismStat TAsmJobAbst::getCellMism(int Col, int Line) const {
  CheckLine(Line, "TAsmJobAbst.getCellMism");
  return FLines[static_cast<size_t>(Line)]->getMismatch(BasePosInside(Col, Line));
}

void TAsmJobAbst::setCellMism(int Col, int Line, TMismStat Value) {
  CheckLine(Line, "TAsmJobAbst.setCellMism");
  FLines[static_cast<size_t>(Line)]->setMismatch(BasePosInside(Col, Line), Value);
}

// ---------------------------------------------------------------- column tests

bool TAsmJobAbst::ColumnHasQv(int Col) const {
  // Only sample lines are checked; the reference and the contig are left out. Lines that do not
  // cover the column do not count, so a column no sample covers gives true.
  for (int l = FirstSampleLine(); l < InputLines(); ++l)
    if (CellHasBase(Col, l) && !FLines[static_cast<size_t>(l)]->QVExist()) return false;
  return true;
}

bool TAsmJobAbst::ColumnHasGap(int Col) const {
  for (int l = FirstSampleLine(); l < InputLines(); ++l)
    if (CellHasBase(Col, l) && getBase(Col, l) == '-') return true;
  return false;
}

bool TAsmJobAbst::AllLinesHaveQV() const {
  for (int l = FirstSampleLine(); l < InputLines(); ++l)
    if (!FLines[static_cast<size_t>(l)]->QVExist()) return false;
  return true;
}

bool TAsmJobAbst::ColumnIsGray(int Col) const {
  for (int l = 0; l < InputLines(); ++l)
    if (!CellGrayEx(Col, l)) return false;
  return true;
}

bool TAsmJobAbst::ColumnIsEmpty(int Col) const {
  for (int l = 0; l < InputLines(); ++l)
    if (CellHasBase(Col, l)) return false;
  return true;
}

// ---------------------------------------------------------------- edits

void TAsmJobAbst::EditContigBase(int Col, char NewBase, TMismStat Mismatch) {
  EditBase(Col, ContigLine(), NewBase, Mismatch);
}

void TAsmJobAbst::EditBase(int Col, int Line, char NewBase, TMismStat Mismatch) {
  VASSERT_MSG(Col >= 0, "TAsmJobAbst.EditBase. Col: " + std::to_string(Col));
  CheckLine(Line, "TAsmJobAbst.EditBase");
  TBrikObjEx& s = *FLines[static_cast<size_t>(Line)];
  const int pos = BasePosInside(Col, Line);
  // Only the last line, when it is the contig, makes a numbered matrix entry.
  if (s.IsContig && Line == Count() - 1) {
    ++FEditCounter;
    // The counter is raised first and EditMx is grown to counter+1, so the new entry can be
    // indexed by the edit number.
    EditMx.resize(static_cast<size_t>(FEditCounter) + 1);
    REdit& e = EditMx[static_cast<size_t>(FEditCounter)];
    e.EdtBase = NewBase;
    e.Mismatch = Mismatch;
    // Read before s.EditBase changes the cell, so the entry keeps the base the contig had before
    // the edit.
    e.OrigBase = s.getBase(pos);
    // Every sample line covering the column is marked with the same edit number, which ties its
    // cell to this entry.
    for (int l = FirstSampleLine(); l < InputLines(); ++l)
      if (CellHasBase(Col, l)) FLines[static_cast<size_t>(l)]->setEditPoint(Cell2BrkBasePos(Col, l), FEditCounter);
    s.EditBase(pos, NewBase, FEditCounter, Mismatch);
  } else {
    // A sample's own edit makes no matrix entry; the cell keeps the entry of a contig edit.
    s.EditBase(pos, NewBase, s.getEditPoint(pos), Mismatch);
  }
}

void TAsmJobAbst::SetMismatch(int Col, TMismStat NewStatus) {
  TBrikObjEx& c = *Contig();
  const int pos = BasePosInside(Col, ContigLine());
  const TMismStat old = c.getMismatch(pos);
  // An unchanged status also skips the recolouring.
  if (old == NewStatus) return;
  // TotalMismatches counts contig cells in msMisUnsolved. It changes only on moves between
  // unsolved and normal or solved; any other status leaves the count alone.
  if (NewStatus == msMisUnsolved && (old == msNormal || old == msMisSolved)) ++TotalMismatches;
  if (old == msMisUnsolved && (NewStatus == msNormal || NewStatus == msMisSolved)) --TotalMismatches;
  c.setMismatch(pos, NewStatus);
  // Recolours the contig after its mismatch status has changed.
  c.ComputeColor();
}

// ---------------------------------------------------------------- removal and order

void TAsmJobAbst::RemoveLine(TBrikObjEx* Sample) {
  const int line = IndexOf(Sample);
  VASSERT_MSG(line >= 0, "TAsmJobAbst.RemoveLine - the sample is not in this job");
  RemoveLineAt(line);
}

void TAsmJobAbst::RemoveLineAt(int Line) {
  CheckLine(Line, "TAsmJobAbst.RemoveLineAt");
  // Removing the reference also forgets its file name.
  if (FLines[static_cast<size_t>(Line)]->IsReference) FReferenceName.clear();
  // The unique_ptr that Extract returns is dropped at once, which destroys the line and its
  // neighbour links to it.
  Extract(Line);  // freed here
}

void TAsmJobAbst::RemoveContig() {
  // Reset even when there is no contig, so the count always starts at zero for the next contig.
  TotalMismatches = 0;
  if (ContigExists()) RemoveLineAt(ContigLine());
}

void TAsmJobAbst::SortByOffset() {
  // The stable sort gives what neighbour swaps give: equal offsets keep their order.
  const auto first = FLines.begin() + FirstSampleLine();
  const auto last = FLines.begin() + InputLines();
  std::stable_sort(first, last, [](const std::unique_ptr<TBrikObjEx>& a, const std::unique_ptr<TBrikObjEx>& b) {
    return a->AsmOffset() < b->AsmOffset();
  });
}

// Copies the job's display colours and its vector settings onto the sample. LoadSample calls this
// for each new line.
void TAsmJobAbst::AssignJobColors(TBrikObjEx& Sample) const {
  Sample.BaseColorA = BaseColorA;
  Sample.BaseColorC = BaseColorC;
  Sample.BaseColorG = BaseColorG;
  Sample.BaseColorT = BaseColorT;
  Sample.BaseColorN = BaseColorN;
  Sample.BaseColorGap = BaseColorGap;
  Sample.SetColorBookmarkT(ColorBookmarkT);
  Sample.ColorBookmarkB = ColorBookmarkB;
  Sample.ColorESolvedB = ColorESolvedB;
  Sample.ColorEErrorB = ColorEErrorB;
  Sample.ColorBkg = ColorBkg;
  Sample.FontColor = FontColor;
  Sample.SetRainbowTextClr(RainbowTextClr);
  Sample.Vectors.Detector = VectorDetector;
  Sample.VectorColor = ColorVector;
  Sample.VectorShow = ShowVectors;
}

// ---------------------------------------------------------------- banners

namespace {

uint32_t TickCountMs() {
  using namespace std::chrono;
  // Truncated to 32 bits. The unsigned subtraction in ShowJobEndHeader still gives the right
  // elapsed time across a wrap, as long as the job lasts less than about 49 days.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string NowShortText() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  // %x and %X give the date and time of the current locale. localtime_r fills tm without a shared
  // static buffer.
  const size_t n = std::strftime(buf, sizeof buf, "%x %X", &tm);
  return std::string(buf, n);
}

// ASCII only: everything outside 'a'..'z' comes back unchanged.
char UpBase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The two bases of a two-base code (upper case), "" for any other letter.
std::string TwoBases(char Code) {
  const char* v = DegenerateVariants(UpBase(Code));
  // Accepts only codes that DegenerateVariants expands into exactly two bases. A null result, or
  // one, three or four bases, gives "".
  return v != nullptr && std::strlen(v) == 2 ? v : "";
}

bool IsPlainBase(char c) {
  const char u = UpBase(c);
  return u == 'A' || u == 'C' || u == 'G' || u == 'T';
}

// The other base of a double-peak cell: Code holds a two-base code and Orig one of its bases,
// in either case. 0 when they do not fit (a cell edited after the detection).
char PartnerBase(char Code, char Orig) {
  const std::string bases = TwoBases(Code);
  // Orig must be a plain base and one of the code's two bases. A cell edited after detection fails
  // this test and gives 0, which the reports show as '?'.
  if (bases.empty() || !IsPlainBase(Orig) || bases.find(UpBase(Orig)) == std::string::npos) return 0;
  return ExtractBase(UpBase(Code), UpBase(Orig));
}

// A code of two or three bases: one whose peaks can be compared ('N' and 'X' stand for any).
bool IsAmbiguous(char c) {
  const char u = UpBase(c);
  // 'N' and 'X' are excluded even though they have variants, because they stand for any base.
  return u != 'N' && u != 'X' && DegenerateVariants(u) != nullptr;
}

// "[" + digits + "] " at the start of the name: one record of a multi-record file.
bool IsPartName(const std::string& Name) {
  // "[12] name" passes: digits stop at index 3 on ']', and index 4 is a blank. "[] x" fails
  // because no digit follows '['.
  if (Name.size() < 4 || Name[0] != '[') return false;
  size_t i = 1;
  while (i < Name.size() && Name[i] >= '0' && Name[i] <= '9') ++i;
  return i > 1 && i + 1 < Name.size() && Name[i] == ']' && Name[i + 1] == ' ';
}

bool SameFile(const std::string& A, const std::string& B) {
  std::error_code ec;
  // The error code keeps a missing path from throwing: such a path just gives false.
  return std::filesystem::equivalent(A, B, ec) && !ec;
}

bool SameContent(const std::string& A, const std::string& B) {
  std::error_code ec;
  // Sizes are compared first, so files of different length are never read.
  const auto sa = std::filesystem::file_size(A, ec);
  if (ec) return false;
  const auto sb = std::filesystem::file_size(B, ec);
  if (ec || sa != sb) return false;
  std::string da, db;
  return vantor::ReadFileBytes(A, da) && vantor::ReadFileBytes(B, db) && da == db;
}

bool EntryExists(const std::string& Path) {
  std::error_code ec;
  // symlink_status also sees a dangling link, so its name is treated as taken and never written
  // over.
  return std::filesystem::exists(std::filesystem::symlink_status(Path, ec));
}

}  // namespace

void TAsmJobAbst::ShowJobStartHeader() {
  Log.AddMsg(" ");
  Log.AddMsg(" ");
  Log.AddMsg("    =================================");
  Log.AddMsg("       SEQUENCE ASSEMBLY STARTED");
  if (BatchType != baManual) Log.AddMsg("         [Set " + std::to_string(CurrentSet) + "]");
  Log.AddInfo("         " + NowShortText());
  Log.AddMsg("    =================================");
  Log.AddInfo("    (Press and hold Escape to abort the job)");
  // Start time for the elapsed time reported by ShowJobEndHeader.
  Performance = TickCountMs();
}

void TAsmJobAbst::ShowJobEndHeader() {
  const uint32_t elapsed = TickCountMs() - Performance;
  Log.AddMsg(" ");
  Log.AddMsg("    ===============================");
  Log.AddMsg("         SEQUENCE ASSEMBLY DONE    ");
  Log.AddInfo("            Time: " + Real2Str(3, elapsed / 1000.0) + " sec.");
  Log.AddMsg("    ===============================");
}

// ---------------------------------------------------------------- mutation report

void TAsmJobAbst::ShowMutations2Log() {
  // Plain assembly has no mutation report.
  if (AlignmentMode == alAssembly) return;
  Log.AddInfo(" ");
  Log.AddInfo("    ===============================");
  Log.AddInfo("                 Mutations: ");
  Log.AddInfo("    ===============================");
  Log.AddInfo("     SNP scan distance: " + std::to_string(EngSNP.ScanDistance));
  Log.AddInfo("     SNP area ratio: " + std::to_string(EngSNP.AreaRatio));
  Log.AddInfo("     SNP overlap area: " + std::to_string(EngSNP.OverlapArea));
  Log.AddInfo(" ");
  if (ViewerType == viSingleChroma)
    ReportSingleChromaSnps();
  else
    FillMutationGrid();
}

void TAsmJobAbst::ReportSingleChromaSnps() {
  if (Count() == 0) return;
  TBrikObjEx& s = *getBrk(0);
  Log.AddInfo(" ");
  if (s.HasChroma())
    Log.AddInfo("      Total SNPs: " + std::to_string(s.TotalMutations));
  else
    Log.AddInfo("      SNP not computed (SNP can only be detected in chromatogram files)");
  Log.AddInfo(" ");
  for (int p = 1; p <= s.NoOfBases(); ++p) {
    if (!s.getCellIsSNP(p)) continue;
    const char c = s.getBase(p);
    const char o = s.getSnpOrig(p);
    const char partner = PartnerBase(c, o);
    const std::string x(1, partner ? partner : '?');
    // Shows the cell letter, then its original base over its partner; '?' when PartnerBase finds
    // none.
    Log.AddMsg("      SNP at pos " + std::to_string(p) + ": " + c + "  (" + o + "/" + x + ")");
    Log.AddMsg("      " + x + "/" + o + " area: " + std::to_string(s.getSnpArea(p)) + "%");
    Log.AddMsg("      " + x + "/" + o + " peak overlap: " + std::to_string(s.getSnpOverlap(p)) + "%");
    Log.AddMsg("");
  }
}

void TAsmJobAbst::FillMutationGrid() {
  if (LogMut == nullptr) return;
  TStrGridModel& g = *LogMut;
  // Modes without cloning add area, overlap and peak-height columns, giving 7 columns per line
  // instead of 4.
  const bool sevenCols = AlignmentMode == alMutSame2 || AlignmentMode == alMutDiff5;
  const int k = sevenCols ? 7 : 4;
  const bool hasRef = RefExists();
  const bool ctgPos = AlignmentMode != alMutDiff5;
  const int lines = InputLines();

  // Header row.
  int col = 0;
  const int colRuler = 1;
  const int colRef = hasRef ? 2 : -1;
  const int colCtg = ctgPos ? 2 + (hasRef ? 1 : 0) : -1;
  // Fixed columns come first and each optional one shifts the rest. With a reference and contig
  // positions: 0 No., 1 ruler, 2 reference, 3 contig, 4 base, so the line blocks start at 5. Three
  // lines with 7 columns each make 26 columns.
  const int colBase = 2 + (hasRef ? 1 : 0) + (ctgPos ? 1 : 0);
  const int firstBlock = colBase + 1;
  g.SetRowCount(1);
  g.SetColCount(firstBlock + k * lines);
  g.SetFixedRows(0);
  g.SetFixedCols(1);
  for (col = 0; col < g.ColCount(); ++col) g.SetColWidths(col, g.DefaultColWidth());
  g.HeaderCell(0, "No.", false);
  g.SetColWidths(0, 32);
  g.HeaderCell(colRuler, "Position to ruler", false);
  if (hasRef) g.HeaderCell(colRef, "Pos to reference", false);
  if (ctgPos) g.HeaderCell(colCtg, "Pos to contig", false);
  g.HeaderCell(colBase, "Consens base", false);
  for (int l = 0; l < lines; ++l) {
    const int b = firstBlock + l * k;
    const std::string n = std::to_string(l + 1);
    g.HeaderCell(b, "Seq" + n + " name", false);
    g.SetColWidths(b, 75);
    g.HeaderCell(b + 1, "Seq" + n + " base", false);
    g.HeaderCell(b + 2, "Seq pos" + n, false);
    g.HeaderCell(b + 3, "Seq" + n + " QV", false);
    if (sevenCols) {
      g.HeaderCell(b + 4, "SNP Area Ratio", false);
      g.HeaderCell(b + 5, "SNP Overlap Ratio", false);
      g.SetColWidths(b + 5, 80);
      g.HeaderCell(b + 6, "Peak height", false);
    }
  }
  // The header is built even without a contig; only the rows need one.
  if (!ContigExists()) return;

  // One row per mutant contig column.
  TBrikObjEx& ctg = *Contig();
  int number = 0;
  for (int c = 0; c < CellCount(); ++c) {
    // One row per contig column whose contig cell is marked mutant.
    if (!CellHasBase(ctg, c) || !ctg.CellIsMutant(Cell2BrkBasePos(c, ctg))) continue;
    const int r = g.RowCount();
    g.SetRowCount(r + 1);
    g.FixFixedRow();
    g.SetCells(0, r, std::to_string(++number));
    g.SetCells(colRuler, r, std::to_string(c - FRulerOffset + 1));
    if (hasRef) g.SetCells(colRef, r, std::to_string(c - getBrk(0)->AsmOffset()));
    if (ctgPos) g.SetCells(colCtg, r, std::to_string(c - ctg.ContigStarts() + 2));
    g.SetCells(colBase, r, std::string(1, ctg.getBase(Cell2BrkBasePos(c, ctg))));
    for (int l = 0; l < lines; ++l) {
      if (!CellHasBase(c, l)) continue;
      TBrikObjEx& s = *getBrk(l);
      const int pos = Cell2BrkBasePos(c, s);
      const int b = firstBlock + l * k;
      const char letter = s.getBase(pos);
      const bool mutant = s.CellIsMutant(pos);
      const char orig = s.getSnpOrig(pos);
      const char partner = mutant ? PartnerBase(letter, orig) : 0;
      g.SetCells(b, r, s.ShortName());
      // A mutant cell whose partner is found shows "partner:orig"; any other cell shows its
      // letter.
      g.SetCells(b + 1, r, partner ? std::string(1, partner) + ":" + orig : std::string(1, letter));
      g.SetCells(b + 2, r, std::to_string(pos));
      g.SetCells(b + 3, r, std::to_string(s.getQV(pos)));
      if (sevenCols && mutant) {
        g.SetCells(b + 4, r, std::to_string(s.getSnpArea(pos)));
        g.SetCells(b + 5, r, std::to_string(s.getSnpOverlap(pos)));
        // Only a cell that still holds a code has two peaks to compare.
        if (IsAmbiguous(letter)) g.SetCells(b + 6, r, s.GetPeakHeightRatio(pos));
      }
    }
  }
}

// ---------------------------------------------------------------- contig files

std::string TAsmJobAbst::OutputFolder() const {
  // Empty when there is no project name, or when it has no folder part.
  if (ProjName.empty()) return "";
  const std::string folder = ExtractFolder(ProjName);
  return folder.empty() ? "" : TrailDelimiter(folder);
}

std::string TAsmJobAbst::ContigName() const {
  // An empty ProjName leaves only the prefix and the extension.
  return ContigPrefix + (ProjName.empty() ? "" : ExtractNameNoExt(ProjName)) + ContigExt;
}

std::string TAsmJobAbst::ContigFullName() const { return OutputFolder() + ContigName(); }

bool TAsmJobAbst::AllowSaveContig() const {
  // Only plain assembly and the two same-organism modes may save. The different-organism modes
  // write '.' where samples agree.
  return AlignmentMode != alMutHaplo3 && AlignmentMode != alMutDiff4 && AlignmentMode != alMutDiff5;
}

bool TAsmJobAbst::SaveContig(bool SaveAsReverse) {
  TBrikObjEx& ctg = *Contig();
  std::vector<std::string> pieces;
  {
    const std::string& all = ctg.Bases();
    size_t i = 0;
    while (i < all.size()) {
      if (all[i] == '.') {
        ++i;
        continue;
      }
      // find gives npos for the last run, and min turns that into the string end.
      const size_t end = std::min(all.find('.', i), all.size());
      pieces.push_back(all.substr(i, end - i));
      i = end;
    }
  }

  // Stays true only if there is at least one piece and every piece is saved.
  bool allSaved = !pieces.empty();
  if (pieces.empty()) Log.AddError("    Cannot save the contig: it holds no bases.");
  for (size_t n = 0; n < pieces.size(); ++n) {
    const int i = static_cast<int>(n) + 1;
    std::string piece = pieces[n];
    // Gaps are removed before the length is measured, so "before" counts bases only.
    std::erase(piece, '-');
    const size_t before = piece.size();
    std::string removed;
    if (VectorDetector) piece = VectorDetector->CleanVectors(piece, VectorDetector->Keep, removed);
    if (SaveAsReverse) piece = ReverseComplement(piece);
    // The first piece keeps the contig's file name; piece 2 and later get "-2", "-3" and so on
    // added through SuffixFileName.
    const std::string name = i == 1 ? ctg.FileNameParent() : SuffixFileName(ctg.FileNameParent(), "-" + std::to_string(i));

    TFastaObj f;
    f.SetBases(piece);
    f.SetComment(ctg.Comment());
    f.MetaData = ctg.MetaData;
    f.SetFileNameParent(name);
    // Checked here so that a batch run never stops at a box from the writer.
    const bool saved =
        (IsFASTA(name) || IsSEQ(name) || IsTXT(name)) && !IsFolder(name) && CanWriteTo(name) && f.Save_AutoDetect();

    Log.AddInfo(" ");
    Log.AddInfo(" ");
    Log.AddInfo("  CONTIG " + std::to_string(i));
    if (saved) {
      Log.AddInfo("    Name: " + ExtractNameNoExt(name));
      Log.AddInfo("    Length (before vector removal): " + std::to_string(before) + " bases");
      if (!removed.empty()) {
        Log.AddInfo("    Length  (after vector removal): " + std::to_string(piece.size()) + " bases");
        Log.AddInfo("    Vectors removed using the following recognition sequence: " + removed);
        // True when more than half was cut. For example, 800 bases before and 399 after gives 798
        // < 800.
        if (piece.size() * 2 < before)
          Log.AddWarn(" Over 50% of contig was truncated after cleaning the recognition sequence. Please check if "
                      "your recognition sequence is ok.");
      } else {
        Log.AddInfo("    Vectors removed: none.");
      }
      const double ratio = ctg.MismatchesPercent();
      Log.AddInfo("    Quality ");
      Log.AddInfo("       No. of ambiguities (before automatic error correction): " + std::to_string(TotalMismatches));
      Log.AddInfo("       Mismatch ratio: " + Real2Str(1, ratio) + "%");
      if (ratio > 1) Log.AddWarn("       Mismatch ratio is higher than 1% !");
      Log.AddPath("    Contig saved as: " + name);
    } else {
      allSaved = false;
      Log.Append(f.Log, 0);
      const std::string why = "    Cannot save the contig: " + CannotWriteMessage(name);
      Log.AddError(why);
      // Only a manual run shows a message box. Batch runs log the error and beep.
      if (BatchType == baManual) vantor::ShowUserMessage(vantor::TMsgKind::mkError, why);
      Hooks.Beep();
    }
  }
  return allSaved;
}

bool TAsmJobAbst::SaveContigAs(const std::string& NewName) {
  if (!ContigExists()) return false;
  // Renames the contig and saves it in forward direction.
  Contig()->SetFileNameParent(NewName);
  return SaveContig(false);
}

// ---------------------------------------------------------------- side folders

std::string TAsmJobAbst::FileOpWord() const {
  // Callers check InvalidFileOp for opNothing before asking for the word.
  VASSERT_MSG(InvalidFileOp != opNothing, "TAsmJobAbst.FileOpWord - no file operation");
  return InvalidFileOp == opMove ? "moved" : "copied";
}

std::string TAsmJobAbst::ForceSideFolder(const std::string& Name) {
  const std::string out = OutputFolder();
  const std::string folder = out + Name;
  // Without a project folder the side folder would land in the working folder.
  if (out.empty() || ForceFolder(folder) < 0) {
    Log.AddError("  Cannot create folder: " + folder);
    return "";
  }
  return folder;
}

bool TAsmJobAbst::HandleFile(const std::string& Source, const std::string& Target) {
  // With no file operation every file counts as handled.
  if (InvalidFileOp == opNothing) return true;
  const bool move = InvalidFileOp == opMove;
  if (SameFile(Source, Target)) return true;  // already there
  // A different file of the same name (from another source folder) is never replaced: the
  // file goes under the next name that is free or already holds the very same bytes. A free
  // name is taken without replacing, so a file that another program puts there meanwhile (a
  // second run into the same folder) is kept and the next name is tried.
  std::string dest;
  bool ok = false;
  // Tries Target first, then the names SuffixFileName makes with " (2)", " (3)" and so on, up to
  // 9999. Example: Target holds other bytes and " (2)" is free, so the file goes to the " (2)"
  // name.
  for (int n = 1; n < 10000; ++n) {
    const std::string candidate = n == 1 ? Target : SuffixFileName(Target, " (" + std::to_string(n) + ")");
    if (!EntryExists(candidate)) {
      // The last argument false forbids replacing an existing file.
      ok = move ? FileMove(Source, candidate, false) : FileCopy(Source, candidate, false);
      // Failed with the name still free: it is not the name that failed.
      if (ok || !EntryExists(candidate)) {
        dest = candidate;
        break;
      }
    }
    // A name holding the very same bytes is reused; the copy there replaces it with its own copy.
    if (FileExists(candidate) && SameContent(Source, candidate)) {
      dest = candidate;
      ok = move ? FileMove(Source, dest) : FileCopy(Source, dest, true);
      break;
    }
  }
  // When every name is used up, dest stays empty and the warning names Target.
  if (!ok)
    Log.AddWarn(std::string("  Cannot ") + (move ? "move" : "copy") + " \"" + Source + "\" to \"" +
                (dest.empty() ? Target : dest) + "\"");
  return ok;
}

void TAsmJobAbst::ReportInvalid() {
  if (SmplInvalid.Empty()) return;
  // Counts every invalid name, whether or not it is moved later.
  Log.AddWarn("  " + std::to_string(SmplInvalid.Count()) + " invalid sample(s) detected.");
  if (InvalidFileOp == opNothing) return;
  const std::string folder = ForceSideFolder(asmjob::InvalidFolder);
  if (folder.empty()) return;
  Log.AddPath("  Invalid samples " + FileOpWord() + " to \"" + folder + "\" folder");
  for (const std::string& f : SmplInvalid)
    if (HandleFile(f, folder + NameOnly(f))) ++InvalidSmples;
}

void TAsmJobAbst::ReportNotAssembled() {
  if (SmplUnAssem.Empty()) return;
  Log.AddInfo("  The following samples were not assembled:");
  bool parts = false;
  for (const std::string& f : SmplUnAssem) {
    Log.AddInfo("   * " + NameOnly(f));
    parts = parts || IsPartName(NameOnly(f));
  }
  if (InvalidFileOp == opNothing) return;
  // Built before the folder is made, for the message. If ForceSideFolder fails it logs an error
  // and no file is handled.
  const std::string folder = OutputFolder() + asmjob::UnassembledFolder;
  Log.AddInfo(" ");
  Log.AddInfo("  Unassembled samples were " + FileOpWord() + " to \"" + folder + "\" folder:");
  if (!ForceSideFolder(asmjob::UnassembledFolder).empty()) {
    for (const std::string& f : SmplUnAssem) {
      // A record of a multi-record file has no file of its own; the note below says so.
      if (IsPartName(NameOnly(f)) && !FileExists(f)) continue;
      HandleFile(f, folder + NameOnly(f));
    }
  }
  // The note appears only when a file operation is set and at least one listed name looks like a
  // record of a multi-record file.
  if (parts)
    Log.AddInfo("  Note: Samples belonging to a multiFASTA/multiGBK file cannot be moved to 'Unassembled' folder.");
}

void TAsmJobAbst::MoveToSecondContig(const TBrikObjEx& Sample) {
  if (InvalidFileOp == opNothing) return;
  const std::string folder = ForceSideFolder(asmjob::SecondContigFolder);
  if (folder.empty()) return;
  const std::string& src = Sample.FileNameParent();
  // The log line is written only when the move or copy worked.
  if (HandleFile(src, folder + NameOnly(src)))
    Log.AddInfo("  Sequence \"" + Sample.ScreenName() + "\" belongs to a different contig. Sequence was " +
                FileOpWord() + " to \"" + folder + "\" folder.");
}
