/*
 * Converts a loaded SCF, ABIF, plain-sequence or GenBank object into this sample's 1-based cells
 * and chromatogram samples. Every import then runs PostImport, so all paths end with the same
 * clean-up. Export runs the other way. CloneAndTrim copies the clean base range into a new sample
 * and renumbers the links between cells and samples. WriteScf packs cells and traces into an SCF
 * object, and WriteSecv picks a FASTA, SEQ or TXT writer by extension. Public writers other than
 * ExportBack first ask RefuseSourceOverwrite. The report methods build CR LF text from counts and
 * quality values.
 */
#include "SmplBrkImport.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "ReadABI.h"
#include "ReadFasta.h"
#include "ReadGBK.h"
#include "ReadSCF.h"
#include "VantorAssert.h"
#include "VantorTPU.h"
#include "cIO.h"

namespace {

// Shared by the assigns and BuildFromScratch when a source has too few bases or samples.
const char* const EmptySampleMsg = "Invalid file: the sample is empty.";

// Upper-cases ASCII letters only and leaves every other byte as it is, so results never depend on
// the locale.
char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Path with its extension (from the last '.' of the name part) replaced by Ext.
std::string ChangeExt(const std::string& Path, const std::string& Ext) {
  // Only '/' counts as a separator. A dot before the last slash belongs to a folder, so "run.1/x"
  // becomes "run.1/x.scf" and "run/x.ab1" becomes "run/x.scf".
  const size_t slash = Path.find_last_of('/');
  const size_t dot = Path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Path + Ext;
  return Path.substr(0, dot) + Ext;
}

// Keeps the trailing slash so a name can be appended directly; empty when the path has no slash.
std::string FolderOf(const std::string& Path) {
  const size_t slash = Path.find_last_of('/');
  return slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
}

bool SameIgnoringCase(const std::string& A, const std::string& B) {
  // Comparing lengths first lets the loop index both strings with the same i.
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (Up(A[i]) != Up(B[i])) return false;
  return true;
}

// Line breaks of any kind (CR LF, CR, LF) as CR LF.
std::string NormalizeBreaks(const std::string& s) {
  std::string out;
  // The extra sixteenth is room for the CRs that bare LFs gain.
  out.reserve(s.size() + s.size() / 16);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out += "\r\n";
      // Consumes the LF of a CR LF pair so it stays one break. For example, "a\nb\r\nc\rd" becomes
      // "a\r\nb\r\nc\r\nd".
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (s[i] == '\n') {
      out += "\r\n";
    } else {
      out += s[i];
    }
  }
  return out;
}

// Sets the height of one channel chosen by letter, in either case; any other letter changes
// nothing.
void SetHeight(RSample& r, char Letter, uint16_t v) {
  switch (Up(Letter)) {
    case 'A': r.HeightA = v; break;
    case 'C': r.HeightC = v; break;
    case 'G': r.HeightG = v; break;
    case 'T': r.HeightT = v; break;
    default: break;
  }
}

}  // namespace

// Each bound is exclusive: 24 gives " (poor)", 25 gives " (good)", and 90 or more gives the top
// grade.
std::string QualityGrade(int q) {
  if (q < 15) return " (very poor)";
  if (q < 25) return " (poor)";
  if (q < 40) return " (good)";
  if (q < 60) return " (very good)";
  if (q < 90) return " (excellent)";
  return " (incredibly good)";
}

TBrikImport::TBrikImport() { ResetImport(); }

TBrikImport::~TBrikImport() = default;

// Leaves FUseIntQvAlgo and FRecallNPeaks alone, so those user choices survive Clear and every
// assign.
void TBrikImport::ResetImport() {
  FParentVer.clear();
  FParentObj = bfNone;
  OrigLength = 0;
  IsPart = false;
  Log.Clear();
  ChromaDisplay = nullptr;
}

void TBrikImport::Clear() {
  // Resets the base sample first, then the import fields and log.
  TBrikAbstractSnp::Clear();
  ResetImport();
}

// ---------------------------------------------------------------- import

