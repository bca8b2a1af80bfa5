/*
 * Builds one consensus cell from the bases stacked in an alignment column. AddBase stores each
 * base with its quality value and its class from a byte table, and counts it by kind as it
 * arrives. Consens then fills the count terms and hands them to the routine of the current Mode.
 * That routine may first change the QVs of ambiguity letters, then reads the quality terms through
 * Work, and walks its ordered cases until one calls Answer with a base, a case tag, a mismatch
 * status and a mutation kind. Clear must come before each new column. SelfTest replays columns
 * from a text file and compares the base and case tag with those the file expects.
 */
#include "AsmConsensor.h"

#include <fstream>

#include "VantorAssert.h"
#include "cIO.h"

namespace {

// Flags of a byte's class; a byte with no flag set is rejected by AddBase's check.
enum : uint8_t {
  fValid = 1,       // '-' or an IUPAC letter, either case
  fStoredAmb = 2,   // one of B D H K M N R S V W Y as stored (upper case), for SameAmb
  fAmbButN = 4,     // an ambiguity letter other than N, either case: its QV is lowered or raised
};

// Kind is the count slot (A, C, G, T, other letter or gap); Bits is the set of plain bases a
// letter stands for, with A 1, C 2, G 4, T 8, so R (A or G) is 5.
struct RClass {
  uint8_t Kind, Bits, Flags;
};

// Class of every byte, worked out once.
struct TClassTable {
  RClass C[256]{};
  // Upper-case entries come from the letter list and the lower-case ones lie 32 bytes above them.
  // Only upper-case ambiguity letters, N among them, get fStoredAmb, while fAmbButN goes to both
  // cases. Every other byte stays all zero.
  constexpr TClassTable() {
    const char* letters = "ACGTMRWSYKVHDBN";
    const uint8_t bits[] = {1, 2, 4, 8, 3, 5, 9, 6, 10, 12, 7, 11, 13, 14, 15};
    for (int i = 0; letters[i]; ++i) {
      // Only the first four letters get their own kind; the eleven ambiguity letters share the
      // other slot.
      const uint8_t kind = i < 4 ? static_cast<uint8_t>(i) : static_cast<uint8_t>(bkOther);
      const uint8_t ambButN = (i >= 4 && letters[i] != 'N') ? fAmbButN : 0;
      const unsigned char up = static_cast<unsigned char>(letters[i]);
      C[up] = {kind, bits[i], static_cast<uint8_t>(fValid | ambButN | (i >= 4 ? fStoredAmb : 0))};
      C[up + 32] = {kind, bits[i], static_cast<uint8_t>(fValid | ambButN)};
    }
    // The gap has no base bits, so it adds nothing to the unions in Work and Iupac.
    C[static_cast<unsigned char>('-')] = {static_cast<uint8_t>(bkGap), 0, fValid};
  }
};
// Built at compile time, so the table costs nothing at run time.
constexpr TClassTable Classes;

// Quality values of the self-test's eight input positions.
constexpr int SelfTestQVs[8] = {1, 10, 30, 90, 31, 31, 60, 0};

// Drops leading and trailing blanks only; a string of blanks, or an empty one, gives an empty
// string.
std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

int BitCount(unsigned Bits) { return __builtin_popcount(Bits); }

}  // namespace

// Terms that pick a column's case. The count terms come from Compacted in Consens; Work fills
// NonGap, Good, Low, SameAmb and Conflict from the stored QVs.
struct TConsensor::TTerms {
  bool HasGap = false, HasAmb = false, HasACGT = false;
  int Other = 0;  // the other count
  int Kinds = 0, KindsG = 0;
  int NonGap = 0, Good = 0, Low = 0;
  bool SameAmb = true, Conflict = false;
};

TConsensor::TConsensor() { Clear(); }

void TConsensor::Clear() {
  FCount = 0;
  Compacted.fill(0);
}

