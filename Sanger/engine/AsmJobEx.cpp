#include "AsmJobEx.h"

#include <algorithm>
#include <utility>

#include "Alignments.h"
#include "ObjectPrecontig.h"
#include "VantorAssert.h"
#include "WordSet.h"
#include "cIO.h"
#include "cStreamMem.h"

namespace {

// Upper-cases ASCII letters only; other bytes are kept, so "acgN-" becomes "ACGN-".
std::string UpperText(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

char UpBase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Either case of the listed letters counts; '-', '.' and every other byte do not.
bool IsIupacLetter(char c) {
  switch (UpBase(c)) {
    case 'A': case 'B': case 'C': case 'D': case 'G': case 'H': case 'K': case 'M':
    case 'N': case 'R': case 'S': case 'T': case 'V': case 'W': case 'Y': return true;
    default: return false;
  }
}

// The base kinds of the column loader, in the order the consensus caller counts them.
int KindOf(char Base) {
  // A gap has no kind, so it never adds to a column's count of kinds; any non-ACGT letter, such as
  // 'N', falls into the shared kind 4.
  switch (UpBase(Base)) {
    case 'A': return 0;
    case 'C': return 1;
    case 'G': return 2;
    case 'T': return 3;
    case '-': return -1;
    default: return 4;
  }
}

// A line's good bases, upper-cased, both ways: what the neighbour test compares.
struct RGoodText {
  std::string Forward;
  std::string Reverse;
};

// The neighbour test on prepared texts: in each orientation of B the first word it shares with
// A decides, by the overlap alignment; on success A and B become mutual neighbours.
bool LinkIfOverlapping(TBrikObj& A, TBrikObj& B, const TWordSet& WordsOfA, const RGoodText& TextOfB,
                       const REngAsm& AsmParams, const REngScor& Scores) {
  // The forward text is tried first; if it shares a word but fails the overlap alignment, the
  // reverse still gets its turn.
  for (const std::string* sb : {&TextOfB.Forward, &TextOfB.Reverse}) {
    if (!WordsOfA.SharesWord(*sb)) continue;
    if (CheckOverlap(WordsOfA.Text(), *sb, Scores, AsmParams)) {
      // The link is added on both sides, so each line's neighbour count includes the other; the
      // later walks consume both sides again.
      A.vAddVecin(&B);
      B.vAddVecin(&A);
      return true;
    }
  }
  return false;
}

}  // namespace

// One line as it was before an integration, to put the job back when the integration fails.
// The container record holds the sample; the rest is what the record does not keep.
struct TAsmJob::RLineRecord {
  // Identifies the line object to find again in RestoreJob; the record does not own it.
  TBrikObjEx* Sample = nullptr;
  // The bytes WriteToStream produced, fed back to ReadFromStream when the job is restored.
  std::string Record;
  bool ShowMutations = true;
  REngSNP EngSNP{};
  int32_t TotalMutations = 0;
  bool RecallNPeaks = true;
  bool RecomputeQVs = true;
  // Only the pointer is kept; the record does not own the display.
  TChromaDisplay* ChromaDisplay = nullptr;
  RVectorData Vectors;
  TPixelMap QVGraph;
};

// ---------------------------------------------------------------- life

TAsmJob::TAsmJob() : Consensor(std::make_unique<TConsensor>()) { TrusFastaFiles = false; }

TAsmJob::~TAsmJob() = default;

// ---------------------------------------------------------------- the driver

bool TAsmJob::UserAborted() {
  // Pending events are processed first so that a held key is seen; the caller ends its run when
  // this returns true.
  Hooks.ProcessPending();
  if (!Hooks.IsEscapeHeld()) return false;
  if (FAbort) FAbort(this);
  Hooks.BeepFail();
  vantor::ShowUserMessage(vantor::TMsgKind::mkInfo, "Task aborted");
  return true;
}

// Outside an integration the line is removed outright; during one it is extracted into FKeptAside
// so RestoreJob can put it back.
void TAsmJob::DropLine(TBrikObjEx* Sample) {
  if (!FKeptAside) {
    RemoveLine(Sample);
    return;
  }
  const int line = IndexOf(Sample);
  VASSERT_MSG(line >= 0, "TAsmJob.DropLine - the sample is not in this job");
  // A reference leaving the job takes its name with it.
  if (Sample->IsReference) FReferenceName.clear();
  FKeptAside->push_back(Extract(line));
}

bool TAsmJob::StartAssembly(bool ForcePrecontig) {
  // The pre-contig lives for this run only, whichever way it ends.
  TPrecObj precontig;
  // The destructor clears the pointers on every exit, an exception included, so FPrecontig never
  // points at the local pre-contig after this returns.
  struct RRunScope {
    TAsmJob& Job;
    ~RRunScope() {
      Job.FPrecontig = nullptr;
      Job.FSeed = nullptr;
      Job.FPrecontigWords.reset();
    }
  } scope{*this};
  FPrecontig = &precontig;
  // Forces the first visit of the walk to build the word index from this run's pre-contig.
  FPrecontigWordsStale = true;
  return RunAssembly(ForcePrecontig);
}

bool TAsmJob::RunAssembly(bool ForcePrecontig) {
  // Expects FPrecontig to be set, which StartAssembly does.
  InvalidSmples = 0;

  // Neighbours. Every line's good text is worked out once, and the words of line i are indexed
  // once for all the lines after it.
  {
    const int n = InputLines();
    std::vector<RGoodText> texts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      RGoodText& t = texts[static_cast<size_t>(i)];
      t.Forward = UpperText(getBrk(i)->GoodBases());
      t.Reverse = ReverseComplement(t.Forward);
    }
    TWordSet words;
    // All n·(n−1)/2 pairs are tested; the word set of line i is built once and reused for every
    // later line j.
    for (int i = 0; i <= n - 2; ++i) {
      TBrikObjEx& a = *getBrk(i);
      words.Assign(texts[static_cast<size_t>(i)].Forward, EngAsm.WordSize);
      for (int j = i + 1; j <= n - 1; ++j) {
        LinkIfOverlapping(a, *getBrk(j), words, texts[static_cast<size_t>(j)], EngAsm, EngScor);
        if (Hooks.Progress)
          Hooks.Progress("Current task: Finding neighbours. Progress: " + std::to_string(i) + "-" +
                         std::to_string(j) + " of " + std::to_string(n - 1));
      }
      // The abort key is checked once per row i, not once per pair.
      if (UserAborted()) return false;
    }
  }