void TBrikImport::PostImport() {
  DirtyBases = true;
  // Records the base count as read, before the trimming below.
  OrigLength = NoOfBases();
  // Samples are 1-based, so j = 1 and j = NoOfSamples are the two ends; with a single sample both
  // name the same one.
  if (HasChroma() && NoOfSamples() >= 1 && NoOfBases() >= 1) {
    // The two end samples often hold the instrument's start-up spike; flat ends keep it out of
    // peak and quality work.
    for (int j : {1, NoOfSamples()}) {
      RSample r = getSample(j);
      r.HeightA = r.HeightC = r.HeightG = r.HeightT = 1;
      setSample(j, r);
    }
  }
  // Samples of ten bases or fewer get only the warning; peak re-assignment, QV work and trimming
  // are skipped.
  if (NoOfBases() <= 10) {
    Log.AddWarn("This sample has less than 10 bases!");
    return;
  }
  ReasignPeaks();
  if (HasChroma()) {
    if (FRecallNPeaks) RecallNBases();
    // File QVs are replaced whenever FUseIntQvAlgo is set, which is the default; otherwise QVs are
    // computed only when the file had none.
    if (!FQVExist || FUseIntQvAlgo) CalculateQVs();
  }
  // Trimming runs last so it sees the final quality values.
  TrimEngine();
}

bool TBrikImport::ImportChromatogram(const std::string& FileName) {
  Log.Clear();
  // The extension alone picks the reader: .scf goes to the SCF reader and every other chromatogram
  // extension goes to the ABIF reader. On failure the reader's log is copied into this one.
  if (!IsChromatogram(FileName)) {
    Log.AddError("Unsupported file!\r\n" + FileName);
    return false;
  }
  if (IsSCF(FileName)) {
    TScfObj scf;
    if (!scf.LoadFromFile(FileName)) {
      Log.Append(scf.Log, 0);
      return false;
    }
    return AssignScf(scf);
  }
  TAbiObj abi;
  if (!abi.LoadFromFile(FileName, false)) {
    Log.Append(abi.Log, 0);
    return false;
  }
  return AssignAbi(abi, true);
}

bool TBrikImport::AssignScf(const TScfObj& SCF) {
  // Starts from a cleared sample and keeps the reader's messages.
  Clear();
  Log.Append(SCF.Log, 0);
  try {
    const uint32_t nb = SCF.NoOfBases();
    const uint32_t ns = SCF.NrOfSamples();
    // Fewer than two bases or two samples counts as empty.
    if (nb < 2 || ns < 2) {
      Log.AddError(EmptySampleMsg);
      return false;
    }
    // BaseArray is read from index 1 here, so it needs nb + 1 entries; the traces are 0-based and
    // need ns each. The throw lands in the catch below.
    if (SCF.BaseArray.size() < size_t{nb} + 1 || SCF.TraceA.size() < ns || SCF.TraceC.size() < ns ||
        SCF.TraceG.size() < ns || SCF.TraceT.size() < ns)
      throw std::runtime_error("SCF object shorter than its counts");
    SetNoOfSamples(static_cast<int>(ns));
    SetNoOfBases(static_cast<int>(nb));
    CellResetAll();
    // Copies exactly four bytes of the header version.
    FParentVer.assign(SCF.H.Version, 4);
    SetFileNameParent(SCF.FileName());
    // The object came from an SCF file whatever its name says.
    FParentObj = bfSCF;
    SetComment("> " + ScreenName());

    const int samples = static_cast<int>(ns);
    for (int i = 1; i <= static_cast<int>(nb); ++i) {
      const TBase_v30& b = SCF.BaseArray[static_cast<size_t>(i)];
      setBase(i, b.Base);
      // Clamping to samples + 1 before narrowing stops a huge unsigned link from turning negative;
      // any link outside 1..samples then falls back to sample 1. For example, with 5000 samples,
      // 4000000000 becomes 5001 and then 1.
      int p = static_cast<int>(std::min<uint32_t>(b.Ptr2Smpl, static_cast<uint32_t>(samples) + 1));
      if (p > samples || p < 1) p = 1;
      LinkBase2Sample(i, p);
      SetProbility(i, b.prob_A, b.prob_C, b.prob_G, b.prob_T);
    }
    // The probabilities of SCF 3.00 and 3.10 files are both -10 log10(error) already, the scale
    // of our quality values, so the called letter's probability is the base's quality value.
    QVsFromProbabilities();
    for (int j = 1; j <= samples; ++j) {
      // Chroma is 1-based and the SCF traces are 0-based, hence j - 1.
      const size_t k = static_cast<size_t>(j) - 1;
      Chroma[static_cast<size_t>(j)].HeightA = SCF.TraceA[k];
      Chroma[static_cast<size_t>(j)].HeightC = SCF.TraceC[k];
      Chroma[static_cast<size_t>(j)].HeightG = SCF.TraceG[k];
      Chroma[static_cast<size_t>(j)].HeightT = SCF.TraceT[k];
    }
    // A sample counts as having QVs only if some base's QV exceeds 1; all 0 or 1 makes PostImport
    // compute them.
    FQVExist = false;
    for (int i = 1; i <= NoOfBases(); ++i)
      if (CellsMX[static_cast<size_t>(i)].QV > 1) FQVExist = true;
    PostImport();
    return true;
  } catch (const std::exception&) {
    Log.AddError("SCF file cannot be imported. Please report this error to us.");
    return false;
  }
}