// The slot at FCount is overwritten when it exists, so after Clear the storage keeps its size and
// inputs past FCount are never read.
void TConsensor::AddBase(const RCell& Cell) {
  const RClass& k = Classes.C[static_cast<unsigned char>(Cell.Base)];
  VASSERT_MSG(k.Flags & fValid, std::string("Base: ") + Cell.Base);
  const RInput in{Cell.Base, Cell.QV, k.Kind, k.Bits, k.Flags};
  if (static_cast<size_t>(FCount) == InputStorage.size()) InputStorage.push_back(in);
  else InputStorage[static_cast<size_t>(FCount)] = in;
  ++FCount;
  ++Compacted[k.Kind];  // counted as it comes: the same counts, one pass less
}

// Counts the distinct kinds present among A, C, G, T and other letters; gaps are left out here and
// added back as one more kind by TotalDifBasesG.
int TConsensor::TotalDifBases() const {
  int n = 0;
  for (int k = bkA; k <= bkOther; ++k) n += Compacted[static_cast<size_t>(k)] != 0;
  return n;
}

int TConsensor::TotalDifBasesG() const { return TotalDifBases() + (Compacted[bkGap] != 0); }

// Returns the letter of the last nonzero kind in A, C, G, T order, '+' when other letters are
// present, and '?' for a column without letters.
char TConsensor::GlobalBase() const {
  static constexpr char Letters[5] = {'A', 'C', 'G', 'T', '+'};
  char r = '?';
  for (int k = bkA; k <= bkOther; ++k)
    if (Compacted[static_cast<size_t>(k)] != 0) r = Letters[k];
  return r;
}

// Overwrites the stored QV of every ambiguity letter except N, in either case. The change stays in
// InputStorage, so Work and the base pickers that run after it see the new value.
void TConsensor::ChangeAmbiguityQVs(int NewQV) {
  for (int i = 0; i < FCount; ++i) {
    RInput& c = InputStorage[static_cast<size_t>(i)];
    if (c.Flags & fAmbButN) c.QV = static_cast<uint8_t>(NewQV);
  }
}

// The terms that read quality values; the count terms are already set.
void TConsensor::Work(TTerms& t) const {
  // Example with a threshold of 20: A at QV 30, '-' at QV 40 and C at QV 5 give NonGap 2, Good 2
  // (the gap counts), Low 1, and no conflict, since only A's bit is good.
  t.NonGap = t.Good = t.Low = 0;
  t.SameAmb = true;
  char amb = 0;
  unsigned good = 0;  // bases of the good letters
  for (int i = 0; i < FCount; ++i) {
    const RInput& c = InputStorage[static_cast<size_t>(i)];
    const bool gap = c.Kind == bkGap;
    // Good counts gaps as well as letters, while Low counts only letters below the threshold, so
    // Good == 0 means no input at all reaches it.
    const bool isGood = c.QV >= QvThreshold;
    t.NonGap += !gap;
    t.Good += isGood;
    t.Low += !gap && !isGood;
    if (isGood) good |= c.Bits;
    // SameAmb compares only upper-case ambiguity letters; a lower-case one never sets or breaks
    // it.
    if (c.Flags & fStoredAmb) {
      if (amb == 0) amb = c.Base;
      else if (amb != c.Base) t.SameAmb = false;
    }
  }
  // Good A and G give bits 5, two bits, so conflict; a single good R also gives 5 and conflicts on
  // its own; good A and A give 1 and do not.
  t.Conflict = BitCount(good) > 1;
}

// The first non-gap base in input order, or '?' when every input is a gap.
char TConsensor::First() const {
  for (int i = 0; i < FCount; ++i)
    if (InputStorage[static_cast<size_t>(i)].Kind != bkGap) return InputStorage[static_cast<size_t>(i)].Base;
  return '?';
}

// The base of the first input with the highest QV; ties keep the earlier one, and the winner may
// be a gap.
char TConsensor::Best() const {
  int best = 0;
  for (int i = 1; i < FCount; ++i)
    if (InputStorage[static_cast<size_t>(i)].QV > InputStorage[static_cast<size_t>(best)].QV) best = i;
  return InputStorage[static_cast<size_t>(best)].Base;
}

// As Best, but gives '-' when even the highest QV is below the threshold.
char TConsensor::BestQV() const {
  int best = 0;
  for (int i = 1; i < FCount; ++i)
    if (InputStorage[static_cast<size_t>(i)].QV > InputStorage[static_cast<size_t>(best)].QV) best = i;
  const RInput& c = InputStorage[static_cast<size_t>(best)];
  return c.QV >= QvThreshold ? c.Base : '-';
}