  // Lines without neighbours leave.
  for (int i = InputLines() - 1; i >= 0; --i) {
    TBrikObjEx* s = getBrk(i);
    if (s->VeciniCount() > 0) continue;
    if (s->IsReference) {
      Log.AddWarn("    No sample can be assembled to reference.");
    } else {
      SmplUnAssem.Add(s->FileNameParent());
      Log.AddWarn("    Sample '" + s->ScreenName() + "' cannot be assembled because it has no neighbors.");
      Log.AddHint("      You may want to relax the Assembler/Trimming settings and retry.");
    }
    DropLine(s);
  }

  // With a reference, at least one sample must remain beside it; without one, at least two
  // samples. A reference with no sample left (one line) ends the run here.
  if ((RefExists() && InputLines() < 2) || (!RefExists() && InputLinesNoRef() <= 1)) {
    Log.AddError("  Current job has been abandoned.");
    Log.AddError("  The program rejected most samples because of their quality.");
    Log.AddError("  Please press the 'Optimize for low quality samples' button and try again.");
    Log.AddError(" ");
    Log.AddError("    ===============================");
    Log.AddError("              TASK ABORTED         ");
    Log.AddError("    ===============================");
    return false;
  }

  // The seed.
  TPrecObj& precontig = *FPrecontig;
  precontig.Scores = EngScor;
  precontig.AsmblParam = EngAsm;
  int seedLine = 0;
  if (!RefExists() && !ForcePrecontig)
    for (int i = 1; i < InputLines(); ++i)
      if (getBrk(i)->VeciniCount() > getBrk(seedLine)->VeciniCount()) seedLine = i;
  TBrikObjEx* seed = getBrk(seedLine);
  FSeed = seed;
  seed->ContigClass = 'A';
  Log.AddVerb(" ");
  Log.AddVerb(" ");
  Log.AddVerb(" Precontig: " + seed->ShortName());
  // Every line reachable from the seed through links gets class 'A'; the rest form another group.
  MarkContigClass(*seed);
  Log.AddVerb(" ");
  for (int i = 0; i < InputLines(); ++i) {
    const TBrikObjEx* s = getBrk(i);
    Log.AddVerb(" Neighbors for '" + s->ScreenName() + "'  ->  " + s->vGetAllNeighbors());
  }
  Log.AddVerb(" ");

  // Lines of another group belong to a second contig.
  for (int i = InputLines() - 1; i >= 0; --i) {
    TBrikObjEx* s = getBrk(i);
    if (s->ContigClass == 'A') continue;
    MoveToSecondContig(*s);
    // The count is taken before s is dropped, so InputLines() − 1 is what remains after it; with
    // two lines the run ends here and s stays in the job.
    if (InputLines() - 1 < 2) {
      Log.AddInfo(" Insufficient samples left after splitting the files.");
      return false;
    }
    DropLine(s);
  }

  // A positive DirectionChrPos turns the seed round when its direction there is 'R' and it is not
  // reversed yet, before it defines the pre-contig.
  if (DirectionChrPos > 0 && seed->GetDirection(DirectionChrPos) == 'R' && !seed->Reversed()) seed->Reverse();