bool TBrikImport::AssignAbi(const TAbiObj& ABI, bool EditedField) {
  Clear();
  Log.Append(ABI.Log, 0);
  try {
    // Side1 holds the calls that EditedField selects, Side2 the others.
    const TSide& side = EditedField ? ABI.Side1 : ABI.Side2;
    const uint32_t ns = ABI.H.NrOfSamples;
    if (side.NrOfBases < 2 || ns < 2) {
      Log.AddError(EmptySampleMsg);
      return false;
    }
    SetFileNameParent(ABI.FileName());
    FParentObj = bfABI;
    SetComment("> " + ScreenName());
    const int n = static_cast<int>(side.NrOfBases);
    SetNoOfBases(n);
    CellResetAll();
    const int samples = static_cast<int>(ns);
    SetNoOfSamples(samples);

    // Only the first min(QV count, base count) cells are filled; cells beyond keep CellResetAll's
    // values.
    const int withQv = std::min<int>(static_cast<int>(side.QVData.NrOfQV), n);
    for (int i = 1; i <= withQv; ++i) {
      const size_t k = static_cast<size_t>(i);
      // BaseArray is 0-based while QvMX and Ptr2Smpl are indexed with the 1-based k. A missing
      // entry gives 'N', QV 0 or link 0, and QVs are capped at 100.
      const char letter = k - 1 < side.BaseArray.size() ? side.BaseArray[k - 1] : 'N';
      const int qv = k < side.QVData.QvMX.size() ? std::min<int>(side.QVData.QvMX[k], 100) : 0;
      setBase(i, letter);
      setQV(i, qv);
      const char up = Up(letter);
      // The called letter's channel carries the QV and the other three get 0, the same form
      // AssignScf reads from SCF.
      SetProbility(i, up == 'A' ? qv : 0, up == 'C' ? qv : 0, up == 'G' ? qv : 0, up == 'T' ? qv : 0);
      int p = k < side.Ptr2Smpl.size() ? side.Ptr2Smpl[k] : 0;
      // Unlike the SCF path, out-of-range links are clamped to the nearest end rather than reset
      // to sample 1.
      if (p < 1) p = 1;
      if (p > samples) p = samples;
      LinkBase2Sample(i, p);
    }
    // Each trace is mapped to a channel by its Name letter, and traces with other names are
    // skipped. Points past the sample count are ignored.
    for (const TAbiTrace* t : {&ABI.Trace1, &ABI.Trace2, &ABI.Trace3, &ABI.Trace4}) {
      const char letter = Up(t->Name);
      if (letter != 'A' && letter != 'C' && letter != 'G' && letter != 'T') continue;
      const int len = std::min<int>(samples, static_cast<int>(t->Points.size()));
      for (int j = 1; j <= len; ++j) SetHeight(Chroma[static_cast<size_t>(j)], letter, t->Points[static_cast<size_t>(j) - 1]);
    }
    FQVExist = false;
    for (int i = 1; i <= NoOfBases(); ++i)
      if (CellsMX[static_cast<size_t>(i)].QV > 1) FQVExist = true;
    PostImport();
    return true;
  } catch (const std::exception& e) {
    Log.AddError(std::string(e.what()) + "\r\nInvalid ABI file. Please report this error to us.");
    return false;
  }
}