// Needs at least one input. One input returns its base; A and C at QV 30 each fall through to
// MajorityBase on the counts; A at 30 and C at 31 return C through Best.
char TConsensor::Voted() const {
  if (FCount == 1) return InputStorage[0].Base;
  for (int i = 1; i < FCount; ++i)
    if (InputStorage[static_cast<size_t>(i)].QV != InputStorage[0].QV) return Best();
  return MajorityBase(Compacted);
}

// The union of the base bits of inputs at or above the threshold, made into one letter by
// IUPACFromBucket; a zero union returns 0, which Answer turns into N.
char TConsensor::Iupac() const {
  unsigned bits = 0;
  for (int i = 0; i < FCount; ++i) {
    const RInput& c = InputStorage[static_cast<size_t>(i)];
    if (c.QV >= QvThreshold) bits |= c.Bits;  // a gap stands for no base
  }
  if (bits == 0) return 0;
  TBaseBucket good{};
  for (int k = 0; k < 4; ++k) good[static_cast<size_t>(k)] = (bits >> k) & 1u;
  return IUPACFromBucket(good);  // upper case
}

// Records the case tag in ResultCase and writes base, status and mutation into the cell.
void TConsensor::Answer(RCell& r, const char* Case, char Base, TMismStat Status, TCtgMutation Mutation) {
  ResultCase = Case;
  if (Base == 0) {
    // An ambiguity code was asked for but no letter of the column reaches the threshold: the
    // contig gets N, flagged for the user where the mode flags doubtful columns.
    Base = 'N';
    Mutation = mtNone;
    Status = (Mode == alAssembly || Mode == alMutSame1 || Mode == alMutSame2) ? msMisUnsolved : msNormal;
    Log.AddWarn("  Column " + std::to_string(Column) + " (" + Case +
                "): no letter reaches the quality threshold, N was called.");
  }
  r.Base = Base;
  r.MismStatus = Status;
  r.CtgMutation = Mutation;
}

// An empty column gives '.' with an empty case tag. Assembly calls Work before its cases, while
// the mutation routines change ambiguity QVs first and then call Work, so those changes decide
// Good, Low and Conflict.
RCell TConsensor::Consens() {
  RCell r{};
  r.Base = '?';
  ResultCase.clear();
  if (FCount == 0) {
    r.Base = '.';
    return r;
  }
  TTerms t;
  t.HasGap = Compacted[bkGap] > 0;
  t.HasAmb = Compacted[bkOther] > 0;
  t.HasACGT = Compacted[bkA] > 0 || Compacted[bkC] > 0 || Compacted[bkG] > 0 || Compacted[bkT] > 0;
  t.Other = Compacted[bkOther];
  t.Kinds = TotalDifBases();
  t.KindsG = TotalDifBasesG();

  switch (Mode) {
    case alAssembly:
      Work(t);
      Assembly(t, r);
      break;
    case alMutSame1: MutSame1(t, r); break;
    case alMutSame2: MutSame2(t, r); break;
    case alMutHaplo3:
    case alMutDiff4: MutDiff(t, r); break;
    case alMutDiff5: MutDiff5(t, r); break;
    default: vantor::ShowUserMessage(vantor::TMsgKind::mkError, "Not implemented");
  }

  // A column of gaps alone gives '-' whatever its routine answered.
  if (t.HasGap && t.NonGap == 0) r.Base = '-';
  VASSERT_MSG(r.Base != '?', "Invalid consens output!");
  return r;
}