  precontig.Define(*seed);
  // Each pass walks from the seed's first remaining link; GrowPrecontig removes the seed's side of
  // a link when its walk consumes the back link.
  while (seed->VeciniCount() > 0) {
    const int before = seed->VeciniCount();
    TBrikObj* next = seed->vGetPtr2Vecin(0);
    GrowPrecontig(*next);
    // Every walk consumes the link it followed; should one ever come back untouched, the link
    // goes here so the loop still ends.
    if (seed->VeciniCount() == before) {
      // Removes the link on both sides, the same way a walk would.
      std::erase(next->VeciniList, seed);
      std::erase(seed->VeciniList, next);
    }
  }
  // Lines the walks never merged are logged and dropped here.
  ReportUnassembled();

  if (InputLines() <= 1) return false;

  // Placement.
  for (int i = 0; i < InputLines(); ++i) {
    if (Hooks.Progress)
      Hooks.Progress("Current task: Alignment. Progress: " + std::to_string(i) + " of " +
                     std::to_string(InputLines() - 1));
    // A line that cannot be placed on the pre-contig ends the whole run.
    if (!precontig.FindOffset(*getBrk(i))) return false;
    if (UserAborted()) return false;
  }

  // Starts at 0, so offsets only move when some line is negative: offsets −5, 0, 12 become 0, 5,
  // 17, while 3, 8 stay as they are.
  int smallest = 0;
  for (int i = 0; i < InputLines(); ++i) smallest = std::min(smallest, getBrk(i)->AsmOffset());
  for (int i = 0; i < InputLines(); ++i) getBrk(i)->SetAsmOffset(getBrk(i)->AsmOffset() - smallest);
  SortByOffset();

  for (int i = 0; i < InputLines(); ++i) getBrk(i)->DetectVectors();

  if (AlignmentMode == alMutSame2 || AlignmentMode == alMutDiff5)
    for (int i = 0; i < InputLines(); ++i) {
      TBrikObjEx& s = *getBrk(i);
      if (!s.HasChroma()) continue;
      // Only lines with a chromatogram are touched, and only in the two mutation modes named
      // above.
      if (!s.RecallNPeaks()) s.RecallNBases();
      s.DetectDoublePeaks();
    }

  // Runs before the homopolymer pass and the contig build, so lines without quality values already
  // carry the default ones when their columns are loaded.
  SetDefaultQVs();
  if (FixHomopolymers) FixHomopolymerGaps();

  // Set before BuildContig, whose columns are consensed in this mode and with this threshold.
  Consensor->Mode = AlignmentMode;
  Consensor->QvThreshold = QVTreshold();
  BuildContig();
  // A contig exists only when BuildContig found at least one cell to build.
  const bool result = ContigExists();

  if (result) {
    Log.AddInfo(" ");
    // InitialFiles holds the sample count the run started with, so any difference means lines were
    // dropped on the way.
    if (InputLinesNoRef() == InitialFiles)
      Log.AddInfo(" All samples assembled.");
    else
      Log.AddWarn(" Only " + std::to_string(InputLinesNoRef()) + " of " + std::to_string(InitialFiles) +
                  " samples assembled.");
  } else {
    Log.AddWarn("The samples cannot be assembled using current parameters.");
    if (LowQualityInput)
      Log.AddInfo("    No match found for these sequences!\r\nExtremely low quality chromatograms detected! You might "
                  "want to relax the parameters for \"Trimming Engine\" in the \"Settings\" window.");
    else
      Log.AddInfo("    No match found for these sequences!\r\nYou might want to relax the parameters for \"Assembler "
                  "Engine\" in the \"Settings\" window.");
  }

  // The listener hears the result before the parameters, mutations and saves are logged.
  if (OnAsmblDone()) OnAsmblDone()(this, result);

  Log.AddHint(" ");
  Log.AddHint(" JOB PARAMETERS:");
  Log.AddHint("  Assembler engine settings ");
  Log.AddHint("    * Word size: " + std::to_string(EngAsm.WordSize));
  Log.AddHint("    * Identity percent: " + std::to_string(EngAsm.IdentProc));
  Log.AddHint("    * Minimum overlap: " + std::to_string(EngAsm.MinOverlap));
  Log.AddHint("    * QV threshold: " + std::to_string(QVTreshold()));
  Log.AddHint("  Trimming engine settings");
  Log.AddHint("    * Trim percent: " + std::to_string(EngTrim.GoodBasesNr));
  Log.AddHint("    * Window size: " + std::to_string(EngTrim.WindLength));
  Log.AddHint("    * QV threshold for good base: " + std::to_string(EngTrim.GoodQVTresh));
  Log.AddHint("  Assembly scores ");
  Log.AddHint("    * Match: " + std::to_string(EngScor.Match));
  Log.AddHint("    * Non match: " + std::to_string(EngScor.NonMatch));
  Log.AddHint("    * Gap opening: " + std::to_string(EngScor.GapOpen));
  if (!MetaData.empty()) {
    Log.AddInfo(" ");
    Log.AddInfo("  Metadata have been integrated");
  }

  ShowMutations2Log();

