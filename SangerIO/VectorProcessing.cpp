/*
 * Keeps a list of named recognition sequences, stores it as fixed 513-byte records and turns its
 * active entries into a search list of plain or IUPAC sequences used to mark and cut vectors. Add
 * and LoadFromFile fill FVectors. RebuildSearchList must run after any change so that FSequences,
 * FNames and FDegenerate match the list; these three are parallel arrays, indexed together.
 * DetectVectors writes hits into a sample's Left and Right vectors, while CleanVectors cuts hits
 * out of a base string. SaveToFile, LoadFromFile and BackupFile each report failures through the
 * member Log.
 */
#include "VectorProcessing.h"

#include <filesystem>
#include <system_error>

#include "AtomicFile.h"
#include "ReadBasicSample.h"
#include "VantorAssert.h"
#include "VantorDNA.h"
#include "Win1252.h"

// The first entry carries the ambiguity letter W, so with AutoExtrapolate it becomes two search
// entries, one ending in A and one in T; it is the only one created inactive.
const TSampleVector SampleVectors[3] = {
    {"Degenerated recognition seq", "TCAGAATTACW", false},
    {"Sample recognition seq", "AGACGAAGTAA", true},
    {"Sample recognition seq (reverse)", "CAGCGATGACGTGGGCAGAGA", true},
};

namespace {

// Size of one stored short string: a length byte plus 255 bytes of text, so a record is 1 + 256 +
// 256 = 513 bytes, matching VectorRecordSize.
constexpr size_t ShortStringSize = 256;

// Always appends exactly ShortStringSize bytes: text longer than 255 bytes is cut and shorter text
// is padded with NULs, e.g. "AC" gives byte 2, 'A', 'C' and 253 zeros.
void PutShortString(std::string& out, const std::string& Text) {
  const std::string t = Text.substr(0, ShortStringSize - 1);
  out += static_cast<char>(t.size());
  out += t;
  out.append(ShortStringSize - 1 - t.size(), '\0');
}

// The length byte is read unsigned so that lengths 128..255 stay positive; a length never exceeds
// 255, so the read stays inside the 256-byte slot.
std::string GetShortString(const char* p) {
  const size_t len = static_cast<unsigned char>(p[0]);
  return std::string(p + 1, len);
}

// Number of plain sequences Seq stands for, counted up to Cap + 1.
long VariantCount(const std::string& Seq, long Cap) {
  // Product of the variant counts of the ambiguity letters, e.g. "ANW" gives 1 * 4 * 2 = 8.
  // Returning Cap + 1 as soon as the product passes Cap keeps long runs of N from overflowing: six
  // Ns make 4096 and are still expanded, while seven make 16384 and stop the count.
  long n = 1;
  for (char c : Seq) {
    if (const char* v = DegenerateVariants(c)) {
      n *= static_cast<long>(std::char_traits<char>::length(v));
      if (n > Cap) return Cap + 1;
    }
  }
  return n;
}

void UToT(std::string& s) {
  for (char& c : s) {
    if (c == 'u') c = 't';
    else if (c == 'U') c = 'T';
  }
}

}  // namespace

// Lower-case letters return nullptr, so VariantCount and ExpandDegenerate treat them as plain
// bases.
const char* DegenerateVariants(char c) {
  switch (c) {
    case 'M': return "AC";
    case 'R': return "AG";
    case 'W': return "AT";
    case 'S': return "CG";
    case 'Y': return "CT";
    case 'K': return "GT";
    case 'V': return "ACG";
    case 'H': return "ACT";
    case 'D': return "AGT";
    case 'B': return "CGT";
    case 'N': case 'X': return "GATC";
    default: return nullptr;
  }
}