// Cases are tried in order and the first that holds answers. With gaps, KindsG < 2 means gaps
// alone; a column with no good input gives '-', and any other mixed one is voted and marked
// unsolved. Without gaps, every column holding ambiguity letters is marked unsolved, and plain
// columns of one letter or one kind resolve normally.
void TConsensor::Assembly(const TTerms& t, RCell& r) {
  if (t.HasGap) {
    if (t.HasAmb && !t.HasACGT) Answer(r, t.SameAmb ? "GI1" : "GI3", BestQV(), msMisUnsolved, mtNone);
    else if (t.KindsG < 2) Answer(r, "G2", BestQV(), msNormal, mtNone);
    else if (t.Good == 0) Answer(r, "G5", '-', msMisUnsolved, mtNone);
    else Answer(r, "G1", Voted(), msMisUnsolved, mtNone);
    return;
  }
  if (t.HasAmb && t.HasACGT) Answer(r, "NIB", Voted(), msMisUnsolved, mtNone);
  else if (t.HasAmb && t.SameAmb) Answer(r, "NI1", First(), msMisUnsolved, mtNone);
  else if (t.HasAmb) Answer(r, "NI2", Voted(), msMisUnsolved, mtNone);
  else if (t.NonGap == 1) Answer(r, "NM0", First(), msNormal, mtNone);
  else if (t.Kinds < 2) Answer(r, "NM1", First(), msNormal, mtNone);
  else Answer(r, "NM2", Voted(), msMisUnsolved, mtNone);
}

// Ambiguity letters other than N drop to QV 1 before Work: with gaps whenever any is present,
// without gaps only when plain bases are present too. They then count as low whenever QvThreshold
// is above 1. GI1 is a single ambiguity letter, GI2 several equal ones.
void TConsensor::MutSame1(TTerms& t, RCell& r) {
  if (t.HasGap) {
    if (t.HasAmb) ChangeAmbiguityQVs(1);
    Work(t);
    if (t.HasAmb && !t.HasACGT) Answer(r, t.Other == 1 ? "GI1" : t.SameAmb ? "GI2" : "GI3", '-', msMisUnsolved, mtNone);
    else if (t.Kinds < 2) Answer(r, "G2", First(), msNormal, mtIndel);
    else if (t.Low > 0 && t.Good == 0) Answer(r, "G5", '-', msMisUnsolved, mtNone);
    else if (t.Low > 0 && t.Conflict) Answer(r, "G4", Iupac(), msNormal, mtDifference);
    else if (t.Low > 0) Answer(r, "G3", Voted(), msNormal, mtIndel);
    else Answer(r, "G1", Iupac(), msNormal, mtDifference);
    return;
  }
  if (t.HasAmb && t.HasACGT) ChangeAmbiguityQVs(1);
  Work(t);
  if (t.HasAmb && !t.HasACGT && t.SameAmb) Answer(r, "NI1", First(), msMisUnsolved, mtNone);
  else if (t.HasAmb && !t.HasACGT) Answer(r, "NI2", 'N', msMisUnsolved, mtNone);
  else if (t.NonGap == 1) Answer(r, "NM0", First(), msNormal, mtNone);
  else if (t.Kinds < 2) Answer(r, "NM1", First(), msNormal, mtNone);
  else if (t.Low == 0 && t.Good >= 2) Answer(r, "NM2", Iupac(), msNormal, mtDifference);
  else if (t.Low >= 2 && t.Good == 0) Answer(r, "NM5", Voted(), msMisUnsolved, mtNone);
  else if (t.Low >= 1 && t.Conflict) Answer(r, "NM3", Iupac(), msNormal, mtDifference);
  else if (t.Low >= 1) Answer(r, "NM4", Voted(), msMisUnsolved, mtNone);
  else VASSERT_MSG(false, "Cannot make consensus (1).");
}