  // Saving, of the project or the contig, happens only after a successful run.
  if (result) {
    if (AutoSaveProj) {
      if (SaveToFile(ProjName))
        Log.AddPath(" Project saved as: " + ProjName);
      else
        Log.AddError(" Cannot save project as: " + ProjName);
    }
    if (!AutoSaveContig)
      Log.AddVerb(" Information about contig is shown only if the 'Auto save contig to disk' (located in 'Project "
                  "Options' tab) is active.");
    else if (AllowSaveContig())
      SaveContig(false);
    else
      Log.AddVerb(" No contig is created in this mutation mode.");
  }

  ShowJobEndHeader();
  // The list of lines not assembled is reported only for manual and pattern batches.
  if (BatchType == baManual || BatchType == baBatchPtrn) ReportNotAssembled();
  return result;
}

// The one-pair form of the neighbour test: it prepares both texts and A's word set on each call,
// then decides exactly as the loop in RunAssembly.
bool TAsmJob::CheckNeighbours(TBrikObj& A, TBrikObj& B, const REngAsm& AsmParams, const REngScor& Scores) {
  RGoodText b;
  b.Forward = UpperText(B.GoodBases());
  b.Reverse = ReverseComplement(b.Forward);
  return LinkIfOverlapping(A, B, TWordSet(UpperText(A.GoodBases()), AsmParams.WordSize), b, AsmParams, Scores);
}

void TAsmJob::MarkContigClass(TBrikObj& Seed) {
  // Depth first, the neighbours from the last in a list to the first; a stack instead of
  // recursion, so a long chain of reads cannot exhaust the call stack.
  std::vector<TBrikObj*> todo{&Seed};
  while (!todo.empty()) {
    TBrikObj* s = todo.back();
    todo.pop_back();
    // VeciniDepleated marks a line as visited, so a cycle of links or a line reached twice is
    // handled once.
    if (s->VeciniDepleated) continue;
    s->ContigClass = 'A';
    s->VeciniDepleated = true;
    for (TBrikObj* v : s->VeciniList) todo.push_back(v);  // the last pushed is visited first
  }
}

void TAsmJob::GrowPrecontig(TBrikObj& Sample) {
  // Only valid while StartAssembly has set FPrecontig.
  VASSERT_MSG(FPrecontig != nullptr, "TAsmJob.GrowPrecontig - no assembly is running");
  // The walk of the neighbour graph with an explicit stack: a sample on top is merged when it
  // is first reached, then its first remaining link is consumed and the neighbour at its end
  // walked, until it has no links left.
  std::vector<TBrikObj*> stack;
  const auto visit = [&](TBrikObj* s) {
    // A line that is not merged (no shared word, or both orientations refused) is still pushed and
    // walked from; only the seed and lines already assembled are not.
    if (s == FSeed || s->Assembled) return;  // neither merged nor walked from
    // The word index is rebuilt lazily, only after a merge has changed the pre-contig's bases.
    if (FPrecontigWordsStale || !FPrecontigWords) {
      FPrecontigWords = std::make_unique<TWordSet>(FPrecontig->Bases, EngAsm.WordSize);
      FPrecontigWordsStale = false;
    }
    // A non-zero direction means the good bases share a word with the pre-contig; −1 is tried
    // reversed first, and if that orientation is refused, the other one is tried.
    const int8_t d = FPrecontigWords->Direction(s->GoodBases());
    if (d != 0) {
      if (Hooks.Progress) Hooks.Progress("Current task: Overlapping sequences. Progress: " + s->ScreenName());
      const bool merged = FPrecontig->AddBrik(*s, d == -1) || FPrecontig->AddBrik(*s, !(d == -1));
      if (merged) FPrecontigWordsStale = true;
    }
    stack.push_back(s);
  };
  visit(&Sample);
  while (!stack.empty()) {
    TBrikObj* s = stack.back();
    if (s->VeciniCount() == 0) {
      stack.pop_back();
      continue;
    }
    TBrikObj* x = s->vGetPtr2Vecin(0);
    // The link is removed on both sides before its far end is visited, so it is never followed
    // twice; removing the back link is what lowers the seed's count in RunAssembly.
    s->vDeleteVecin(0);
    const auto back = std::find(x->VeciniList.begin(), x->VeciniList.end(), s);
    if (back != x->VeciniList.end()) x->VeciniList.erase(back);
    visit(x);
  }
}

void TAsmJob::ReportUnassembled() {
  bool any = false;
  // The header is logged only when at least one line is unassembled.
  for (int i = 0; i < InputLines(); ++i) any = any || !getBrk(i)->Assembled;
  if (!any) return;
  Log.AddWarn(" The following sample(s) cannot be assembled:");
  // Runs backwards because DropLine shifts the later lines.
  for (int i = InputLines() - 1; i >= 0; --i) {
    TBrikObjEx* s = getBrk(i);
    if (s->Assembled) continue;
    SmplUnAssem.Add(s->FileNameParent());
    Log.AddWarn("   * " + s->ShortName());
    DropLine(s);
  }
  Log.AddHint(" Hint: Try to relax the assembly parameters in 'Assembly settings' tab and try again.");
  Log.AddHint(" Hint: These samples may form a new contig. Try to assemble them separately.");
}

