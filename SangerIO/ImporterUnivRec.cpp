/*
 * AppendSamples first checks that the file exists. It then tries the text-sequence, chromatogram
 * and GenBank readers in that order and merges the chosen reader's log into Log. It stores the
 * result as TFastaRec records in FRecords or as TBrikObjEx samples in FBriks, as BuildBriks
 * chooses. Results accumulate over several appends, and only ImportSamples and Clear start over.
 * The output methods walk the records first and then the samples.
 */
#include "ImporterUnivRec.h"

#include <new>

#include "ReadFastaM.h"
#include "ReadGBK.h"
#include "VantorAssert.h"
#include "VantorTPU.h"
#include "VectorProcessing.h"
#include "cIO.h"

TUniversalImporter::TUniversalImporter() { InitEngTrim(EngTrim); }

TUniversalImporter::~TUniversalImporter() = default;

void TUniversalImporter::Clear() {
  FFileName.clear();
  Log.Clear();
  FRecords.clear();
  FreeAllBrks();
}

int TUniversalImporter::ImportSamples(const std::string& sFileName, bool CleanSeq) {
  Clear();
  return AppendSamples(sFileName, CleanSeq);
}

bool TUniversalImporter::TooManyRecords(int Found) {
  // The limit applies only when samples are built; with btNone any number of records is accepted.
  // A refused file adds nothing.
  if (BuildBriks == btNone || Found <= MaximImport) return false;
  Log.AddWarn("    This file contains more than " + std::to_string(MaximImport) + " samples. Dropped. " +
              "Note: You can change this threshold in the Settings window");
  return true;
}

int TUniversalImporter::AppendSamples(const std::string& sFileName, bool CleanSeq) {
  // Log keeps only this file's messages, while records and samples from earlier appends stay.
  Log.Clear();
  VASSERT_MSG(MaximImport > 0, "Invalid 'MaximImport' value.");
  if (!FileExists(sFileName)) {
    Log.AddError("    File does not exist: " + sFileName);
    return -1;
  }
  // The name is set before reading because AddRecord stamps it on each record as ParentName and
  // uses it for name-as-comment.
  FFileName = sFileName;
  try {
    if (IsTextSequence(sFileName)) return AppendSequenceFile(sFileName, CleanSeq);
    if (IsChromatogram(sFileName)) return AppendChromatogram(sFileName);
    if (IsGBK(sFileName)) return AppendGenBank(sFileName);
  } catch (const std::bad_alloc&) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError,
                            "Not enough resources available to process this file.\r\n" + sFileName);
    return -1;
  }
  Log.AddError("    Unsupported file!\r\n" + sFileName);
  return -1;
}

int TUniversalImporter::AppendSequenceFile(const std::string& sFileName, bool CleanSeq) {
  if (TooManyRecords(CountFastaRecords(sFileName))) return 0;
  TMultiFasta multi;
  // A file that is in use is not loaded at all, and the short-circuit then leaves multi's log
  // empty.
  const bool ok = !FileIsInUse(sFileName) && multi.LoadFromFile(sFileName, CleanSeq);
  Log.Append(multi.Log, 0);
  if (!ok) return -1;
  std::vector<TBasicSample*> recs;
  // These pointers live only as long as multi, so AddLoaded copies or assigns the records before
  // this function returns.
  for (const auto& rec : multi.List) recs.push_back(rec.get());
  AddLoaded(recs, false);
  return 1;
}

int TUniversalImporter::AppendChromatogram(const std::string& sFileName) {
  auto brk = std::make_unique<TBrikObjEx>();
  brk->EngTrim1 = EngTrim;
  brk->SetRecomputeQVs(RecomputeQVs);
  brk->SetRecallNPeaks(RecallNPeaks);
  const bool ok = brk->ImportChromatogram(sFileName);
  Log.Append(brk->Log, 0);
  if (!ok) return -1;
  if (UseNameAsComment) brk->SetComment(">" + ExtractNameNoExt(sFileName));
  // Under btNone only the bases and the comment are kept, and the sample is freed on return. Under
  // btOnlyChroma and btAll the sample itself is kept.
  if (BuildBriks == btNone) AddRecord(brk->Bases(), brk->Comment());
  else FBriks.push_back(std::move(brk));
  return 1;
}

