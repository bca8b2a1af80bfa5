#include "WordSet.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "VantorDNA.h"

namespace {

std::string Random(std::mt19937& Rng, size_t Len, const char* Alphabet, size_t Letters) {
  std::string s(Len, 'A');
  for (char& c : s) c = Alphabet[Rng() % Letters];
  return s;
}

// The indexed search must take every decision the word-by-word search takes, including the
// left-out last word, texts shorter than a word and word lengths of 0 or less.
TEST(WordSet, DecidesAsTheWordByWordSearch) {
  std::mt19937 rng(11);
  const struct {
    const char* Alphabet;
    size_t Letters;
  } alphabets[] = {{"AC", 2}, {"ACGT", 4}, {"ACGTN-RY", 8}};
  for (const auto& a : alphabets)
    for (int w : {-1, 0, 1, 2, 4, 7, 20})
      for (int trial = 0; trial < 120; ++trial) {
        const std::string s1 = Random(rng, rng() % 40, a.Alphabet, a.Letters);
        const std::string s2 = Random(rng, rng() % 40, a.Alphabet, a.Letters);
        const TWordSet set(s1, w);
        ASSERT_EQ(set.SharesWord(s2), HasCommonWord(s1, s2, w)) << s1 << " / " << s2 << " w " << w;
        ASSERT_EQ(set.Direction(s2), CommonWordDirection(s1, s2, w)) << s1 << " / " << s2 << " w " << w;
      }
}

TEST(WordSet, EdgeWordsAndCase) {
  const TWordSet set("GGGACGTTT", 4);
  EXPECT_TRUE(set.SharesWord("ACGTC"));    // ACGT starts at 1 of 5: tried
  EXPECT_FALSE(set.SharesWord("CACGT"));   // ACGT ends at the last letter: not tried
  EXPECT_FALSE(set.SharesWord("ACGT"));    // no longer than a word: nothing tried
  EXPECT_FALSE(set.SharesWord("acgtc"));   // byte for byte
  EXPECT_EQ(set.Direction("acgtc"), 1);    // the direction test upper-cases the other text
  EXPECT_EQ(set.Direction("AAACGTCC"), 1);
  EXPECT_EQ(set.Direction("CCCGTCCCC"), -1);  // reverse complement GGGGACGGG holds GGGA
  EXPECT_EQ(set.Direction("CCCCCCCC"), 0);
  EXPECT_FALSE(TWordSet("", 4).SharesWord("ACGTACGT"));
}

TEST(WordSet, RepeatedWordsAndLongTexts) {
  std::mt19937 rng(5);
  const std::string longText = Random(rng, 20000, "ACGT", 4);
  const TWordSet set(longText, 20);
  for (int trial = 0; trial < 50; ++trial) {
    const size_t at = rng() % (longText.size() - 60);
    std::string piece = longText.substr(at, 60);
    EXPECT_TRUE(set.SharesWord(piece));
    EXPECT_EQ(set.Direction(ReverseComplement(piece)), -1);
    piece[rng() % 60] = 'N';
    piece[20 + rng() % 20] = 'N';
    EXPECT_EQ(set.SharesWord(piece), HasCommonWord(longText, piece, 20));
  }
  const TWordSet same(std::string(500, 'A'), 10);
  EXPECT_TRUE(same.SharesWord(std::string(11, 'A')));
  EXPECT_FALSE(same.SharesWord(std::string(10, 'A')));
}

}  // namespace
