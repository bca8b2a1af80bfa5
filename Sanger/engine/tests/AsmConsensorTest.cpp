/*
 * Tests the column consensus caller. Each test sets a mode and threshold on a TConsensor, clears
 * it, feeds cells through AddBase and reads the called cell from Consens. It then checks the base,
 * the case name left in ResultCase, the mismatch status and the mutation kind. SelfTest is run
 * against a matrix file beside this source, and also against a one-line matrix written to check
 * how the first disagreement is reported through the user notifier. Other tests cover empty and
 * gap-only columns, warnings logged when no ambiguity code can be built, per-column counts, and
 * letters outside the alphabet.
 */
#include "AsmConsensor.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestData.h"
#include "VantorAssert.h"
#include "cIO.h"

namespace {

// One input cell for Call; QV is narrowed to uint8_t there, so only 0..255 keeps its value.
struct In {
  char Base;
  int QV;
};

// Catches what the consensus caller shows the user while a test runs.
struct Notices {
  std::vector<std::string> Seen;
  Notices() {
    // The callback captures this, so the destructor must reset the notifier before Seen is
    // destroyed.
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& t) { Seen.push_back(t); }, nullptr});
  }
  ~Notices() { vantor::SetUserNotifier({}); }
};

// Clear runs after the settings and before the cells, so a consensor reused across columns starts
// each call with no inputs; each cell is value-initialised, so fields other than Base and QV are
// zero.
RCell Call(TConsensor& c, TAlignmentMode Mode, const std::vector<In>& Inputs, int Threshold = 25) {
  c.Mode = Mode;
  c.QvThreshold = Threshold;
  c.Clear();
  for (const In& i : Inputs) {
    RCell cell{};
    cell.Base = i.Base;
    cell.QV = static_cast<uint8_t>(i.QV);
    c.AddBase(cell);
  }
  return c.Consens();
}

// Built from __FILE__, so the matrix is read from the source directory whatever the working
// directory is.
const std::string MatrixFile = (std::filesystem::path(__FILE__).parent_path() / "TestMatrix.txt").string();

TEST(Consensor, DecisionTablesOfEveryModeAgreeWithTheTestMatrix) {
  for (TAlignmentMode m : {alAssembly, alMutSame1, alMutSame2, alMutHaplo3, alMutDiff4, alMutDiff5}) {
    // A fresh catcher per mode, so Seen[0] is that mode's first message.
    Notices n;
    TConsensor c;
    c.Mode = m;
    EXPECT_TRUE(c.SelfTest(MatrixFile)) << "mode " << int(m) << ": " << (n.Seen.empty() ? "" : n.Seen[0]);
  }
}

TEST(Consensor, SelfTestReportsTheFirstDisagreement) {
  testsupport::TempDir dir;
  const std::string f = (dir / "TestMatrix.txt").string();
  // A comment line, an empty line and a blank line precede the one row; the expected message
  // quotes only the row, so SelfTest skips the others.
  std::ofstream(f) << "# wrong base for assembly\n\n \n"
                      "  AC     M C M NM2  M NM2  A NM2\n";
  Notices n;
  TConsensor c;
  EXPECT_FALSE(c.SelfTest(f));
  ASSERT_EQ(n.Seen.size(), 1u);
  // The message pairs the computed value with the row's value, then quotes the input after CRLF.
  EXPECT_EQ(n.Seen[0], "Error: Invalid conses base. Computed base: C | A\r\nInput line:   AC     M C M NM2  M NM2  A NM2");

  // This row's base matches but its case does not; the prefix of 43 characters stops after the
  // first letter of the row's case.
  std::ofstream(f) << "  AC     M C M NM2  M NM2  C NM1\n";
  n.Seen.clear();
  EXPECT_FALSE(c.SelfTest(f));
  ASSERT_EQ(n.Seen.size(), 1u);
  EXPECT_EQ(n.Seen[0].substr(0, 43), "Error: Invalid case. Computed case: NM2 | N");
}

// One expected call; Case is compared as text with ResultCase.
struct Column {
  TAlignmentMode Mode;
  std::vector<In> Inputs;
  char Base;
  const char* Case;
  TMismStat Status;
  TCtgMutation Mutation;
};