int TUniversalImporter::AppendGenBank(const std::string& sFileName) {
  if (TooManyRecords(CountGbkRecords(sFileName))) return 0;
  TMultiGbk multi;
  const bool ok = multi.LoadFromFile(sFileName);
  Log.Append(multi.Log, 0);
  if (!ok) return -1;
  std::vector<TBasicSample*> recs;
  for (const auto& rec : multi.List) recs.push_back(rec.get());
  AddLoaded(recs, true);
  return 1;
}

void TUniversalImporter::AddLoaded(const std::vector<TBasicSample*>& Recs, bool GenBank) {
  // Under btNone and btOnlyChroma, records from sequence and GenBank files stay plain records.
  if (BuildBriks != btAll) {
    FRecords.reserve(FRecords.size() + Recs.size());
    for (TBasicSample* rec : Recs) AddRecord(rec->Bases(), rec->Comment());
    return;
  }
  for (TBasicSample* rec : Recs) {
    auto brk = std::make_unique<TBrikObjEx>();
    brk->SetRecomputeQVs(RecomputeQVs);
    // The cast relies on GenBank matching the reader that filled Recs. A record whose assignment
    // fails is skipped.
    const bool ok = GenBank ? brk->AssignGBK(static_cast<TGbkObj&>(*rec)) : brk->AssignSecv(static_cast<TFastaObj&>(*rec));
    if (ok) FBriks.push_back(std::move(brk));
  }
}

void TUniversalImporter::AddRecord(const std::string& Bases, const std::string& Comment) {
  TFastaRec r;
  r.ParentName = FFileName;
  r.Bases = Bases;
  // With UseNameAsComment, every record of the file gets the same comment: the file name without
  // extension. Otherwise "seq1" becomes "> seq1", while ">seq1" is kept as it is.
  if (UseNameAsComment) {
    r.Comment = ">" + ExtractNameNoExt(FFileName);
  } else {
    r.Comment = RemoveControlChars(Comment);
    if (r.Comment.empty() || r.Comment[0] != '>') r.Comment = "> " + r.Comment;
  }
  FRecords.push_back(std::move(r));
}

// ---------------------------------------------------------------- records

void TUniversalImporter::CheckRecordIndex(int Index) const {
  VASSERT_MSG(Index >= 0 && Index < Records(), "TUniversalImporter - invalid record index " + std::to_string(Index));
}

void TUniversalImporter::CheckBrikIndex(int Index) const {
  VASSERT_MSG(BuildBriks != btNone, "TUniversalImporter - no samples are built with btNone");
  VASSERT_MSG(Index >= 0 && Index < Briks(), "TUniversalImporter - invalid sample index " + std::to_string(Index));
}

const TFastaRec& TUniversalImporter::GetRecord(int Index) const {
  VASSERT_MSG(BuildBriks != btAll, "TUniversalImporter.GetRecord - no records are built with btAll");
  CheckRecordIndex(Index);
  return FRecords[static_cast<size_t>(Index)];
}

void TUniversalImporter::RemoveRecord(int Index) {
  CheckRecordIndex(Index);
  // The last record fills the hole, so removal takes constant time but reorders the list: removing
  // 0 from r0, r1, r2 leaves r2, r1.
  FRecords[static_cast<size_t>(Index)] = std::move(FRecords.back());
  FRecords.pop_back();
}

std::unique_ptr<TBrikObjEx> TUniversalImporter::GetRecordAsBrik(int Index) {
  const TFastaRec& r = GetRecord(Index);
  auto brk = std::make_unique<TBrikObjEx>();
  if (!brk->BuildFromScratch(r.Bases, ExtractNameNoExt(FFileName), r.Comment, "")) {
    Log.Append(brk->Log, 0);
    return nullptr;
  }
  return brk;
}

// ---------------------------------------------------------------- samples

TBrikObjEx* TUniversalImporter::getBrk(int Index) const {
  CheckBrikIndex(Index);
  return FBriks[static_cast<size_t>(Index)].get();
}