// Fills bases only and sets zero samples. A one-base source counts as empty, as does a source with
// no bases.
bool TBrikImport::AssignPlain(TBasicSample& Source, const char* Failure) {
  Clear();
  Log.Append(Source.Log, 0);
  try {
    const std::string bases = Source.Bases();
    if (bases.size() <= 1) {
      Log.AddError(EmptySampleMsg);
      return false;
    }
    SetFileNameParent(Source.FileNameParent());
    SetComment(Source.Comment());
    IsPart = Source.IsPart;
    SetNoOfBases(static_cast<int>(bases.size()));
    CellResetAll();
    SetNoOfSamples(0);
    FQVExist = false;
    SetBases(bases);
    PostImport();
    return true;
  } catch (const std::exception&) {
    Log.AddError(Failure);
    return false;
  }
}

bool TBrikImport::AssignSecv(TFastaObj& SECV) { return AssignPlain(SECV, "Error while trying to read the sample."); }

bool TBrikImport::AssignGBK(TGbkObj& Gbk) { return AssignPlain(Gbk, "Invalid GBK file. Please report this error to us."); }

bool TBrikImport::BuildFromScratch(const std::string& sBases, const std::string& sFullName,
                                   const std::string& sComments, const std::string& sMetaData) {
  // Unlike the assigns, this does not clear the sample. Comment, metadata and name are set even
  // when it then fails on empty bases, and a single base is accepted.
  VASSERT_MSG(NoOfBases() == 0, "TBrikImport.BuildFromScratch - the sample is not empty");
  SetComment(sComments);
  MetaData = sMetaData;
  SetFileNameParent(sFullName);
  FQVExist = false;
  if (sBases.empty()) {
    Log.AddError(EmptySampleMsg);
    return false;
  }
  SetNoOfBases(static_cast<int>(sBases.size()));
  SetNoOfSamples(0);
  SetBases(sBases);
  PostImport();
  return true;
}

// ---------------------------------------------------------------- clone

std::unique_ptr<TBrikImport> TBrikImport::CloneAndTrim() {
  VASSERT_MSG(FQVExist, "TBrikImport.CloneAndTrim - the sample has no quality values");
  int f = 0, t = 0;
  // CleanFromTo gives the 1-based clean range; an empty, reversed or out-of-range result yields
  // null.
  CleanFromTo(f, t);
  if (f < 1 || t > NoOfBases() || f > t) {
    Log.AddError("Nothing is left of " + ScreenName() + " once its low-quality ends and vectors are cut.");
    return nullptr;
  }

  auto c = std::make_unique<TBrikImport>();
  // The clone is named in the source's folder with "_Trimmed.scf", whatever the source's own
  // extension.
  c->SetFileNameParent(FolderOf(FileNameParent()) + ScreenName() + "_Trimmed.scf");
  const int n = t - f + 1;
  c->SetNoOfBases(n);
  c->FQVExist = FQVExist;
  c->FComment = FComment;
  c->SetReversedFlag(Reversed());
  c->Log.Assign(Log);
  // The trim settings are copied before TrimEngine runs on the clone below.
  c->EngTrim1 = EngTrim1;
  c->EngTrim2 = EngTrim2;

  // The chromatogram part under the copied cells: from the lowest to the highest peak among them
  // (the peaks of the first and the last cell, when the links run in order).
  int sFrom = 0, sTo = 0;
  if (HasChroma()) {
    for (int i = f; i <= t; ++i) {
      const int p = CellsMX[static_cast<size_t>(i)].Ptr2Smpl;
      if (p < 1 || p > NoOfSamples()) continue;
      if (sFrom == 0 || p < sFrom) sFrom = p;
      sTo = std::max(sTo, p);
    }
  }
  // For example, if the copied cells' peaks run from 120 to 480, then shift is 119 and span is
  // 361, so peak 120 becomes 1 and peak 480 becomes 361. With no linked peak, shift and span are
  // 0.
  const int shift = sFrom > 0 ? sFrom - 1 : 0;
  const int span = sFrom > 0 ? sTo - sFrom + 1 : 0;
  for (int i = 1; i <= n; ++i) {
    RCell cell = CellsMX[static_cast<size_t>(f + i - 1)];
    const int p = cell.Ptr2Smpl - shift;
    // A cell whose peak lies outside the copied part (or that had none) keeps no link.
    cell.Ptr2Smpl = (cell.Ptr2Smpl >= 1 && p >= 1 && p <= span) ? p : 0;
    c->CellsMX[static_cast<size_t>(i)] = cell;
  }
  // Without a linked peak the clone gets no chromatogram.
  if (span > 0) {
    c->SetNoOfSamples(span);
    for (int j = 1; j <= span; ++j) {
      RSample s = Chroma[static_cast<size_t>(sFrom + j - 1)];
      // The sample's cell link moves by f - 1; with f = 31, base 31 becomes 1, and links to cells
      // outside the copy become 0.
      const int b = s.Ptr2Base - (f - 1);
      s.Ptr2Base = (s.Ptr2Base >= 1 && b >= 1 && b <= n) ? b : 0;
      c->Chroma[static_cast<size_t>(j)] = s;
    }
  }
  c->DirtyBases = true;
  c->TrimEngine();
  return c;
}

