/*
 * Tests the base-bucket helpers: the per-base counts that an IUPAC letter raises, the letter code
 * a bucket maps back to, the majority pick over a six-slot count, and the two-base codes with
 * their inverse. Bad input is checked in two ways: as thrown EIupacError messages, and as
 * assertion text captured by AssertionText.
 */
#include "Buckets.h"

#include <gtest/gtest.h>

#include <string>

#include "QualityFixtures.h"

using fixtures::AssertionText;

namespace {

// Adds each letter in turn, so a letter such as R raises both of its bases and repeated letters
// add up.
TBaseBucket Filled(const std::string& Letters) {
  TBaseBucket b{};
  for (char c : Letters) BucketAddBase(c, b);
  return b;
}

}  // namespace

TEST(Buckets, EveryLetterRaisesItsBasesInEitherCase) {
  const struct {
    char Letter;
    TBaseBucket Counts;
  } table[] = {
      {'A', {1, 0, 0, 0}}, {'C', {0, 1, 0, 0}}, {'G', {0, 0, 1, 0}}, {'T', {0, 0, 0, 1}},
      {'M', {1, 1, 0, 0}}, {'R', {1, 0, 1, 0}}, {'W', {1, 0, 0, 1}}, {'S', {0, 1, 1, 0}},
      {'Y', {0, 1, 0, 1}}, {'K', {0, 0, 1, 1}}, {'V', {1, 1, 1, 0}}, {'H', {1, 1, 0, 1}},
      {'D', {1, 0, 1, 1}}, {'B', {0, 1, 1, 1}}, {'N', {1, 1, 1, 1}},
  };
  for (const auto& row : table) {
    // Adding 32 to an upper-case ASCII letter gives its lower-case form, so each row is tried as
    // both 'A' and 'a'.
    for (char c : {row.Letter, static_cast<char>(row.Letter + 32)}) {
      TBaseBucket b{};
      BucketAddBase(c, b);
      EXPECT_EQ(b, row.Counts) << c;
      // The code of the bases a letter stands for is the letter itself.
      EXPECT_EQ(IUPACFromBucket(b), row.Letter) << c;
      // One letter adds at most one to each base, so the number of kinds present equals the sum of
      // the four counts.
      EXPECT_EQ(BucketKinds(b), static_cast<int>(b[0] + b[1] + b[2] + b[3])) << c;
    }
  }
  // Letters outside the table must trip an assertion whose text names the rejected character after
  // "Base: ".
  for (char bad : {'U', 'u', '-', 'X', '?', '.'})
    EXPECT_NE(AssertionText([&] { TBaseBucket b{}; BucketAddBase(bad, b); }).find(std::string("Base: ") + bad),
              std::string::npos)
        << int(bad);
}

TEST(Buckets, CodesOfMixedBuckets) {
  // R raises A and G and Y raises C and T, so together all four bases are present and the code is
  // N.
  EXPECT_EQ(IUPACFromBucket(Filled("RY")), 'N');
  EXPECT_EQ(Filled("RY"), (TBaseBucket{1, 1, 1, 1}));
  EXPECT_EQ(IUPACFromBucket(Filled("Ag")), 'R');
  EXPECT_EQ(IUPACFromBucket(Filled("AAAAc")), 'M') << "counts do not weigh, presence does";
  EXPECT_EQ(IUPACFromBucket(Filled("KA")), 'D');
  TBaseBucket b = Filled("ACGT");
  BucketClear(b);
  EXPECT_EQ(b, (TBaseBucket{0, 0, 0, 0}));
  EXPECT_EQ(BucketKinds(b), 0);
  // A bucket with no base present throws instead of returning a code.
  try {
    IUPACFromBucket(b);
    FAIL() << "an empty bucket has no code";
  } catch (const EIupacError& e) {
    EXPECT_STREQ(e.what(), "Input base is not valid.");
  }
}

TEST(Buckets, MajorityTieOrder) {
  const struct {
    TBigBucket Counts;
    char Want;
  } table[] = {
      {{3, 3, 0, 0, 0, 0}, 'A'}, {{0, 1, 1, 0, 0, 0}, 'C'}, {{0, 0, 1, 5, 2, 0}, 'T'},
      {{0, 0, 1, 5, 6, 0}, 'N'}, {{0, 0, 1, 5, 6, 6}, 'N'}, {{0, 0, 1, 5, 5, 0}, 'T'},
      {{0, 0, 0, 0, 0, 1}, '-'}, {{1, 0, 0, 0, 0, 2}, '-'}, {{0, 0, 0, 0, 65535, 0}, 'N'},
  };
  // The rows fix the six slots as A, C, G, T, N, gap, and a tie goes to the earlier slot:
  // {3,3,...} gives A, N and gap tied at 6 give N, and T and N tied at 5 give T.
  for (const auto& row : table) EXPECT_EQ(MajorityBase(row.Counts), row.Want);
  // An all-zero count has no majority and must raise an assertion.
  EXPECT_NE(AssertionText([] { MajorityBase(TBigBucket{}); }), "(no assertion)");
}

TEST(Buckets, TwoBaseCodesBothWays) {
  const struct {
    char B1, B2, Code;
  } table[] = {{'A', 'C', 'M'}, {'C', 'G', 'S'}, {'A', 'G', 'R'}, {'G', 'T', 'K'}, {'A', 'T', 'W'}, {'C', 'T', 'Y'}};
  for (const auto& row : table) {
    EXPECT_EQ(MakeIUPAC(row.B1, row.B2), row.Code);
    EXPECT_EQ(MakeIUPAC(row.B2, row.B1), row.Code);
    // ExtractBase undoes MakeIUPAC: from M and A it gives back C, and from M and C it gives back
    // A.
    EXPECT_EQ(ExtractBase(row.Code, row.B1), row.B2);
    EXPECT_EQ(ExtractBase(row.Code, row.B2), row.B1);
  }
  try {
    MakeIUPAC('A', 'A');
    FAIL() << "equal bases have no two-base code";
  } catch (const EIupacError& e) {
    EXPECT_STREQ(e.what(), "Invalid IUPAC input (1).");
  }
  EXPECT_NE(AssertionText([] { MakeIUPAC('a', 'C'); }).find("Low case base in MakeIUPAC! Base1: a"), std::string::npos);
  EXPECT_NE(AssertionText([] { MakeIUPAC('A', 'c'); }).find("Low case base in MakeIUPAC! Base2: c"), std::string::npos);
  // N is not a single base, so MakeIUPAC refuses it.
  EXPECT_NE(AssertionText([] { MakeIUPAC('N', 'C'); }), "(no assertion)");
  EXPECT_NE(AssertionText([] { ExtractBase('y', 'C'); }).find("Low case base in ExtractBase! Base1: y"), std::string::npos);
  EXPECT_NE(AssertionText([] { ExtractBase('Y', 'c'); }).find("Low case base in ExtractBase! Base2: c"), std::string::npos);
  EXPECT_NE(AssertionText([] { ExtractBase('Y', 'A'); }), "(no assertion)") << "A is not in Y";
  EXPECT_NE(AssertionText([] { ExtractBase('B', 'C'); }), "(no assertion)") << "a three-base code has no partner";
  EXPECT_NE(AssertionText([] { ExtractBase('Y', 'N'); }), "(no assertion)");
}