TEST(Consensor, StatusAndMutationOfColumns) {
  const Column cases[] = {
      // The worked examples.
      {alAssembly, {{'A', 30}, {'C', 40}}, 'C', "NM2", msMisUnsolved, mtNone},
      {alAssembly, {{'A', 30}, {'C', 30}}, 'A', "NM2", msMisUnsolved, mtNone},
      {alMutHaplo3, {{'A', 40}, {'A', 40}}, '.', "NM1", msNormal, mtNone},
      {alMutHaplo3, {{'A', 40}, {'G', 40}}, 'R', "NM2", msNormal, mtDifference},
      {alMutSame1, {{'A', 40}, {'-', 40}}, 'A', "G2", msNormal, mtIndel},
      {alMutDiff5, {{'A', 10}, {'G', 10}}, '.', "NM5", msNormal, mtNone},
      // Agreeing reads are normal everywhere.
      {alAssembly, {{'G', 40}, {'g', 12}, {'G', 5}}, 'G', "NM1", msNormal, mtNone},
      {alMutSame2, {{'T', 40}, {'T', 12}}, 'T', "NM1", msNormal, mtNone},
      {alMutDiff4, {{'C', 40}}, '.', "NM0", msNormal, mtNone},
      // Gaps.
      {alAssembly, {{'A', 40}, {'-', 10}}, 'A', "G1", msMisUnsolved, mtNone},
      {alAssembly, {{'A', 10}, {'-', 10}}, '-', "G5", msMisUnsolved, mtNone},
      {alMutSame1, {{'A', 40}, {'C', 40}, {'-', 40}}, 'M', "G1", msNormal, mtDifference},
      {alMutSame1, {{'A', 40}, {'A', 10}, {'-', 40}}, 'A', "G2", msNormal, mtIndel},
      {alMutSame1, {{'A', 40}, {'C', 10}, {'-', 40}}, 'A', "G3", msNormal, mtIndel},
      {alMutSame1, {{'A', 10}, {'C', 10}, {'-', 10}}, '-', "G5", msMisUnsolved, mtNone},
      {alMutSame2, {{'A', 40}, {'C', 30}, {'-', 40}}, 'A', "G1", msMisUnsolved, mtNone},
      {alMutHaplo3, {{'A', 10}, {'C', 10}, {'-', 10}}, '.', "G5", msNormal, mtNone},
      {alMutDiff5, {{'A', 40}, {'C', 10}, {'-', 40}}, 'A', "G3", msNormal, mtIndel},
      // Ambiguity letters: lowered in the mutation modes (a letter beside an R wins), raised
      // in the diploid mode of different organisms (the R counts as a good letter).
      {alAssembly, {{'A', 30}, {'R', 90}}, 'R', "NIB", msMisUnsolved, mtNone},
      {alMutSame1, {{'A', 30}, {'R', 90}}, 'A', "NM4", msMisUnsolved, mtNone},
      {alMutDiff5, {{'A', 30}, {'R', 10}}, 'R', "NM2", msNormal, mtDifference},
      {alMutSame2, {{'R', 40}, {'R', 10}}, 'R', "NI1", msNormal, mtDifference},
      {alMutSame2, {{'R', 40}, {'Y', 10}}, 'N', "NI2", msMisUnsolved, mtNone},
      {alMutDiff5, {{'R', 30}, {'Y', 30}, {'-', 30}}, 'N', "GI3", msNormal, mtDifference},
      {alMutDiff5, {{'K', 30}, {'-', 30}}, 'K', "GI1", msNormal, mtDifference},
  };
  // A single consensor serves every case, relying on the Clear inside Call.
  TConsensor c;
  for (const Column& k : cases) {
    const RCell r = Call(c, k.Mode, k.Inputs);
    std::string in;
    for (const In& i : k.Inputs) in += std::string(1, i.Base) + std::to_string(i.QV) + " ";
    EXPECT_EQ(r.Base, k.Base) << "mode " << int(k.Mode) << ": " << in;
    EXPECT_EQ(c.ResultCase, k.Case) << "mode " << int(k.Mode) << ": " << in;
    EXPECT_EQ(r.MismStatus, k.Status) << "mode " << int(k.Mode) << ": " << in;
    EXPECT_EQ(r.CtgMutation, k.Mutation) << "mode " << int(k.Mode) << ": " << in;
    // Every listed call leaves the result's QV at 0.
    EXPECT_EQ(r.QV, 0);
  }
}