void TAsmJob::SetDefaultQVs() {
  // Only these three modes give defaults; a line without quality values gets 75 on each non-gap
  // base, positions being 1-based.
  if (AlignmentMode != alMutSame1 && AlignmentMode != alMutHaplo3 && AlignmentMode != alMutDiff4) return;
  for (int i = 0; i < InputLines(); ++i) {
    TBrikObjEx& s = *getBrk(i);
    if (s.QVExist()) continue;
    for (int p = 1; p <= s.NoOfBases(); ++p)
      if (s.getBase(p) != '-') s.setQV(p, 75);
  }
}

bool TAsmJob::ColumnLoad(int Col) {
  // A gray column returns false with no kinds loaded, so ColumnOneKind is false for it.
  FLoadedKinds = 0;
  FLoadedKind = '?';
  if (ColumnIsGray(Col)) return false;
  Consensor->Clear();
  bool seen[5] = {false, false, false, false, false};
  for (int l = FirstSampleLine(); l < InputLines(); ++l) {
    const TBrikObjEx& s = *getBrk(l);
    // Maps the column to the line's 1-based position: offset 10 and column 12 give position 3.
    // Lines that do not cover the column, or are gray there, are skipped.
    const int p = Col - s.AsmOffset() + 1;
    if (p < 1 || p > s.NoOfBases() || s.getBaseGr(p)) continue;
    const RCell c = s.Cell(p);
    // Gaps are still handed to the consensus caller, though they count as no kind.
    Consensor->AddBase(c);
    const int k = KindOf(c.Base);
    if (k >= 0) seen[k] = true;
  }
  // '+' stands for every non-ACGT letter together (kind 4).
  static const char kLetters[] = {'A', 'C', 'G', 'T', '+'};
  for (int k = 0; k < 5; ++k)
    if (seen[k]) {
      ++FLoadedKinds;
      // The last kind seen in A, C, G, T, '+' order; it names the column's base only when exactly
      // one kind was seen.
      FLoadedKind = kLetters[k];
    }
  return true;
}

bool TAsmJob::ColumnOneKind(int Col) { return ColumnLoad(Col) && FLoadedKinds == 1; }

void TAsmJob::FixHomopolymerGaps() {
  Consensor->QvThreshold = QVTreshold();
  const int count = CellCount();
  int col = 0;
  // A run starts at a column that has a gap and one kind, then extends over the following columns
  // of that same single kind, which need not have gaps. Columns 5 (A with a gap), 6 A, 7 A, 8 C
  // give the run 5 to 7; the scan goes on at 8.
  while (col < count) {
    if (!ColumnHasGap(col) || !ColumnOneKind(col)) {
      ++col;
      continue;
    }
    const char kind = FLoadedKind;
    int last = col;
    while (last + 1 < count && ColumnOneKind(last + 1) && FLoadedKind == kind) ++last;
    // The count taken above stays valid: each line loses one cell and gains one, so no column is
    // added or removed.
    if (last > col) MoveGapsToRunEnd(col, last);
    col = last + 1;
  }
}

void TAsmJob::MoveGapsToRunEnd(int FirstCol, int LastCol) {
  for (int l = FirstSampleLine(); l < InputLines(); ++l) {
    TBrikObjEx& s = *getBrk(l);
    const int first = FirstCol - s.AsmOffset() + 1;
    // Only lines with a gap at the run's first column are moved.
    if (first < 1 || first > s.NoOfBases() || s.getBase(first) != '-') continue;
    // A line that ends inside the run gets its gap at its own last base.
    const int target = std::min(LastCol, s.AsmEnd()) - s.AsmOffset() + 1;
    // A line ending at or before the first column has nowhere to move the gap.
    if (target <= first) continue;
    s.RemoveBase(first);
    s.InsertBase('-', 1, target);
  }
}

void TAsmJob::BuildContig() {
  RemoveContig();
  VASSERT_MSG(!ContigExists(), "TAsmJob.BuildContig - the old contig is still there");
  // Counted before the contig is added, so the new contig spans every column the lines cover.
  const int cells = CellCount();
  if (cells <= 0) return;  // nothing to build a contig of
  auto contig = std::make_unique<TBrikObjEx>();
  AssignJobColors(*contig);
  contig->IsContig = true;
  contig->SetAsmOffset(0);
  const std::string name = ContigFullName();
  // Starts as one '.' placeholder per column; the consensus below overwrites each one.
  contig->BuildFromScratch(std::string(static_cast<size_t>(cells), '.'), name, ExtractNameNoExt(name), MetaData);
  // Added last, so the contig is the job's last line.
  Add(std::move(contig));
  ConsensFrom(0, CellCount() - 1);
}

// ---------------------------------------------------------------- re-consensus