// ---------------------------------------------------------------- export

bool TBrikImport::RefuseSourceOverwrite(const std::string& Target) {
  // An empty source or target never blocks a write.
  const std::string& source = FileNameParent();
  if (source.empty() || Target.empty()) return false;
  std::error_code ec;
  bool same = std::filesystem::equivalent(Target, source, ec);
  // When equivalent reports an error, the weakly canonical paths are compared instead.
  if (ec) same = std::filesystem::weakly_canonical(Target, ec) == std::filesystem::weakly_canonical(source, ec);
  if (!same) return false;
  Log.AddError("Not written: " + Target + " is the file this sample was read from.");
  return true;
}

std::string TBrikImport::SiblingName(const std::string& Ext) const {
  // For example, source "x.fasta" with Ext ".FASTA" gives "x.FASTA", which matches ignoring case,
  // so "x.fasta" is returned.
  const std::string name = ChangeExt(FileNameParent(), Ext);
  // Where the old name differs only in the letter case of its extension, it is the same file
  // on a system that ignores case: write back there.
  return SameIgnoringCase(name, FileNameParent()) ? FileNameParent() : name;
}

std::unique_ptr<TFastaObj> TBrikImport::MakeSecv(const std::string& FileName, bool Clean) {
  auto f = std::make_unique<TFastaObj>();
  // Clean selects GoodBasesNoVector, the bases left without low-quality ends and vectors;
  // otherwise all bases are used.
  f->SetBases(RemoveGaps(Clean ? GoodBasesNoVector() : Bases()));
  f->SetComment(Comment());
  f->MetaData = MetaData;
  f->SetFileNameParent(FileName);
  return f;
}

std::unique_ptr<TFastaObj> TBrikImport::MakeSecv(bool Clean) { return MakeSecv(FileNameParent(), Clean); }

bool TBrikImport::WriteSecv(const std::string& NewName, bool Clean, int& BasesLeft) {
  std::unique_ptr<TFastaObj> f = MakeSecv(NewName, Clean);
  f->RemoveAllGaps();
  // BasesLeft is set before writing, so it holds the gap-free count even when the write fails.
  BasesLeft = f->NoOfBases();
  bool ok = false;
  if (IsFASTA(NewName)) ok = f->SaveAsFasta(NewName);
  else if (IsSEQ(NewName)) ok = f->SaveAsSEQ(NewName);
  else if (IsTXT(NewName)) ok = f->SaveAsTxt(NewName);
  else f->Log.AddError("File type not supported.\r\n" + NewName);
  // The writer's messages reach this sample's log only on failure.
  if (!ok) Log.Append(f->Log, 0);
  return ok;
}

bool TBrikImport::ExportAsSecv(const std::string& NewName, bool Clean, int& BasesLeft) {
  if (RefuseSourceOverwrite(NewName)) return false;
  return WriteSecv(NewName, Clean, BasesLeft);
}

bool TBrikImport::ExportAsFASTA(bool Clean, int& BasesLeft) {
  return ExportAsSecv(ChangeExt(FileNameParent(), ".FASTA"), Clean, BasesLeft);
}