// Plain means some A, C, G or T is present or no ambiguity letter is; only a column of ambiguity
// letters alone reaches the GI and NI cases. Gapped columns are all marked unsolved, and ungapped
// plain ones too beyond NM0 and NM1.
void TConsensor::MutSame2(TTerms& t, RCell& r) {
  const bool plain = !t.HasAmb || t.HasACGT;
  if (t.HasGap) {
    if (t.HasAmb) ChangeAmbiguityQVs(1);
    Work(t);
    if (plain && t.Kinds < 2) Answer(r, "G2", First(), msMisUnsolved, mtNone);
    else if (plain && t.Low == 0) Answer(r, "G1", Voted(), msMisUnsolved, mtNone);
    else if (plain && t.Good == 0) Answer(r, "G5", '-', msMisUnsolved, mtNone);
    else if (plain && t.Conflict) Answer(r, "G4", Voted(), msMisUnsolved, mtNone);
    else if (plain) Answer(r, "G3", Voted(), msMisUnsolved, mtNone);
    else if (t.Other == 1) Answer(r, "GI1", '-', msMisUnsolved, mtNone);
    else if (t.SameAmb) Answer(r, "GI2", First(), msMisUnsolved, mtNone);
    else Answer(r, "GI3", 'N', msMisUnsolved, mtNone);
    return;
  }
  if (t.HasAmb && t.HasACGT) ChangeAmbiguityQVs(1);
  Work(t);
  if (plain && t.NonGap == 1) Answer(r, "NM0", First(), msNormal, mtNone);
  else if (plain && t.Kinds < 2) Answer(r, "NM1", First(), msNormal, mtNone);
  else if (plain && t.Low == 0 && t.Good >= 2) Answer(r, "NM2", Voted(), msMisUnsolved, mtNone);
  else if (plain && t.Low >= 2 && t.Good == 0) Answer(r, "NM5", Voted(), msMisUnsolved, mtNone);
  else if (plain && t.Low >= 1) Answer(r, t.Conflict ? "NM3" : "NM4", Voted(), msMisUnsolved, mtNone);
  else if (plain) VASSERT_MSG(false, "Cannot make consensus (1).");
  else if (t.SameAmb) Answer(r, "NI1", First(), msNormal, mtDifference);
  else Answer(r, "NI2", 'N', msMisUnsolved, mtNone);
}

// Serves both haplotype and difference modes. '.' answers single-letter and single-kind ungapped
// columns, columns of ambiguity letters alone, columns with no good input and low columns without
// conflict; conflicting good letters get an Iupac letter with mtDifference, and single-kind gapped
// columns mtIndel.
void TConsensor::MutDiff(TTerms& t, RCell& r) {
  if (t.HasGap) {
    if (t.HasAmb) ChangeAmbiguityQVs(1);
    Work(t);
    if (t.HasAmb && !t.HasACGT) Answer(r, t.Other == 1 ? "GI1" : t.SameAmb ? "GI2" : "GI3", '.', msNormal, mtNone);
    else if (t.Kinds < 2) Answer(r, "G2", First(), msNormal, mtIndel);
    else if (t.Low == 0) Answer(r, "G1", Iupac(), msNormal, mtDifference);
    else if (t.Good == 0) Answer(r, "G5", '.', msNormal, mtNone);
    else if (t.Conflict) Answer(r, "G4", Iupac(), msNormal, mtDifference);
    else Answer(r, "G3", Voted(), msNormal, mtIndel);
    return;
  }
  if (t.HasAmb && t.HasACGT) ChangeAmbiguityQVs(1);
  Work(t);
  if (t.HasAmb && !t.HasACGT) Answer(r, t.SameAmb ? "NI1" : "NI2", '.', msNormal, mtNone);
  else if (t.NonGap == 1) Answer(r, "NM0", '.', msNormal, mtNone);
  else if (t.Kinds < 2) Answer(r, "NM1", '.', msNormal, mtNone);
  else if (t.Low == 0 && t.Good >= 2) Answer(r, "NM2", Iupac(), msNormal, mtDifference);
  else if (t.Low >= 2 && t.Good == 0) Answer(r, "NM5", '.', msNormal, mtNone);
  else if (t.Low >= 1 && t.Conflict) Answer(r, "NM3", Iupac(), msNormal, mtDifference);
  else if (t.Low >= 1) Answer(r, "NM4", '.', msNormal, mtNone);
  else VASSERT_MSG(false, "Cannot make consensus (1).");
}