void TAsmJob::ConsensColumn(int Col) {
  VASSERT_MSG(Col >= 0 && Col < CellCount(), "  Column: " + std::to_string(Col));
  TBrikObjEx& contig = *Contig();
  Consensor->Clear();
  RCell result{};
  bool outsideReference = false;
  if (RefExists()) {
    const TBrikObjEx& ref = *getBrk(0);
    const int p = Col - ref.AsmOffset() + 1;
    // Only reference positions the reference covers and that are not gray get a consensus; every
    // other column becomes '.'.
    outsideReference = p < 1 || p > ref.NoOfBases() || ref.getBaseGr(p);
  }
  if (outsideReference) {
    result.Base = '.';
  } else {
    const bool assembly = Consensor->Mode == alAssembly;
    const int threshold = QVTreshold();
    for (int l = FirstSampleLine(); l < InputLines(); ++l) {
      const TBrikObjEx& s = *getBrk(l);
      const int p = Col - s.AsmOffset() + 1;
      if (p < 1 || p > s.NoOfBases() || s.getBaseGr(p)) continue;
      RCell c = s.Cell(p);
      if (!s.QVExist()) {
        if (assembly) {
          if (TrusFastaFiles)
            c.QV = static_cast<uint8_t>(std::clamp(IsIupacLetter(c.Base) ? threshold : 90, 0, 255));
          else
            c.QV = static_cast<uint8_t>(std::clamp(threshold - 1, 0, 255));
        } else if (c.Base != '-') {
          c.QV = 90;
        }
      }
      Consensor->AddBase(c);
    }
    Consensor->Column = Col;
    result = Consensor->Consens();
  }
  // A column beyond the contig's end: the contig first grows with empty cells up to it, so the
  // cell lands on its own column whatever order the columns are filled in.
  RCell empty{};
  empty.Base = '.';
  while (contig.NoOfBases() < Col) contig.AppendCellAtEnd(empty);
  // Columns are 1-based in the contig: column Col is cell Col + 1, or a new last cell when Col
  // equals the contig's length.
  if (Col < contig.NoOfBases())
    contig.CellSet(Col + 1, result);
  else
    contig.AppendCellAtEnd(result);
}

void TAsmJob::ConsensFrom(int FromCol, int ToCol) {
  TBrikObjEx& contig = *Contig();
  // Filled from the last column to the first, so the first call pads the contig to its full length
  // and the rest overwrite cells in place.
  for (int c = ToCol; c >= FromCol; --c) ConsensColumn(c);
  // Edits are restored after the consensus, which would otherwise overwrite them; the guard keeps
  // the column inside RestoreEdits' range.
  if (FromCol < CellCount()) RestoreEdits(FromCol);
  contig.DetectVectors();
  FlagReferenceMismatches(FromCol, ToCol);
  TotalMismatches = contig.Mismatches();
  // The listener is told once the contig has its final length.
  TrimEmptyContigEnd();
  TakeConsensorNotes();
  if (FAfterConsens) FAfterConsens(this);
}

void TAsmJob::TakeConsensorNotes() {
  // The notes are moved, then cleared, so the next consensus does not add them again.
  if (Consensor->Log.Count() == 0) return;
  Log.Append(Consensor->Log, 0);
  Consensor->Log.Clear();
}

// One column after a manual edit: unlike ConsensFrom, no stored edits are restored and the
// contig's end is not trimmed.
void TAsmJob::ConsensPostEdit(int Col) {
  ConsensColumn(Col);
  TBrikObjEx& contig = *Contig();
  contig.DetectVectors();
  if (RefExists()) FlagReferenceMismatch(Col);
  TotalMismatches = contig.Mismatches();
  TakeConsensorNotes();
  if (FAfterConsens) FAfterConsens(this);
}

void TAsmJob::RestoreEdits(int FromCol) {
  VASSERT_MSG(FromCol >= 0 && FromCol < CellCount(), "TAsmJob.RestoreEdits. Col: " + std::to_string(FromCol));
  // With no edits recorded, the contig keeps what the consensus gave it.
  if (FEditCounter == 0) return;
  TBrikObjEx& contig = *Contig();
  const int count = CellCount();
  for (int c = FromCol; c < count; ++c) {
    int e = 0;
    bool first = true, agree = true;
    // An edit is restored only when every covering sample line carries the same positive entry;
    // the first covering line sets it, and a zero or negative entry there ends the check. Entries
    // 3, 3 restore entry 3; entries 3, 0 restore nothing.
    for (int l = FirstSampleLine(); l < InputLines() && agree; ++l) {
      const TBrikObjEx& s = *getBrk(l);
      const int p = c - s.AsmOffset() + 1;
      if (p < 1 || p > s.NoOfBases()) continue;
      if (first) {
        e = s.getEditPoint(p);
        first = false;
        if (e <= 0) break;
      } else if (s.getEditPoint(p) != e) {
        agree = false;
      }
    }
    // An entry number the matrix does not hold (a damaged project) restores nothing.
    if (e <= 0 || !agree || e > FEditCounter || static_cast<size_t>(e) >= EditMx.size()) continue;
    const REdit& edit = EditMx[static_cast<size_t>(e)];
    // A zero EdtBase marks an entry whose base DeleteBases removed.
    if (edit.EdtBase == 0 || c >= contig.NoOfBases()) continue;
    contig.setBase(c + 1, edit.EdtBase);
    contig.setEdtOrig(c + 1, edit.OrigBase);
    contig.setEditPoint(c + 1, e);
    contig.setMismatch(c + 1, edit.Mismatch);
  }
}