// Works in three passes: it marks entries whose variant count exceeds MaxDegenerateVariants,
// expands the rest one ambiguity letter at a time, then compacts away the emptied originals.
// Sequences and Names must be the same length, and the returned flags run parallel to both.
std::vector<bool> ExpandDegenerate(std::vector<std::string>& Sequences,
                                   std::vector<std::string>& Names, TRamLog* Log) {
  VASSERT(Sequences.size() == Names.size());
  std::vector<bool> whole(Sequences.size(), false);
  for (size_t r = 0; r < Sequences.size(); ++r) {
    UToT(Sequences[r]);
    if (VariantCount(Sequences[r], MaxDegenerateVariants) > MaxDegenerateVariants) {
      whole[r] = true;
      if (Log)
        Log->AddWarn("The recognition sequence \"" + Names[r] + "\" (" + Sequences[r] +
                     ") stands for more than " + std::to_string(MaxDegenerateVariants) +
                     " plain sequences; it is searched by its IUPAC letters.");
    }
  }
  // The list grows while it is walked, so each new variant is expanded in its turn.
  for (size_t r = 0; r < Sequences.size(); ++r) {
    if (whole[r]) continue;
    UToT(Sequences[r]);
    // A copy is needed because push_back below may reallocate Sequences and invalidate any
    // reference into it.
    const std::string s = Sequences[r];
    size_t at = 0;
    while (at < s.size() && !DegenerateVariants(s[at])) ++at;
    // Only the first ambiguity letter is replaced here, and the appended variants carry the rest
    // to later turns, e.g. "RW" gives "AW" and "GW", then "AA", "AT", "GA" and "GT".
    if (at == s.size()) continue;
    for (const char* b = DegenerateVariants(s[at]); *b; ++b) {
      std::string v = s;
      v[at] = *b;
      Sequences.push_back(std::move(v));
      Names.push_back(Names[r]);
      whole.push_back(false);
    }
    // The original is emptied so that the compaction pass drops it; an entry that was empty from
    // the start is dropped the same way.
    Sequences[r].clear();
  }
  // Stable compaction: surviving entries keep their relative order, and their names and flags move
  // with them.
  size_t keep = 0;
  for (size_t r = 0; r < Sequences.size(); ++r) {
    if (Sequences[r].empty()) continue;
    if (keep != r) {
      Sequences[keep] = std::move(Sequences[r]);
      Names[keep] = std::move(Names[r]);
      whole[keep] = whole[r];
    }
    ++keep;
  }
  Sequences.resize(keep);
  Names.resize(keep);
  whole.resize(keep);
  return whole;
}

// ---------------------------------------------------------------- TVectorDetector

TVectorDetector::TVectorDetector() = default;
TVectorDetector::~TVectorDetector() = default;

// Clears the search arrays too, so DetectVectors and CleanVectors find nothing until entries are
// added and RebuildSearchList runs again.
void TVectorDetector::Clear() {
  FVectors.clear();
  FSequences.clear();
  FNames.clear();
  FDegenerate.clear();
}

void TVectorDetector::Add(const std::string& Name, const std::string& Value, bool Active) {
  Add(TVector{Active, Name, Value});
}

// Each entry is copied into its own heap object; the search list is not rebuilt here.
void TVectorDetector::Add(const TVector& Vector) { FVectors.push_back(std::make_unique<TVector>(Vector)); }

const TVector& TVectorDetector::At(int Position) const {
  VASSERT_MSG(Position >= 0 && Position < Count(),
              "TVectorDetector - invalid position " + std::to_string(Position));
  return *FVectors[static_cast<size_t>(Position)];
}

std::string TVectorDetector::GetName(int Position) const { return At(Position).Name; }
std::string TVectorDetector::GetValue(int Position) const { return At(Position).Value; }
bool TVectorDetector::ItemIsActive(int Position) const { return At(Position).Active; }

// Index counts search entries after expansion, not list positions, so it ranges over
// VectorSequences rather than Count.
bool TVectorDetector::SearchEntryIsDegenerate(int Index) const {
  VASSERT(Index >= 0 && static_cast<size_t>(Index) < FDegenerate.size());
  return FDegenerate[static_cast<size_t>(Index)];
}