// Ambiguity letters rise to QV 99 instead, so they count as good unless QvThreshold is above 99
// and then feed Iupac and Conflict; columns of ambiguity letters alone are answered with
// mtDifference.
void TConsensor::MutDiff5(TTerms& t, RCell& r) {
  const bool plain = !t.HasAmb || t.HasACGT;
  if (t.HasGap) {
    if (t.HasAmb) ChangeAmbiguityQVs(99);
    Work(t);
    if (plain && t.Kinds < 2) Answer(r, "G2", First(), msNormal, mtIndel);
    else if (plain && t.Low == 0) Answer(r, "G1", Iupac(), msNormal, mtDifference);
    else if (plain && t.Good == 0) Answer(r, "G5", '.', msNormal, mtNone);
    else if (plain && t.Conflict) Answer(r, "G4", Iupac(), msNormal, mtDifference);
    else if (plain) Answer(r, "G3", Voted(), msNormal, mtIndel);
    else if (t.Other == 1) Answer(r, "GI1", First(), msNormal, mtDifference);
    else if (t.SameAmb) Answer(r, "GI2", First(), msNormal, mtDifference);
    else Answer(r, "GI3", Iupac(), msNormal, mtDifference);
    return;
  }
  if (t.HasAmb && t.HasACGT) ChangeAmbiguityQVs(99);
  Work(t);
  if (plain && t.NonGap == 1) Answer(r, "NM0", '.', msNormal, mtNone);
  else if (plain && t.Kinds < 2) Answer(r, "NM1", '.', msNormal, mtNone);
  else if (plain && t.Low == 0 && t.Good >= 2) Answer(r, "NM2", Iupac(), msNormal, mtDifference);
  else if (plain && t.Low >= 2 && t.Good == 0) Answer(r, "NM5", '.', msNormal, mtNone);
  else if (plain && t.Low >= 1 && t.Conflict) Answer(r, "NM3", Iupac(), msNormal, mtDifference);
  else if (plain && t.Low >= 1) Answer(r, "NM4", '.', msNormal, mtNone);
  else if (plain) VASSERT_MSG(false, "Cannot make consensus (1).");
  else if (t.SameAmb) Answer(r, "NI1", First(), msNormal, mtDifference);
  else Answer(r, "NI2", Iupac(), msNormal, mtDifference);
}

// Each line that is not blank and not a '#' comment is one column: its first eight characters are
// inputs, a blank skipping that position, and position k gets QV SelfTestQVs[k]. Returns false at
// the first line whose result differs, after telling the user.
bool TConsensor::SelfTest(const std::string& FileName) {
  std::ifstream f(FileName, std::ios::binary);
  if (!f) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, "Cannot open " + FileName);
    return false;
  }
  // Example: in Assembly mode the expected base is character 28 and the case tag characters 30 to
  // 32, trimmed of blanks.
  size_t basePos = 0, casePos = 0;  // 1-based places of the expected base and case
  switch (Mode) {
    case alAssembly: basePos = 28, casePos = 30; break;
    case alMutSame1: basePos = 10, casePos = 16; break;
    case alMutSame2: basePos = 12, casePos = 16; break;
    case alMutHaplo3:
    case alMutDiff4: basePos = 14, casePos = 16; break;
    case alMutDiff5: basePos = 21, casePos = 23; break;
    default: vantor::ShowUserMessage(vantor::TMsgKind::mkError, "Not implemented"); return false;
  }
  std::string line;
  while (std::getline(f, line)) {
    // The CR is stripped so files with CR-LF endings compare the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line == " " || line[0] == '#') continue;
    Clear();
    for (size_t k = 0; k < 8 && k < line.size(); ++k) {
      if (line[k] == ' ') continue;
      RCell c{};
      c.Base = line[k];
      c.QV = static_cast<uint8_t>(SelfTestQVs[k]);
      AddBase(c);
    }
    const RCell got = Consens();
    // A line too short for the expected base expects a blank, and one too short for the case field
    // expects an empty tag.
    const char wantBase = line.size() >= basePos ? line[basePos - 1] : ' ';
    const std::string wantCase = line.size() >= casePos ? Trimmed(line.substr(casePos - 1, 3)) : std::string();
    if (got.Base != wantBase) {
      vantor::ShowUserMessage(vantor::TMsgKind::mkError, std::string("Error: Invalid conses base. Computed base: ") +
                                                             got.Base + " | " + wantBase + "\r\nInput line: " + line);
      return false;
    }
    if (ResultCase != wantCase) {
      vantor::ShowUserMessage(vantor::TMsgKind::mkError, "Error: Invalid case. Computed case: " + ResultCase +
                                                             " | " + wantCase + "\r\nInput line: " + line);
      return false;
    }
  }
  return true;
}