void TAsmJob::FlagReferenceMismatches(int FromCol, int ToCol) {
  if (!RefExists()) return;
  for (int c = FromCol; c <= ToCol; ++c) FlagReferenceMismatch(c);
}

void TAsmJob::FlagReferenceMismatch(int Col) {
  TBrikObjEx& ref = *getBrk(0);
  const int rp = Col - ref.AsmOffset() + 1;
  // Reference positions outside the reference, or gray there, keep their flag unchanged.
  if (rp < 1 || rp > ref.NoOfBases() || ref.getBaseGr(rp)) return;
  const char refBase = UpBase(ref.getBase(rp));
  bool differs = false;
  for (int l = FirstSampleLine(); l < InputLines() && !differs; ++l) {
    const TBrikObjEx& s = *getBrk(l);
    const int p = Col - s.AsmOffset() + 1;
    if (p < 1 || p > s.NoOfBases() || s.getBaseGr(p)) continue;
    const char b = s.getBase(p);
    // Gaps never count as a difference, and case is ignored: reference A with samples a and '-'
    // stays normal, while A and G flags the column as unsolved.
    differs = b != '-' && UpBase(b) != refBase;
  }
  ref.setMismatch(rp, differs ? msMisUnsolved : msNormal);
}

bool TAsmJob::TrimEmptyContigEnd() {
  TBrikObjEx& contig = *Contig();
  bool removed = false;
  // Removes contig cells from the end while the column is the contig's last and is empty; the
  // first column with content stops it.
  for (int col = CellCount() - 1; col >= 0 && contig.NoOfBases() > 0 && col == contig.AsmEnd(); --col) {
    if (!ColumnIsEmpty(col)) break;
    contig.RemoveBase(contig.NoOfBases());
    removed = true;
  }
  return removed;
}

void TAsmJob::NormalizeOffsets() {
  // Only the lines before the contig line are shifted, so the smallest offset becomes 0. Unlike
  // RunAssembly, positive offsets move too: 4, 9 become 0, 5.
  const int lines = ContigLine();
  if (lines == 0) return;
  int smallest = getBrk(0)->AsmOffset();
  for (int i = 1; i < lines; ++i) smallest = std::min(smallest, getBrk(i)->AsmOffset());
  for (int i = 0; i < lines; ++i) getBrk(i)->SetAsmOffset(getBrk(i)->AsmOffset() - smallest);
}

void TAsmJob::DeleteBases(int Col1, int Col2, int Line, bool IsSingleViewer) {
  const int count = CellCount();
  VASSERT_MSG(Col1 >= 0 && Col1 < count, "TAsmJob.DeleteBases. Col1: " + std::to_string(Col1));
  VASSERT_MSG(Col2 >= 0 && Col2 < count, "TAsmJob.DeleteBases. Col2: " + std::to_string(Col2));
  TBrikObjEx& s = *getBrk(Line);
  // The contig keeps its length: its bases become gaps instead of being removed.
  const bool onContig = s.IsContig && Line == Count() - 1;
  // Runs from the right, so removing a base does not move the positions of the columns still to be
  // deleted.
  for (int c = Col2; c >= Col1; --c) {
    const int p = c - s.AsmOffset() + 1;
    if (onContig) {
      s.ReplaceBase2Gap(p);
      continue;
    }
    // Deletion on a sample stops at the first column where removal is not possible; the columns to
    // its right are already gone.
    if (!s.RemoveBasePossible(p)) break;
    const int32_t e = s.getEditPoint(p);
    // Clearing the entry's base stops RestoreEdits from writing it back.
    if (e > 0 && static_cast<size_t>(e) < EditMx.size()) EditMx[static_cast<size_t>(e)].EdtBase = 0;
    s.RemoveBase(p);
  }
  // The consensus is redone from the first deleted column, unless a single viewer asked or the
  // contig itself was edited.
  if (!IsSingleViewer && !onContig) ConsensFrom(Col1);
}

void TAsmJob::RemoveSample(TBrikObjEx* Sample) {
  VASSERT_MSG(Sample != nullptr && IndexOf(Sample) >= 0, "TAsmJob.RemoveSample - the sample is not in this job");
  VASSERT_MSG(!Sample->IsContig, "TAsmJob.RemoveSample - the contig cannot be removed");
  VASSERT_MSG(!Sample->IsReference, "TAsmJob.RemoveSample - the reference cannot be removed");
  Log.AddInfo(" ");
  Log.AddInfo("\r\n Sample " + Sample->ShortName() + " was manually removed from contig.");
  // The contig is then rebuilt from scratch: offsets renormalized, lines sorted, columns
  // consensed, edits restored.
  RemoveLine(Sample);
  NormalizeOffsets();
  SortByOffset();
  BuildContig();
  if (ContigExists() && CellCount() > 0) RestoreEdits(0);
  // Without a contig, no mismatches are counted.
  TotalMismatches = ContigExists() ? Contig()->Mismatches() : 0;
}