std::unique_ptr<TBrikObjEx> TUniversalImporter::TakeBrk(int Index) {
  CheckBrikIndex(Index);
  // Unlike RemoveRecord, erase keeps the order of the remaining samples, so every index above
  // Index drops by one.
  std::unique_ptr<TBrikObjEx> b = std::move(FBriks[static_cast<size_t>(Index)]);
  FBriks.erase(FBriks.begin() + Index);
  return b;
}

std::vector<std::unique_ptr<TBrikObjEx>> TUniversalImporter::TakeAllBrks() {
  std::vector<std::unique_ptr<TBrikObjEx>> all;
  // The swap leaves FBriks empty, and the caller owns every sample.
  all.swap(FBriks);
  return all;
}

void TUniversalImporter::FreeBrk(int Index) { TakeBrk(Index).reset(); }

void TUniversalImporter::FreeAllBrks() {
  if (BuildBriks == btNone) return;
  while (!FBriks.empty()) FBriks.pop_back();  // last to first
}

// ---------------------------------------------------------------- output

std::string TUniversalImporter::GetAsMultiFasta() const {
  std::string out;
  // Each entry gives the comment on one line when AddComments is on, then the bases wrapped by
  // WrapAfter, then a blank line when ExtraSeparator is on. Every line ends in CRLF.
  const auto add = [&](const std::string& Comment, const std::string& Bases) {
    if (FAddComments) out += ReplaceEnters(Comment, " ") + "\r\n";
    out += WrapString(Bases, WrapAfter) + "\r\n";
    if (FExtraSep) out += "\r\n";
  };
  for (const TFastaRec& r : FRecords) add(r.Comment, r.Bases);
  // A sample with no bases gives an empty sequence line without calling Bases().
  for (const auto& b : FBriks) add(b->Comment(), b->NoOfBases() > 0 ? b->Bases() : std::string());
  return out;
}

std::unique_ptr<TMultiFasta> TUniversalImporter::GetAsMultiFastaObj() {
  auto m = std::make_unique<TMultiFasta>();
  for (const TFastaRec& r : FRecords) m->Add(r.ParentName, r.Bases, r.Comment);
  for (const auto& b : FBriks) m->Add(b->FileNameParent(), b->NoOfBases() > 0 ? b->Bases() : std::string(), b->Comment());
  return m;
}

void TUniversalImporter::RemoveVectors() {
  if (!Vectors.Detector) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, "Vector processor is NIL!");
    return;
  }
  // Records are cleaned here, with the names of the cut vectors in DetectedVectors. Each sample
  // gets its own copy of the vector data and detects the vectors itself.
  for (TFastaRec& r : FRecords) {
    r.DetectedVectors.clear();
    r.Bases = Vectors.Detector->CleanVectors(r.Bases, r.DetectedVectors);
  }
  for (const auto& b : FBriks) {
    b->Vectors = Vectors;
    b->DetectVectors();
  }
}

std::string TUniversalImporter::Properties() const {
  std::string s;
  if (IsMulti()) s = "File contains " + std::to_string(Count()) + " samples";
  std::string size = "?";
  try {
    // Any failure while getting the size leaves "?" in the text.
    if (FileExists(FFileName)) size = GetFileSizeFormat(FFileName);
  } catch (const std::exception&) {
  }
  s += "\r\nFile size: " + size + "\r\n";
  // Bases and comment are shown only for a single entry: the record if there is one, otherwise the
  // sample.
  if (IsMulti() || Count() == 0) return s;

  std::string bases, comment;
  if (Records() > 0) {
    bases = FRecords[0].Bases;
    comment = FRecords[0].Comment;
  } else {
    TBrikObjEx& b = *FBriks[0];
    bases = b.NoOfBases() > 0 ? b.Bases() : std::string();
    comment = b.Comment();
  }
  const double gc = GCContent(bases);
  s += "Number of bases: " + std::to_string(bases.size()) + "\r\nGC: " + Real2Str(1, gc) +
       "%.    AT: " + Real2Str(2, 100 - gc) + "%\r\n\r\n" + comment + "\r\n" + bases;
  return s;
}