// Records are written in list order, inactive ones included; an entry that does not fit is still
// written after the warning, cut by PutShortString.
bool TVectorDetector::SaveToFile(const std::string& FileName) {
  std::string bytes;
  bytes.reserve(FVectors.size() * VectorRecordSize);
  for (const auto& v : FVectors) {
    bool lossless = true;
    // lossless reports whether the conversion kept every character; a loss, like a name over 255
    // bytes, only produces a warning.
    const std::string name = vantor::Utf8ToWin1252(v->Name, &lossless);
    if (!lossless || name.size() >= ShortStringSize)
      Log.AddWarn("The name of the recognition sequence \"" + v->Name +
                  "\" cannot be stored whole in the vector file (255 Windows-1252 characters).");
    if (v->Value.size() >= ShortStringSize)
      Log.AddWarn("The recognition sequence \"" + v->Name + "\" is cut to 255 letters in the vector file.");
    // Record layout: the active flag byte, then the name slot, then the value slot.
    bytes += static_cast<char>(v->Active ? 1 : 0);
    PutShortString(bytes, name);
    PutShortString(bytes, v->Value);
  }
  std::string err;
  // On failure err holds the reason, which goes to Log; the caller sees only false.
  if (!vantor::WriteFileAtomic(FileName, bytes, &err)) {
    Log.AddError("Cannot save the recognition sequences to " + FileName + ": " + err);
    return false;
  }
  return true;
}

bool TVectorDetector::LoadFromFile(const std::string& FileName) {
  std::error_code ec;
  // Checked first so that a missing path gets its own message instead of a read error.
  if (!std::filesystem::is_regular_file(FileName, ec)) {
    Log.AddError("The file with the recognition sequences does not exist: " + FileName);
    return false;
  }
  std::string bytes, err;
  if (!vantor::ReadFileBytes(FileName, bytes, &err)) {
    Log.AddError("Cannot read the recognition sequences from " + FileName + ": " + err);
    return false;
  }
  // Only whole records are read: a 1030-byte file gives 2 records, and its last 4 bytes are
  // ignored with a warning.
  const size_t count = bytes.size() / VectorRecordSize;
  if (bytes.size() % VectorRecordSize != 0)
    Log.AddWarn("The vector file " + FileName + " ends in a partial record; it was ignored.");
  // Records are appended to whatever the list already holds; call Clear first to replace the list.
  for (size_t i = 0; i < count; ++i) {
    const char* rec = bytes.data() + i * VectorRecordSize;
    TVector v;
    v.Active = rec[0] != 0;
    // Only the name is converted back from Windows-1252; the value bytes are kept as stored, which
    // matches SaveToFile.
    v.Name = vantor::Win1252ToUtf8(GetShortString(rec + 1));
    v.Value = GetShortString(rec + 1 + ShortStringSize);
    Add(v);
  }
  // Rebuilt once after all records are in, so the search list matches the loaded entries.
  RebuildSearchList();
  return true;
}

bool TVectorDetector::BackupFile(const std::string& FileName) {
  std::error_code ec;
  // A missing file counts as success; an existing backup is overwritten by the new copy.
  if (!std::filesystem::exists(FileName, ec)) return true;
  std::string bytes, err;
  const std::string backup = FileName + VectorBackupExt;
  // Both steps share err, so the message gives the reason from whichever step failed; when the
  // read fails, the short-circuit skips the write.
  if (!vantor::ReadFileBytes(FileName, bytes, &err) || !vantor::WriteFileAtomic(backup, bytes, &err)) {
    Log.AddError("Cannot back up " + FileName + " to " + backup + ": " + err);
    return false;
  }
  return true;
}

// Only active entries enter the search list, in list order; with AutoExtrapolate off, every entry
// is flagged not degenerate and its ambiguity letters are left unexpanded.
void TVectorDetector::RebuildSearchList() {
  FSequences.clear();
  FNames.clear();
  for (const auto& v : FVectors) {
    if (!v->Active) continue;
    FSequences.push_back(v->Value);
    FNames.push_back(v->Name);
  }
  if (AutoExtrapolate) FDegenerate = ExpandDegenerate(FSequences, FNames, &Log);
  else FDegenerate.assign(FSequences.size(), false);
}