TEST(Consensor, EmptyAndGapOnlyColumns) {
  TConsensor c;
  EXPECT_EQ(c.Column, -777);
  EXPECT_EQ(c.QvThreshold, 25);
  for (TAlignmentMode m : {alAssembly, alMutSame1, alMutSame2, alMutHaplo3, alMutDiff4, alMutDiff5}) {
    RCell r = Call(c, m, {});
    EXPECT_EQ(r.Base, '.');
    EXPECT_EQ(r.MismStatus, msNormal);
    r = Call(c, m, {{'-', 40}, {'-', 3}});
    EXPECT_EQ(r.Base, '-') << int(m);
    EXPECT_EQ(c.ResultCase, "G2") << int(m);
    // The diploid same-organism mode flags every gap column.
    EXPECT_EQ(r.MismStatus, m == alMutSame2 ? msMisUnsolved : msNormal) << int(m);
  }
}

TEST(Consensor, NoGoodLetterForAnAmbiguityCodeGivesN) {
  TConsensor c;
  // Set so that the logged warning names the column, checked below.
  c.Column = 417;
  // Only low-quality ambiguity letters, nothing to build the code from.
  RCell r = Call(c, alMutDiff5, {{'R', 10}, {'Y', 5}});
  EXPECT_EQ(r.Base, 'N');
  EXPECT_EQ(c.ResultCase, "NI2");
  EXPECT_EQ(r.MismStatus, msNormal);
  EXPECT_EQ(r.CtgMutation, mtNone);
  ASSERT_EQ(c.Log.Count(), 1);
  EXPECT_NE(c.Log.GetWarnings().find("Column 417"), std::string::npos);

  // Raised letters still under a threshold above 99.
  r = Call(c, alMutDiff5, {{'R', 30}, {'Y', 30}, {'-', 30}}, 100);
  EXPECT_EQ(r.Base, 'N');
  EXPECT_EQ(c.ResultCase, "GI3");
  EXPECT_EQ(r.CtgMutation, mtNone);
  // Clear does not empty the log, so the second warning brings the count to 2.
  EXPECT_EQ(c.Log.Count(), 2);
}

TEST(Consensor, CountsOfTheLastColumn) {
  TConsensor c;
  // Four distinct letters counting the gap, three without it; a mixed column gives '+' as the
  // global base.
  Call(c, alAssembly, {{'A', 30}, {'c', 30}, {'-', 30}, {'N', 30}});
  EXPECT_EQ(c.TotalDifBases(), 3);
  EXPECT_EQ(c.TotalDifBasesG(), 4);
  EXPECT_EQ(c.GlobalBase(), '+');
  // 't' and 'T' count as one letter, so case is folded in the counts.
  Call(c, alAssembly, {{'t', 30}, {'T', 30}, {'-', 30}});
  EXPECT_EQ(c.TotalDifBases(), 1);
  EXPECT_EQ(c.GlobalBase(), 'T');
  // Calling twice does not count the column twice.
  c.Consens();
  // T and the gap; repeating Consens leaves the count at 2.
  EXPECT_EQ(c.TotalDifBasesG(), 2);
  c.Clear();
  // After Clear there is no column to call, shown as '?'.
  EXPECT_EQ(c.GlobalBase(), '?');
  EXPECT_EQ(c.InputCount(), 0);
}

TEST(Consensor, LettersOutsideTheAlphabetAreProgrammingErrors) {
  TConsensor c;
  // Thrown somewhere inside Call, for an unknown letter, a dot or a zero byte.
  EXPECT_THROW(Call(c, alAssembly, {{'A', 30}, {'X', 30}}), vantor::EAssertionFailed);
  EXPECT_THROW(Call(c, alMutSame1, {{'.', 30}}), vantor::EAssertionFailed);
  EXPECT_THROW(Call(c, alAssembly, {{'\0', 30}}), vantor::EAssertionFailed);
}

}  // namespace