bool TBrikImport::WriteScf(const std::string& FileName, bool Clean) {
  try {
    std::unique_ptr<TBrikImport> clone;
    TBrikImport* src = this;
    // Clean writes the trimmed clone only when QVs exist; without them the whole sample is
    // written. CloneAndTrim's failure reason is already in this log.
    if (Clean && FQVExist) {
      clone = CloneAndTrim();
      if (!clone) return false;
      src = clone.get();
    }
    if (!src->HasChroma() || src->NoOfSamples() < 1) {
      Log.AddError("Cannot save " + ScreenName() + " as SCF: it has no chromatogram.");
      return false;
    }
    const int ns = src->NoOfSamples();
    TScfObj scf;
    scf.SetNrOfSamples(static_cast<uint32_t>(ns));
    std::memcpy(scf.H.Version, "3.00", 4);
    scf.Comments = src->Comment();
    scf.H.SampleSize = 2;
    scf.H.ClipLeft = 0;
    scf.H.ClipRight = 0;

    // Gap cells ('-') are not written, so they are counted first to size BaseArray.
    // Pre-incrementing k fills entries 1..count, and negative links become 0.
    uint32_t count = 0;
    for (int i = 1; i <= src->NoOfBases(); ++i)
      if (src->CellsMX[static_cast<size_t>(i)].Base != '-') ++count;
    scf.SetNoOfBases(count);
    uint32_t k = 0;
    for (int i = 1; i <= src->NoOfBases(); ++i) {
      const RCell& cell = src->CellsMX[static_cast<size_t>(i)];
      if (cell.Base == '-') continue;
      VASSERT_MSG(cell.Ptr2Smpl <= ns, " Ptr2Smpl= " + std::to_string(cell.Ptr2Smpl));
      TBase_v30& b = scf.BaseArray[++k];
      b = TBase_v30{};
      b.Ptr2Smpl = static_cast<uint32_t>(std::max(cell.Ptr2Smpl, 0));
      b.Base = cell.Base;
      // Stores the QV in the called letter's probability, the form AssignScf reads back.
      switch (Up(cell.Base)) {
        case 'A': b.prob_A = cell.QV; break;
        case 'C': b.prob_C = cell.QV; break;
        case 'G': b.prob_G = cell.QV; break;
        case 'T': b.prob_T = cell.QV; break;
        default: break;
      }
    }
    for (int j = 1; j <= ns; ++j) {
      const RSample& s = src->Chroma[static_cast<size_t>(j)];
      const size_t x = static_cast<size_t>(j) - 1;
      scf.TraceA[x] = s.HeightA;
      scf.TraceC[x] = s.HeightC;
      scf.TraceG[x] = s.HeightG;
      scf.TraceT[x] = s.HeightT;
    }
    if (scf.SaveToFile(FileName)) return true;
    Log.Append(scf.Log, 0);
    return false;
  } catch (const std::exception& e) {
    Log.AddError("Cannot save " + FileName + " as SCF: " + e.what());
    return false;
  }
}

bool TBrikImport::ExportToSCF(const std::string& FileName, bool Clean) {
  if (RefuseSourceOverwrite(FileName)) return false;
  return WriteScf(FileName, Clean);
}

std::string TBrikImport::ExportToSCF(bool Clean) {
  const std::string name = ChangeExt(FileNameParent(), ".scf");
  // Returns the name written, or "" when the write was refused or failed.
  return ExportToSCF(name, Clean) ? name : std::string();
}

bool TBrikImport::ExportAs(const std::string& FileName, bool Clean, int& BasesLeft) {
  // The SCF test comes first; any other extension is logged and rejected.
  if (IsSCF(FileName)) return ExportToSCF(FileName, Clean);
  if (IsTextSequence(FileName)) return ExportAsSecv(FileName, Clean, BasesLeft);
  Log.AddError("Unsupported file type: " + FileName);
  return false;
}

bool TBrikImport::ExportBack(bool Clean, int& BasesLeft) {
  // TXT and SEQ write over the source name itself, while FASTA and SCF go to SiblingName. ABIF,
  // GenBank and unknown sources return false without a log entry.
  switch (ParentObject()) {
    case bfTXT:
    case bfSEQ:
      return WriteSecv(FileNameParent(), Clean, BasesLeft);
    case bfFAS:
      return WriteSecv(SiblingName(".FASTA"), Clean, BasesLeft);
    case bfSCF:
      return WriteScf(SiblingName(".scf"), Clean);
    default:
      return false;
  }
}