bool TAsmJob::IntegrateNewSample() {
  // What the job was before the new sample came, to put back should the run fail. Only an
  // assembled job has such a state; the new samples are the input lines not yet assembled.
  const bool assembled = ContigExists();
  std::vector<RLineRecord> records;
  std::vector<std::unique_ptr<TBrikObjEx>> keptAside;
  const std::string referenceName = FReferenceName;
  const int totalMismatches = TotalMismatches, initialFiles = InitialFiles, invalidSmples = InvalidSmples;
  const TTSL unassembled = SmplUnAssem, invalid = SmplInvalid;
  if (assembled) {
    // Only the contig and the assembled lines are recorded; unassembled input lines are the new
    // samples and are not saved.
    for (int i = 0; i < Count(); ++i) {
      TBrikObjEx& s = *getBrk(i);
      if (!s.IsContig && !s.Assembled) continue;
      RLineRecord r;
      r.Sample = &s;
      TVantorMemStream stream;
      // The container record keeps the sample; the fields after it are what the record leaves out.
      s.WriteToStream(stream);
      r.Record = stream.Memory();
      r.ShowMutations = s.ShowMutations;
      r.EngSNP = s.EngSNP;
      r.TotalMutations = s.TotalMutations;
      r.RecallNPeaks = s.RecallNPeaks();
      r.RecomputeQVs = s.RecomputeQVs();
      r.ChromaDisplay = s.ChromaDisplay;
      r.Vectors = s.Vectors;
      r.QVGraph = s.QVGraph;
      records.push_back(std::move(r));
    }
    // Points at a local vector, so DropLine keeps lines aside during the run instead of freeing
    // them.
    FKeptAside = &keptAside;
  }

  bool result = false;
  try {
    if (ContigExists()) {
      TotalMismatches = 0;
      // The contig is dropped first, so InitialFiles below counts only the input lines.
      DropLine(Contig());
    }
    InitialFiles = Count();
    SmplUnAssem.Clear();
    SmplInvalid.Clear();
    for (int i = 0; i < Count(); ++i) getBrk(i)->ClearSampleForReasembly();
    result = StartAssembly(true);
    if (result) RestoreEdits(0);
  } catch (...) {
    // The pointer to the local vector must not outlive this call; the exception then goes on, and
    // the lines kept aside are freed with the vector.
    FKeptAside = nullptr;
    throw;
  }
  FKeptAside = nullptr;

  // A job that had no contig before is left as the failed run left it.
  if (!result && assembled) {
    RestoreJob(records, keptAside);
    FReferenceName = referenceName;
    TotalMismatches = totalMismatches;
    InitialFiles = initialFiles;
    InvalidSmples = invalidSmples;
    SmplUnAssem = unassembled;
    SmplInvalid = invalid;
    Log.AddWarn(" The new sample could not be assembled into the contig; the contig was kept as it was.");
  }
  return result;  // the lines kept aside go here when the run succeeded
}

void TAsmJob::RestoreJob(std::vector<RLineRecord>& Records, std::vector<std::unique_ptr<TBrikObjEx>>& KeptAside) {
  // The pool gathers the lines kept aside and every line still in the job, extracted from the end.
  std::vector<std::unique_ptr<TBrikObjEx>> pool = std::move(KeptAside);
  while (Count() > 0) pool.push_back(Extract(Count() - 1));
  // Each recorded line is found again by its pointer, read back from its record and given its
  // other fields, then appended in record order, which is the job's order before the run.
  for (RLineRecord& r : Records) {
    const auto it = std::find_if(pool.begin(), pool.end(), [&](const auto& p) { return p.get() == r.Sample; });
    VASSERT_MSG(it != pool.end(), "TAsmJob.RestoreJob - a line of the job went missing");
    std::unique_ptr<TBrikObjEx> s = std::move(*it);
    pool.erase(it);
    TVantorMemStream stream;
    stream.WriteBuffer(r.Record.data(), static_cast<int64_t>(r.Record.size()));
    stream.SetPosition(0);
    VASSERT_MSG(s->ReadFromStream(stream) == brkex::rrOk, "TAsmJob.RestoreJob - a kept line does not read back");
    s->ShowMutations = r.ShowMutations;
    s->EngSNP = r.EngSNP;
    s->TotalMutations = r.TotalMutations;
    s->SetRecallNPeaks(r.RecallNPeaks);
    s->SetRecomputeQVs(r.RecomputeQVs);
    s->ChromaDisplay = r.ChromaDisplay;
    s->Vectors = r.Vectors;
    s->QVGraph = std::move(r.QVGraph);
    Add(std::move(s));
  }
  // What is left in the pool (the new samples, a contig of the failed run) is freed here.
}
