#pragma once
// Every word of a fixed length in one text, held for quick questions of the kind "does this
// other text share a word with it". It answers what HasCommonWord (VantorDNA.h) answers, only
// without a substring search per word: the neighbour search of the assembler asks it for every
// pair of reads, and the pre-contig growth for every read against a long pre-contig.
#include <cstdint>
#include <string>
#include <vector>

class TWordSet {
public:
  TWordSet() = default;
  TWordSet(const std::string& Text, int WordLen) { Assign(Text, WordLen); }

  // Indexes every word of WordLen letters of Text (compared byte for byte). The text is copied.
  void Assign(const std::string& Text, int WordLen);

  // True when a word of Other that starts at a 1-based position 1 .. length(Other) - WordLen
  // occurs in the text: the word ending at Other's last letter is not tried, as in
  // HasCommonWord. False for a word length of 0 or less.
  bool SharesWord(const std::string& Other) const;

  // 1 when Other shares a word, -1 when only its reverse complement does, 0 when neither:
  // CommonWordDirection (VantorDNA.h) for a text that is already upper case.
  int8_t Direction(const std::string& Other) const;

  const std::string& Text() const { return FText; }
  int WordLen() const { return FWordLen; }

private:
  bool Holds(uint64_t Hash, const char* Word) const;

  std::string FText;
  int FWordLen = 0;
  // Open addressing; a slot holds 1 + the word's 0-based start, 0 when empty.
  std::vector<uint32_t> FSlots;
  std::vector<uint64_t> FHashes;  // beside FSlots
  uint64_t FMask = 0;
  uint64_t FTopPower = 1;  // Base^(WordLen - 1), to drop the letter that leaves the window
};