// Scans Sample for every occurrence of Seq. A hit before the midpoint fills Left and any other hit
// fills Right, each later hit overwriting the earlier one, so the last hit in each half wins. For
// example, with 600 bases half is 300: a hit at 299 goes to Left and one at 300 goes to Right.
// Ends is the 1-based last base, p + length - 1.
bool TVectorDetector::FindVector(TBasicSample& Sample, const std::string& Seq, const std::string& Name,
                                 bool Degenerate) {
  auto next = [&](int From) { return Degenerate ? Sample.SearchIupac(Seq, From) : Sample.Search(Seq, From); };
  const int half = Sample.NoOfBases() / 2;
  bool found = false;
  // Positions are 1-based and the loop ends when next gives a value below 1; restarting at p + 1
  // lets overlapping hits be found.
  for (int p = next(1); p > 0; p = next(p + 1)) {
    found = true;
    RDetectedVector& side = p < half ? Sample.Vectors.Left : Sample.Vectors.Right;
    side.Starts = p;
    side.Ends = p + static_cast<int>(Seq.size()) - 1;
    side.Name = Name;
    side.Value = Seq;
  }
  return found;
}

// Tries each search entry forward, then as its reverse complement. A FindVector call that finds
// anything counts one hit, however many occurrences it marked, and the && runs ++hits only on a
// find. After the second counted hit the scan returns, so later entries leave the marks alone.
void TVectorDetector::DetectVectors(TBasicSample& Sample) {
  Sample.VectorsClearColor();
  int hits = 0;
  for (size_t i = 0; i < FSequences.size(); ++i) {
    if (FindVector(Sample, FSequences[i], FNames[i], FDegenerate[i]) && ++hits >= 2) return;
    if (FindVector(Sample, ReverseComplement(FSequences[i]), FNames[i], FDegenerate[i]) && ++hits >= 2)
      return;
  }
}

// Applies each search entry in turn to the already cut string, with at most one cut per entry. A
// forward hit removes everything before it, and the hit itself unless KeepIt. A reverse-complement
// hit, tried only when there is no forward hit, removes everything after it. E.g. Bases "GGACGTTT"
// with entry "ACG" has its hit at 0-based 2, giving "TTT", or "ACGTTT" with KeepIt.
std::string TVectorDetector::CleanVectors(const std::string& Bases, bool KeepIt,
                                          std::string& CleanedVectors) const {
  std::string t = Bases;
  CleanedVectors.clear();
  for (size_t i = 0; i < FSequences.size(); ++i) {
    const bool deg = FDegenerate[i];
    const std::string& s = FSequences[i];
    bool cut = false;
    if (FindPattern(t, s, 1, deg, false) > 0) {
      // Found as written; the cut itself takes the first occurrence in either letter case.
      const size_t p = static_cast<size_t>(FindPattern(t, s, 1, deg, true)) - 1;
      t = KeepIt ? t.substr(p) : t.substr(p + s.size());
      cut = true;
    } else {
      const std::string r = ReverseComplement(s);
      if (FindPattern(t, r, 1, deg, false) > 0) {
        const size_t p = static_cast<size_t>(FindPattern(t, r, 1, deg, true)) - 1;
        // With KeepIt a reverse hit of length 3 at 0-based 4 keeps the first 7 bases; without it,
        // the first 4.
        t = KeepIt ? t.substr(0, p + r.size()) : t.substr(0, p);
        cut = true;
      }
    }
    // Names are listed in search order, joined by ", "; expanded variants of one entry share its
    // name, so a name can appear more than once.
    if (cut) {
      if (!CleanedVectors.empty()) CleanedVectors += ", ";
      CleanedVectors += FNames[i];
    }
  }
  return t;
}

// Both shorter overloads use the member Keep; the last one discards the list of names.
std::string TVectorDetector::CleanVectors(const std::string& Bases, std::string& CleanedVectors) const {
  return CleanVectors(Bases, Keep, CleanedVectors);
}

std::string TVectorDetector::CleanVectors(const std::string& Bases) const {
  std::string names;
  return CleanVectors(Bases, Keep, names);
}
