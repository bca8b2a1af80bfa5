/*
 * These functions work on 4-bit base sets. BaseBits turns a letter into bits A=1, C=2, G=4, T=8,
 * bucket slot k counts bit k, and CodeOfBits turns a set back into its IUPAC letter, so both
 * directions share one encoding. BucketAddBase is the only function that accepts lower case;
 * MakeIUPAC and ExtractBase assert on it, and these three assert on letters that stand for no
 * base.
 */
#include "Buckets.h"

#include <string>

#include "VantorAssert.h"

namespace {

// Bit set of A=1, C=2, G=4, T=8 for each letter; 0 for letters that stand for no base.
uint8_t BaseBits(char c) {
  switch (c) {
    case 'A': return 1;
    case 'C': return 2;
    case 'G': return 4;
    case 'T': return 8;
    case 'M': return 1 | 2;
    case 'R': return 1 | 4;
    case 'W': return 1 | 8;
    case 'S': return 2 | 4;
    case 'Y': return 2 | 8;
    case 'K': return 4 | 8;
    case 'V': return 1 | 2 | 4;
    case 'H': return 1 | 2 | 8;
    case 'D': return 1 | 4 | 8;
    case 'B': return 2 | 4 | 8;
    case 'N': return 15;
    default: return 0;
  }
}

// Index: the bit set of the bases; element 0 (no base) is never used.
constexpr char CodeOfBits[16] = {'?', 'A', 'C', 'M', 'G', 'R', 'S', 'V',
                                 'T', 'W', 'Y', 'H', 'K', 'D', 'B', 'N'};

// Upper-casing is ASCII-only; any other byte is kept as it is and maps to no base.
char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
bool IsPlainBase(char c) { return c == 'A' || c == 'C' || c == 'G' || c == 'T'; }
bool IsTwoBaseCode(char c) {
  return c == 'K' || c == 'M' || c == 'R' || c == 'S' || c == 'W' || c == 'Y';
}

}  // namespace

void BucketClear(TBaseBucket& Bucket) { Bucket.fill(0); }

void BucketAddBase(char Base, TBaseBucket& Bucket) {
  const uint8_t bits = BaseBits(Up(Base));
  VASSERT_MSG(bits != 0, std::string("Base: ") + Base);
  // Bit k adds one to slot k, so 'R' (1|4) counts one A and one G, and 'N' counts one of each
  // base.
  for (int k = 0; k < 4; ++k)
    if (bits & (1u << k)) ++Bucket[static_cast<size_t>(k)];
}

int BucketKinds(const TBaseBucket& Bucket) {
  int n = 0;
  for (uint16_t c : Bucket) n += c != 0;
  return n;
}

char IUPACFromBucket(const TBaseBucket& Bucket) {
  unsigned bits = 0;
  // For example, counts A=3 and G=1 give bits 1|4 = 5, which is 'R'; only whether a count is
  // non-zero matters, not its size.
  for (int k = 0; k < 4; ++k)
    if (Bucket[static_cast<size_t>(k)] != 0) bits |= 1u << k;
  if (bits == 0) throw EIupacError("Input base is not valid.");
  return CodeOfBits[bits];
}

char MajorityBase(const TBigBucket& Bucket) {
  static constexpr char Letters[6] = {'A', 'C', 'G', 'T', 'N', '-'};
  int best = 0;
  char winner = 0;
  for (size_t k = 0; k < 6; ++k) {
    // The strict comparison keeps the earlier letter on ties. An all-zero bucket leaves winner at
    // 0.
    if (Bucket[k] > best) {
      best = Bucket[k];
      winner = Letters[k];
    }
  }
  VASSERT_MSG(winner != 0, "MajorityBase - the bucket is empty");
  return winner;
}

char MakeIUPAC(char Base1, char Base2) {
  VASSERT_MSG(Base1 == Up(Base1), std::string("Low case base in MakeIUPAC! Base1: ") + Base1);
  VASSERT_MSG(Base2 == Up(Base2), std::string("Low case base in MakeIUPAC! Base2: ") + Base2);
  VASSERT_MSG(IsPlainBase(Base1), std::string("MakeIUPAC - invalid base: ") + Base1);
  VASSERT_MSG(IsPlainBase(Base2), std::string("MakeIUPAC - invalid base: ") + Base2);
  // Equal bases would give a single bit, which is a plain base rather than a two-base code.
  if (Base1 == Base2) throw EIupacError("Invalid IUPAC input (1).");
  return CodeOfBits[BaseBits(Base1) | BaseBits(Base2)];
}

char ExtractBase(char Code, char Base) {
  VASSERT_MSG(Code == Up(Code), std::string("Low case base in ExtractBase! Base1: ") + Code);
  VASSERT_MSG(Base == Up(Base), std::string("Low case base in ExtractBase! Base2: ") + Base);
  VASSERT_MSG(IsTwoBaseCode(Code), std::string("ExtractBase - not a two-base code: ") + Code);
  VASSERT_MSG(IsPlainBase(Base), std::string("ExtractBase - invalid base: ") + Base);
  const uint8_t code = BaseBits(Code);
  const uint8_t base = BaseBits(Base);
  VASSERT_MSG((code & base) != 0, std::string("ExtractBase - ") + Base + " is not in " + Code);
  // Removing Base's bit leaves its partner: 'Y' (2|8) minus 'C' (2) is 8, which is 'T'.
  return CodeOfBits[code & ~base];
}
