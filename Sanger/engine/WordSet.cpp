/*
 * Indexes each distinct fixed-length word of a text in an open-addressing table keyed by a
 * polynomial rolling hash. Assign fills the table, and Holds probes it linearly and confirms a hit
 * byte for byte. SharesWord rolls the same hash across another text, and Direction tries that text
 * and then its reverse complement.
 */
#include "WordSet.h"

#include <cstring>

#include "VantorDNA.h"

namespace {

constexpr uint64_t kBase = 0x100000001B3ULL;  // odd, so no letter's weight vanishes

// Spreads a window hash over the table.
uint64_t Mix(uint64_t h) {
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 32;
  return h;
}

// The +1 keeps a zero byte from weighing nothing in the hash.
uint64_t Letter(char c) { return static_cast<unsigned char>(c) + 1; }

}  // namespace

void TWordSet::Assign(const std::string& Text, int WordLen) {
  FText = Text;
  FWordLen = WordLen;
  FSlots.clear();
  FHashes.clear();
  FMask = 0;
  FTopPower = 1;
  if (WordLen <= 0 || FText.size() < static_cast<size_t>(WordLen)) return;

  for (int i = 1; i < WordLen; ++i) FTopPower *= kBase;
  const size_t words = FText.size() - static_cast<size_t>(WordLen) + 1;
  size_t cap = 16;
  while (cap < words * 2) cap <<= 1;
  FSlots.assign(cap, 0);
  FHashes.assign(cap, 0);
  FMask = cap - 1;

  uint64_t h = 0;
  for (int i = 0; i < WordLen; ++i) h = h * kBase + Letter(FText[static_cast<size_t>(i)]);
  for (size_t p = 0;; ++p) {
    const char* w = FText.data() + p;
    // A repeated word is skipped, so each distinct word is stored once, at its first start.
    if (!Holds(h, w)) {
      uint64_t s = Mix(h) & FMask;
      while (FSlots[s] != 0) s = (s + 1) & FMask;
      FSlots[s] = static_cast<uint32_t>(p + 1);
      FHashes[s] = h;
    }
    if (p + 1 == words) break;
    // This drops the leaving letter and adds the entering one, with unsigned arithmetic wrapping
    // modulo 2^64 the same way in every window.
    h = (h - Letter(w[0]) * FTopPower) * kBase + Letter(w[WordLen]);
  }
}

bool TWordSet::Holds(uint64_t Hash, const char* Word) const {
  if (FSlots.empty()) return false;
  for (uint64_t s = Mix(Hash) & FMask; FSlots[s] != 0; s = (s + 1) & FMask)
    if (FHashes[s] == Hash &&
        std::memcmp(FText.data() + FSlots[s] - 1, Word, static_cast<size_t>(FWordLen)) == 0)
      return true;
  return false;
}

bool TWordSet::SharesWord(const std::string& Other) const {
  // Since the last window is skipped, Other needs at least WordLen+1 letters. For example, WordLen
  // 3 and "ACGT" try only "ACG".
  if (FSlots.empty() || Other.size() <= static_cast<size_t>(FWordLen)) return false;
  // Starts 0 .. size - WordLen - 1: the word that ends at Other's last letter is left out.
  const size_t last = Other.size() - static_cast<size_t>(FWordLen) - 1;
  uint64_t h = 0;
  for (int i = 0; i < FWordLen; ++i) h = h * kBase + Letter(Other[static_cast<size_t>(i)]);
  for (size_t p = 0;; ++p) {
    const char* w = Other.data() + p;
    if (Holds(h, w)) return true;
    if (p == last) return false;
    h = (h - Letter(w[0]) * FTopPower) * kBase + Letter(w[FWordLen]);
  }
}

int8_t TWordSet::Direction(const std::string& Other) const {
  std::string up = Other;
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (SharesWord(up)) return 1;
  if (SharesWord(ReverseComplement(up))) return -1;
  return 0;
}