// ---------------------------------------------------------------- reports

std::string TBrikImport::ShowBases() const { return "Number of bases: " + std::to_string(NoOfBases()); }

std::string TBrikImport::ShowGoodBases() const { return "Number of good bases: " + std::to_string(NoOfGoodBases()); }

std::string TBrikImport::ShowQVExist() const {
  return FQVExist ? "Quality value info: present" : "Quality value info: missing!";
}

std::string TBrikImport::ShowBasesAfterTrim() const {
  // Empty without QVs, which leaves a blank line in Properties.
  if (!FQVExist) return {};
  return "Bases left after trimming: " + std::to_string(NoOfGoodBases()) + " (" +
         std::to_string(static_cast<int>(GoodBasesPercent())) + "%)";
}

std::string TBrikImport::ShowEstimatedQuality() const {
  if (!FQVExist) return "Sample quality cannot be estimated. QV info is not included.";
  const int q = AverageQV();
  return "Average quality (after trimming): " + std::to_string(q) + QualityGrade(q);
}

std::string TBrikImport::Properties() {
  std::string s;
  // Only a sample with a chromatogram gets the quality block; others report just the base count.
  if (HasChroma()) {
    const double gc = GCContent(Bases());
    s = "QUALITY INFO:\r\n  " + ShowBases() + "\r\n  " + ShowBasesAfterTrim() + "\r\n  GC: " + Real2Str(2, gc) +
        "%    AT: " + Real2Str(2, 100 - gc) + "%";
    s += FQvComputedInt ? "\r\n  QV info: computed with internal algorithm" : "\r\n  QV info: present.";
    if (FQVExist) {
      s += "\r\n  Average quality (before trimming): " + std::to_string(AverageQVAll());
      s += "\r\n  " + ShowEstimatedQuality();
    }
    s += "\r\n  Average peak height: " + std::to_string(AveragePeakHeight());
  } else {
    s = "  No of bases: " + std::to_string(NoOfBases());
  }
  const std::string logText = Log.Text();
  // The log and the comment are added only when the log has text and the comment holds more than
  // ">". The shorter block goes first: a 40-character log before a 120-character details block.
  if (!logText.empty() && Comment() != ">" && Comment() != "> ") {
    const std::string logBlock = "LOG: \r\n" + logText;
    const std::string details = "DETAILS:\r\n  " + Comment();
    const bool logFirst = logBlock.size() <= details.size();
    s += "\r\n\r\n" + (logFirst ? logBlock : details);
    s += "\r\n\r\n" + (logFirst ? details : logBlock);
  }
  // Turns any bare LF or CR from the log or comment into CR LF.
  return NormalizeBreaks(s);
}

std::string TBrikImport::PropertiesWithName() { return "FILE: \r\n  " + ShortName() + "\r\n\r\n  " + Properties(); }

bool TBrikImport::DebugToTxt(const std::string& Path) {
  if (RefuseSourceOverwrite(Path)) return false;
  // Builds four tab-separated rows with one column per sample: the sample index, the linked cell's
  // letter, the link value, and the letter again, with a blank for an unlinked sample.
  std::string smp = "Sample:   ", bas = "Bases :   ", pos = "Base pos: ", mx = "CellMX  : ";
  for (int j = 1; HasChroma() && j <= NoOfSamples(); ++j) {
    const int b = Chroma[static_cast<size_t>(j)].Ptr2Base;
    const bool linked = b >= 1 && b <= NoOfBases();
    smp += std::to_string(j) + '\t';
    bas += (linked ? CellsMX[static_cast<size_t>(b)].Base : '\0');
    bas += '\t';
    pos += std::to_string(b) + '\t';
    mx += (linked ? CellsMX[static_cast<size_t>(b)].Base : ' ');
    mx += '\t';
  }
  const std::string text = smp + "\r\n" + bas + "\r\n" + pos + "\r\n" + mx + "\r\n\r\nDetails:\r\n  NoOfBases " +
                           std::to_string(NoOfBases()) + "\r\n  NoOfSamples " + std::to_string(NoOfSamples()) +
                           "\r\n  File " + FileNameParent() + "\r\n";
  return StringToFileA(Path, text);
}
