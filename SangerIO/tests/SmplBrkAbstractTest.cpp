/*
 * Exercises TBrikAbstract, a read model made of cells and samples. Each cell holds a base, its QV,
 * trimming and edit flags, and a link to a chromatogram peak. Each sample holds four trace heights
 * and a back link to a cell. Samples are built through the MakeSample and MakeEvenSample fixtures
 * and then edited and queried. Vantor assertions surface as exceptions, and the tests match them
 * by message text. After most edits LinksConsistent checks that the cell-to-peak and peak-to-cell
 * links still agree, and the table-driven test repeats that check after every single step.
 */
#include "SmplBrkAbstract.h"

#include <gtest/gtest.h>

#include "SampleFixtures.h"
#include "VantorAssert.h"
#include "VectorProcessing.h"

using fixtures::LinksConsistent;
using fixtures::MakeEvenSample;
using fixtures::MakeSample;

namespace {

// Runs f and returns the message of the EAssertionFailed it throws, or the marker "(no assertion)"
// when f returns normally. Other exception types pass through to gtest. Tests either compare
// against the marker or search the message with find, so rewording an assertion message breaks
// those checks.
std::string AssertText(const std::function<void()>& f) {
  try {
    f();
  } catch (const vantor::EAssertionFailed& e) {
    return e.what();
  }
  return "(no assertion)";
}

// Counts the samples whose Ptr2Base is positive, that is, samples serving as some cell's peak.
// Samples are indexed 1..NoOfSamples inclusive, so a sample without a chromatogram gives 0.
int LinkedSamples(const TBrikAbstract& s) {
  int n = 0;
  for (int i = 1; i <= s.NoOfSamples(); ++i) n += s.getSample(i).Ptr2Base > 0;
  return n;
}

// Breaks both directions of one cell's peak link. The sample's back pointer is cleared first,
// because once Ptr2Smpl of the cell is 0, getPtr2Smpl can no longer find which sample to clear.
void Unlink(TBrikAbstract& s, int Cell) {
  RSample r = s.getSample(s.getPtr2Smpl(Cell));
  r.Ptr2Base = 0;
  s.setSample(s.getPtr2Smpl(Cell), r);
  s.setPtr2Smpl(Cell, 0);
}

}  // namespace

// These sizes and offsets are the on-disk record layouts that the container reader depends on.
// Reordering or resizing a field of RCell or RSample fails here first.
TEST(BrikAbstract, RecordLayoutsAreTheFileLayouts) {
  EXPECT_EQ(sizeof(RCell), 36u);
  EXPECT_EQ(sizeof(RSample), 12u);
  EXPECT_EQ(offsetof(RCell, EdtOrig), 4u);
  EXPECT_EQ(offsetof(RCell, Vector), 13u);
  EXPECT_EQ(offsetof(RCell, CtgMutation), 29u);
  EXPECT_EQ(offsetof(RCell, SnpAreaRatio), 34u);
}

// HasChroma is sticky. Setting zero samples on a fresh object leaves it false, but once a nonzero
// count has been set it stays true at zero, and only Clear resets it.
TEST(BrikAbstract, SizesChromaFlagAndBasesCache) {
  TBrikAbstract s;
  EXPECT_FALSE(s.HasChroma());
  s.SetNoOfSamples(0);  // unchanged: still no chromatogram
  EXPECT_FALSE(s.HasChroma());
  s.SetNoOfSamples(5);
  s.SetNoOfSamples(0);
  EXPECT_TRUE(s.HasChroma()) << "set once, even back to 0";
  // The sample count has an upper bound; one above 30000000 is rejected by assertion.
  EXPECT_NE(AssertText([&] { s.SetNoOfSamples(30000001); }).find("exceeds the capacity"), std::string::npos);
  EXPECT_NE(AssertText([&] { s.SetNoOfBases(0); }).find("(setNoBases) Invalid number of bases: 0"),
            std::string::npos);
  // The message shows that a freshly built object has a negative base count, so Bases() must not
  // be read before SetNoOfBases.
  EXPECT_NE(AssertText([&] { (void)s.Bases(); }).find("TBrikAbstract.NoOfBases < 0 "), std::string::npos);

  int changes = 0;
  // Counts only notifications whose sender is this object. Across SetNoOfBases, SetBases and the
  // first Bases() read exactly one arrives, and a second read adds none.
  s.OnChange = [&](TBrikAbstract* sender) { changes += sender == &s; };
  s.SetNoOfBases(1);
  s.SetBases("a");
  EXPECT_EQ(s.Bases(), "a") << "a one-base read has readable bases";
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(s.Bases(), "a");
  EXPECT_EQ(changes, 1) << "no rebuild while the cache is fresh";
  // A text longer than the declared base count is refused.
  EXPECT_EQ(AssertText([&] { s.SetBases("ac"); }).find("TBrikAbstract.SetBases") != std::string::npos, true);

  // Clearing through the TBasicSample reference must still reset the base count, the sample count
  // and the chroma flag.
  TBasicSample& base = s;
  base.Clear();
  EXPECT_EQ(s.NoOfBases(), 0);
  EXPECT_EQ(s.NoOfSamples(), 0);
  EXPECT_FALSE(s.HasChroma());
}

TEST(BrikAbstract, CellAccessorsCheckAndClamp) {
  // Cells are indexed from 1, so for five bases both 0 and 6 are out of range.
  auto s = MakeEvenSample("ACGTN");
  EXPECT_NE(AssertText([&] { s->getBase(6); }).find("TBrikAbstract.getBase - Index:6  NoOfBas:5"),
            std::string::npos);
  EXPECT_NE(AssertText([&] { s->setQV(0, 1); }).find("TBrikAbstract.setQV - Index:0"), std::string::npos);
  // QV is clamped to 100, so 250 reads back as 100. Probabilities are clamped the same way: 120
  // for A is stored as 100.
  s->setQV(1, 250);
  EXPECT_EQ(s->getQV(1), 100);
  s->SetProbility(2, 120, 0, 0, 0);
  const RBaseProb p = s->getCellProb(2);
  EXPECT_EQ(p.A, 100);
  EXPECT_EQ(p.C + p.G + p.T, 0);

  // Marking a SNP copies the current base, G, into SnpOrig and makes the cell count as mutant. A
  // cell that already holds an original letter rejects another one.
  s->setCellIsSNP(3, true);
  EXPECT_EQ(s->getSnpOrig(3), 'G');
  EXPECT_TRUE(s->CellIsMutant(3));
  EXPECT_NE(AssertText([&] { s->setSnpOrig(3, 'A'); }), "(no assertion)") << "holds a letter already";
  s->setCellIsSNP(3, false);
  EXPECT_FALSE(s->getCellIsSNP(3));
  s->setBase(4, '-');
  EXPECT_NE(AssertText([&] { s->setCellIsSNP(4, true); }), "(no assertion)") << "a gap is no double peak";

  // CellSet copies the whole record, including CtgMutation.
  RCell c = s->Cell(1);
  c.CtgMutation = mtIndel;
  s->CellSet(1, c);
  EXPECT_TRUE(s->CellIsMutIndel(1));
  RCell other{};
  other.Base = 'T';
  other.EdtOrig = 'X';
  other.EditPtr = 77;
  other.CtgMutation = mtDifference;
  // CellSetP copies the other cell's base but keeps this cell's EdtOrig, Q rather than X, as well
  // as its mutation class.
  s->setEdtOrig(1, 'Q');
  s->CellSetP(1, other);
  EXPECT_EQ(s->getBase(1), 'T');
  EXPECT_EQ(s->getEdtOrig(1), 'Q');
  EXPECT_TRUE(s->CellIsMutIndel(1)) << "CellSetP keeps the mutation class";
  s->CellReset(1);
  EXPECT_EQ(s->getBase(1), '?');
  EXPECT_EQ(s->getEdtOrig(1), 0);
  EXPECT_TRUE(s->CellIsMutIndel(1)) << "a reset keeps the mutation class";
  // The QV of cell 2 comes from the fixture.
  EXPECT_EQ(s->CellProperties(2), "Base: C.  Pos: 2.  QV: 22");

  // The setter stores a peak past the trace without complaint; the getter is the one that asserts.
  s->setPtr2Smpl(5, 999);
  EXPECT_NE(AssertText([&] { s->getPtr2Smpl(5); }), "(no assertion)") << "peak beyond the trace";
}

TEST(BrikAbstract, ChromatogramQueries) {
  // Peaks at 10, 20, 30; 40 samples.
  auto s = MakeSample("AcG", {10, 20, 30}, 40);
  // Only an exact peak sample maps to a cell. Sample 21 lies between peaks, so Sample2Base gives
  // the zero character there.
  EXPECT_EQ(s->Sample2BaseI(20), 2);
  EXPECT_EQ(s->Sample2Base(20), 'c');
  EXPECT_EQ(s->Sample2Base(21), '\0');
  EXPECT_EQ(s->Sample2QV(30), 23);
  EXPECT_TRUE(s->SampleHasBaseAssigned(20, 'c'));
  EXPECT_FALSE(s->SampleHasBaseAssigned(20, 'C')) << "case-sensitive";
  EXPECT_TRUE(s->SampleHasBaseAssignedEx(30, 'G'));
  EXPECT_NE(AssertText([&] { s->Sample2BaseI(41); }).find("Sample2BaseI-Invalid sample number: 41"),
            std::string::npos);

  // Each pair is a sample and the expected cell, where -1 means no cell. With peaks at 10, 20 and
  // 30, sample 14 is 4 from cell 1 and 6 from cell 2, so it maps to 1.
  struct Case { int sample, cell; } approx[] = {
      {1, -1}, {20, 2}, {14, 1}, {16, 2}, {15, 1} /* earlier side wins a tie */, {38, -1}, {41, 3},
  };
  for (const auto& c : approx) EXPECT_EQ(s->Sample2BaseApprox(c.sample), c.cell) << "sample " << c.sample;

  // The fixture gives letter k (A=1, C=2, G=3, T=4) a height of k·x at sample x, plus 1000 at the
  // peak of a cell carrying that letter. HighestTrace(10) is therefore A's 10+1000. N has no trace
  // and gives 0.
  EXPECT_EQ(s->Base2SampleHeight(2), 2 * 20 + 1000);          // its own letter at its peak
  EXPECT_EQ(s->Base2SampleHeight(2, 5), 2 * 5);               // its letter at another sample
  EXPECT_EQ(s->Base2SampleHeight('t', 5), 4 * 5);
  EXPECT_EQ(s->Base2SampleHeight('N', 5), 0);
  EXPECT_EQ(s->HighestTrace(10), 1010);
  EXPECT_EQ(s->PeakDistance(1, 3), 20);

  RTrace t;
  // The letter is accepted in lower case and stored in upper case. Height has NoOfSamples+1
  // entries, with slot 0 unused and zero.
  s->ExtractTrace('g', t);
  EXPECT_EQ(t.Color, 'G');
  ASSERT_EQ(t.Height.size(), 41u);
  EXPECT_EQ(t.Height[0], 0);
  EXPECT_EQ(t.Height[30], 3 * 30 + 1000);
  EXPECT_NE(AssertText([&] { s->ExtractTrace('N', t); }), "(no assertion)");

  // Highest traces at the peaks: 1010, 1040, 1090; integer mean over three cells.
  EXPECT_EQ(s->AveragePeakHeight(), (1010 + 1040 + 1090) / 3);
  // With cell 2 a gap, its 1040 drops out of the sum while the divisor stays 3: (1010+1090)/3 =
  // 700.
  s->setBase(2, '-');
  EXPECT_EQ(s->AveragePeakHeight(), (1010 + 1090) / 3) << "gaps count in the divisor only";
}

TEST(BrikAbstract, TrimmingReadsAndEdgeCases) {
  auto s = MakeEvenSample("ACGTACGTAC");
  // setBaseGr(i, true) marks base i as trimmed (low quality). With every base trimmed,
  // LastGoodBase is -1 and GoodBases is empty.
  for (int i = 1; i <= 10; ++i) s->setBaseGr(i, true);
  EXPECT_EQ(s->LastGoodBase(), -1);
  EXPECT_EQ(s->GoodQVStart(), 5);
  EXPECT_EQ(s->GoodBases(), "");
  // With only the last base untrimmed, reading the start asserts, and moving the start to base 10
  // is refused.
  s->setBaseGr(10, false);
  EXPECT_NE(AssertText([&] { s->GoodQVStart(); }).find("null length sample!\r\ngetGoodQVStart"),
            std::string::npos);
  EXPECT_NE(AssertText([&] { s->SetGoodQVStart(10); }).find("Cannot mark all bases as 'low quality'"),
            std::string::npos);

  // Both region bounds are inclusive: bases 3..8 are 6 of 10, or 60 %. GoodBasesRC is the reverse
  // complement of GTACGT. Even samples put cell i's peak at 12·i−6, so the sample bounds are 30
  // and 90.
  s->SetGoodRegion(3, 8);
  EXPECT_EQ(s->GoodQVStart(), 3);
  EXPECT_EQ(s->LastGoodBase(), 8);
  EXPECT_EQ(s->NoOfGoodBases(), 6);
  EXPECT_DOUBLE_EQ(s->GoodBasesPercent(), 60.0);
  EXPECT_EQ(s->GoodBases(), "GTACGT");
  EXPECT_EQ(s->GoodBasesRC(), "ACGTAC");
  EXPECT_EQ(s->GoodQVStartS(), 30);
  EXPECT_EQ(s->GoodQVEndS(), 90);

  s->SetGoodRegion(3, 8);
  // A trimmed cell inside the good region makes GoodBases assert rather than skip it.
  s->setBaseGr(5, true);  // a hole in the good region
  EXPECT_NE(AssertText([&] { (void)s->GoodBases(); }).find("Bad QV found instead of a good QV"),
            std::string::npos);
}

// A start write keeps the current end and an end write the current start; whatever the order
// of the two writes, the region asked for is the one that results.
TEST(BrikAbstract, GoodRegionWritesInEitherOrder) {
  // Each case is the old region followed by the requested one. An old start of 0 means every base
  // is trimmed beforehand.
  struct Case { int oldStart, oldEnd, newStart, newEnd; } cases[] = {
      {3, 8, 5, 6}, {3, 8, 1, 10}, {3, 5, 7, 9}, {7, 9, 2, 4}, {0, 0, 2, 9} /* all trimmed */, {1, 10, 9, 9},
  };
  for (const auto& c : cases) {
    for (bool startFirst : {true, false}) {
      auto s = MakeEvenSample("ACGTACGTAC");
      if (c.oldStart == 0) {
        for (int i = 1; i <= 10; ++i) s->setBaseGr(i, true);
      } else {
        s->SetGoodRegion(c.oldStart, c.oldEnd);
      }
      if (startFirst) {
        s->SetGoodQVStart(c.newStart);
        s->SetLastGoodBase(c.newEnd);
      } else {
        s->SetLastGoodBase(c.newEnd);
        s->SetGoodQVStart(c.newStart);
      }
      EXPECT_EQ(s->GoodQVStart(), c.newStart) << c.oldStart << ".." << c.oldEnd << " -> " << c.newStart
                                              << ".." << c.newEnd << (startFirst ? " start first" : " end first");
      EXPECT_EQ(s->LastGoodBase(), c.newEnd);
      // A base must be trimmed exactly when it lies outside newStart..newEnd.
      for (int i = 1; i <= 10; ++i) EXPECT_EQ(s->getBaseGr(i), i < c.newStart || i > c.newEnd) << i;
    }
  }
}

TEST(BrikAbstract, InsertPlacesTheNewPeakBetweenItsNeighbours) {
  {  // peaks ten samples apart: no sample added, new peak midway
    // InsertBase(base, QV, pos) puts the new cell before cell pos. Peaks 10 and 20 give a new peak
    // at 15, and QV 250 is clamped to 100.
    auto s = MakeSample("AC", {10, 20}, 30);
    s->setBaseGr(1, true);
    s->InsertBase('G', 250, 2);
    EXPECT_EQ(s->Bases(), "AGC");
    EXPECT_EQ(s->NoOfSamples(), 30);
    EXPECT_EQ(s->getPtr2Smpl(2), 15);
    EXPECT_EQ(s->getQV(2), 100);
    EXPECT_TRUE(s->getBaseGr(2)) << "takes the trimming of the cell before it";
    EXPECT_TRUE(LinksConsistent(*s));
  }
  {  // adjacent peaks: one sample inserted, copying the heights of the one it pushes up
    // Peaks 10 and 11 leave no free sample between them. A copy of sample 11 is inserted, the new
    // cell takes 11, and the old cell 2 moves to 12, for 21 samples.
    auto s = MakeSample("AC", {10, 11}, 20);
    const RSample pushed = s->getSample(11);
    s->InsertBase('G', 30, 2);
    EXPECT_EQ(s->NoOfSamples(), 21);
    EXPECT_EQ(s->getPtr2Smpl(2), 11);
    EXPECT_EQ(s->getPtr2Smpl(3), 12);
    EXPECT_EQ(s->getSample(11).HeightC, pushed.HeightC);
    EXPECT_EQ(s->getSample(12).HeightC, pushed.HeightC);
    EXPECT_TRUE(LinksConsistent(*s));
  }
  {  // before cell 1: twelve samples more at the end, new cell on sample 1
    // The twelve samples are added at the end, so the old peaks 10 and 20 keep their numbers.
    auto s = MakeSample("AC", {10, 20}, 30);
    s->InsertBase('T', 30, 1);
    EXPECT_EQ(s->Bases(), "TAC");
    EXPECT_EQ(s->NoOfSamples(), 42);
    EXPECT_EQ(s->getPtr2Smpl(1), 1);
    EXPECT_EQ(s->getPtr2Smpl(2), 10);
    EXPECT_TRUE(LinksConsistent(*s));
  }
  {  // before cell 1 whose peak is sample 1: one sample more in front, so both keep a peak
    // Twelve samples are added at the end and one in front, 30+13 = 43. Every old peak shifts by
    // one: 1→2 and 20→21.
    auto s = MakeSample("AC", {1, 20}, 30);
    s->InsertBase('T', 30, 1);
    EXPECT_EQ(s->NoOfSamples(), 43);
    EXPECT_EQ(s->getPtr2Smpl(1), 1);
    EXPECT_EQ(s->getPtr2Smpl(2), 2);
    EXPECT_EQ(s->getPtr2Smpl(3), 21);
    EXPECT_TRUE(LinksConsistent(*s));
  }
  {  // next to an unlinked cell the midway sample may be another cell's peak: it is not taken
    // Cell 3 is unlinked, so the new cell's neighbours have peaks 0 (none) and 40.
    auto s = MakeSample("ACGT", {10, 20, 30, 40}, 50);
    Unlink(*s, 3);
    s->InsertBase('A', 30, 4);  // neighbours' peaks 0 and 40: midway is 20, cell 2's peak
    EXPECT_EQ(s->getPtr2Smpl(2), 20);
    EXPECT_EQ(s->getSample(20).Ptr2Base, 2);
    EXPECT_EQ(s->NoOfSamples(), 51);
    EXPECT_TRUE(LinksConsistent(*s));
  }
}

TEST(BrikAbstract, AppendAtEndAddsTwentyFourSamples) {
  // Twenty-four samples are appended (30+24 = 54). The new cell's peak is 43, and it takes the
  // trimming of the previous last cell.
  auto s = MakeSample("AC", {10, 20}, 30);
  s->setBaseGr(2, true);
  s->AppendBaseAtEnd2('G', 40);
  EXPECT_EQ(s->Bases(), "ACG");
  EXPECT_EQ(s->NoOfSamples(), 54);
  EXPECT_EQ(s->getPtr2Smpl(3), 43);
  EXPECT_TRUE(s->getBaseGr(3));
  EXPECT_TRUE(LinksConsistent(*s));

  TBrikAbstract plain;  // no chromatogram: a foreign cell's peak pointer is dropped
  plain.SetNoOfBases(1);
  plain.SetBases("A");
  RCell c{};
  c.Base = 'T';
  c.Ptr2Smpl = 99;
  plain.AppendCellAtEnd(c);
  EXPECT_EQ(plain.Bases(), "AT");
  EXPECT_EQ(plain.getPtr2Smpl(2), 0);
  EXPECT_EQ(plain.NoOfSamples(), 0);
}

TEST(BrikAbstract, RemoveBaseRenumbersOnlyLaterCells) {
  // The run is repeated with cell 4 linked and unlinked, since only a linked cell frees its peak
  // when removed.
  for (bool unlinked : {false, true}) {
    auto s = MakeEvenSample("ACGTACGTAC");
    if (unlinked) Unlink(*s, 4);
    const int linkedBefore = LinkedSamples(*s);
    s->RemoveBase(4);
    EXPECT_EQ(s->Bases(), "ACGACGTAC");
    EXPECT_EQ(s->NoOfSamples(), 120) << "the trace is not shortened";
    EXPECT_EQ(LinkedSamples(*s), unlinked ? linkedBefore : linkedBefore - 1);
    // Peaks keep their sample numbers while cell numbers after the removed cell drop by one.
    // Sample 54, cell 5's peak, now points to cell 4; sample 18 still points to cell 2.
    EXPECT_EQ(s->getSample(18).Ptr2Base, 2);
    EXPECT_EQ(s->getSample(54).Ptr2Base, 4);
    EXPECT_TRUE(LinksConsistent(*s)) << (unlinked ? "unlinked" : "linked");
  }
  // Removal is refused on a nine-base read but allowed once it has ten bases, and only at
  // positions that exist.
  auto s = MakeEvenSample("ACGTACGTA");
  EXPECT_FALSE(s->RemoveBasePossible(1)) << "nine bases";
  s->AppendBaseAtEnd2('C', 20);
  EXPECT_TRUE(s->RemoveBasePossible(10));
  EXPECT_FALSE(s->RemoveBasePossible(11));
}

// A-C- keeps its final gap: only the inner gap is removed.
TEST(BrikAbstract, RemoveAllGapsLeavesTheLastCell) {
  TBrikAbstract s;
  s.SetNoOfBases(4);
  s.SetBases("A-C-");
  s.RemoveAllGaps();
  EXPECT_EQ(s.Bases(), "AC-");
}

TEST(BrikAbstract, ReverseMapsCellsAndSamplesAndUndoesItself) {
  // Unlinking cell 3 checks that after reversal the cell lands at position 8 with no link.
  auto s = MakeEvenSample("AACGTTGCAT");
  Unlink(*s, 3);
  s->setQV(2, 55);
  s->setEdtOrig(2, 'G');
  const std::vector<RCell> cells = [&] {
    std::vector<RCell> v;
    for (int i = 1; i <= 10; ++i) v.push_back(s->Cell(i));
    return v;
  }();
  const RSample first = s->getSample(1);

  // Cell i moves to position 11−i and its base is complemented. Sample j moves to 121−j, so cell
  // 10's peak 114 becomes cell 1's peak 7, and the heights trade A with T and C with G. A second
  // Reverse must restore every cell and sample.
  s->Reverse();
  EXPECT_TRUE(s->Reversed());
  EXPECT_EQ(s->Bases(), "ATGCAACGTT");
  EXPECT_EQ(s->getQV(9), 55);
  EXPECT_EQ(s->getEdtOrig(9), 'G') << "letters before edits move unchanged";
  EXPECT_EQ(s->getPtr2Smpl(8), 0) << "an unlinked cell stays unlinked";
  EXPECT_EQ(s->getPtr2Smpl(1), 120 - 114 + 1);
  EXPECT_EQ(s->getSample(120).HeightT, first.HeightA);
  EXPECT_EQ(s->getSample(120).HeightG, first.HeightC);
  EXPECT_TRUE(LinksConsistent(*s));

  s->Reverse();
  EXPECT_FALSE(s->Reversed());
  EXPECT_EQ(s->getSample(1).HeightA, first.HeightA);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(s->Cell(i).Base, cells[i - 1].Base) << i;
    EXPECT_EQ(s->Cell(i).Ptr2Smpl, cells[i - 1].Ptr2Smpl) << i;
  }
  EXPECT_TRUE(LinksConsistent(*s));
}

TEST(BrikAbstract, SwapReplaceAndEdit) {
  auto s = MakeEvenSample("ACGTACGTAC");
  // Swapping moves whole cells, peak pointers included, so peaks no longer rise with cell order.
  // For that reason LinksConsistent is told not to require order.
  s->SwapCells(2, 5);
  EXPECT_EQ(s->Bases(), "AAGTCCGTAC");
  EXPECT_EQ(s->getPtr2Smpl(2), 54) << "a cell takes its peak along";
  EXPECT_TRUE(LinksConsistent(*s, false));

  // A gap replacement also zeroes the QV.
  s->ReplaceBase(3, 'T', 99);
  EXPECT_EQ(s->getBase(3), 'T');
  EXPECT_EQ(s->getQV(3), 99);
  s->ReplaceBase2Gap(4);
  EXPECT_EQ(s->getBase(4), '-');
  EXPECT_EQ(s->getQV(4), 0);

  // A repeated edit overwrites the base, the edit point and the mismatch state, but not the
  // original letter recorded by the first edit.
  s->EditBase(6, 'G', 12);
  s->EditBase(6, 'T', 13, msMisSolved);
  EXPECT_EQ(s->getBase(6), 'T');
  EXPECT_EQ(s->getEdtOrig(6), 'C') << "the first edit's original stays";
  EXPECT_EQ(s->getEditPoint(6), 13);
  EXPECT_EQ(s->getMismatch(6), msMisSolved);
}

namespace {

// Describes one edit for Apply. Pos2 is used only by swap and good region, and Text only by
// reinsert.
struct Step {
  char Op;  // i insert, b at start, e at end, r remove, g gap, G all gaps, s swap, R reverse,
            // q good region, n reinsert the good part
  char Base = 0;
  int Pos = 0;
  int Pos2 = 0;
  const char* Text = "";
};

// InOrder tells LinksConsistent whether peaks must still rise with cell number after every step.
struct EditCase {
  const char* Name;
  std::vector<Step> Steps;
  const char* Bases;
  int Samples;
  bool InOrder;
};

// Every insert uses QV 30. An unknown op fails the test, and FAIL returns from Apply.
void Apply(TBrikAbstract& s, const Step& st) {
  switch (st.Op) {
    case 'i': s.InsertBase(st.Base, 30, st.Pos); break;
    case 'b': s.AppendBaseAtBeg(st.Base, 30); break;
    case 'e': s.AppendBaseAtEnd2(st.Base, 30); break;
    case 'r': s.RemoveBase(st.Pos); break;
    case 'g': s.ReplaceBase2Gap(st.Pos); break;
    case 'G': s.RemoveAllGaps(); break;
    case 's': s.SwapCells(st.Pos, st.Pos2); break;
    case 'R': s.Reverse(); break;
    case 'q': s.SetGoodRegion(st.Pos, st.Pos2); break;
    case 'n': s.ReinsertGoodBases(st.Text); break;
    default: FAIL() << "unknown step " << st.Op;
  }
}

}  // namespace

// Each table row starts from ACGTACGTAC with peaks 6, 18, .. 114 of 120 samples; the links are
// checked after every step.
TEST(BrikAbstract, EditSequencesKeepLinksConsistent) {
  // The sample counts follow the rules above. Appends add 24 each: 120+48 = 168. A prepend adds 12
  // when the first peak is not sample 1, and 13 once it is: 120+12+13+13 = 158.
  const std::vector<EditCase> cases = {
      {"crowded inserts",
       {{'i', 'T', 3}, {'i', 'T', 3}, {'i', 'T', 3}, {'i', 'T', 3}, {'i', 'T', 3}, {'i', 'T', 3}},
       "ACTTTTTTGTACGTAC", 123, true},
      {"inserts after the last cell", {{'i', 'G', 11}, {'i', 'G', 12}, {'i', 'G', 13}, {'i', 'G', 14}},
       "ACGTACGTACGGGG", 121, true},
      {"inserts before the first cell", {{'b', 'T'}, {'b', 'G'}, {'i', 'C', 1}}, "CGTACGTACGTAC", 158, true},
      {"removals", {{'r', 0, 1}, {'r', 0, 9}, {'r', 0, 4}}, "CGTCGTA", 120, true},
      {"gaps", {{'g', 0, 2}, {'g', 0, 10}, {'i', '-', 5}, {'G'}}, "AGTACGTA-", 120, true},
      {"appends", {{'e', 'A'}, {'e', 'C'}, {'i', 'G', 12}, {'r', 0, 11}}, "ACGTACGTACGC", 168, true},
      {"swap, insert, remove", {{'s', 0, 2, 5}, {'i', 'A', 6}, {'r', 0, 2}}, "AGTCACGTAC", 121, false},
      {"reverse around an insert", {{'R'}, {'i', 'A', 4}, {'R'}}, "ACGTACGTTAC", 120, true},
      {"reinsert the aligned good part", {{'q', 0, 3, 8}, {'n', 0, 0, 0, "GT^ACG^T"}}, "ACGT-ACG-TAC", 120, true},
      {"mixed", {{'b', 'G'}, {'i', 'T', 5}, {'r', 0, 3}, {'R'}, {'e', 'A'}, {'i', 'C', 2}, {'R'}, {'r', 0, 1}},
       "GAGTTACGTAGC", 156, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto s = MakeEvenSample("ACGTACGTAC");
    // ASSERT stops a case at the first step that breaks the links, and the message names that
    // step.
    for (size_t k = 0; k < c.Steps.size(); ++k) {
      Apply(*s, c.Steps[k]);
      ASSERT_TRUE(LinksConsistent(*s, c.InOrder)) << "after step " << k + 1;
    }
    EXPECT_EQ(s->Bases(), c.Bases);
    EXPECT_EQ(s->NoOfSamples(), c.Samples);
  }
}

TEST(BrikAbstract, VectorsMarksCleaningAndStrikes) {
  // Without vectors or a detector, the cleaning bounds are simply the good region, 3..18.
  auto s = MakeEvenSample("ACGTACGTACGTACGTACGT");
  s->SetGoodRegion(3, 18);
  int from = 0, to = 0;
  s->CleanFromTo(from, to);
  EXPECT_EQ(from, 3);
  EXPECT_EQ(to, 18) << "no detector, no vectors";

  // The left vector spans bases 5..8 and the right one 13..16; a base outside both has no name.
  s->Vectors.Left = {5, 8, "L", "ACGT"};
  s->Vectors.Right = {13, 16, "R", "ACGT"};
  EXPECT_EQ(s->VectorAtBase(6), "L");
  EXPECT_EQ(s->VectorAtBase(16), "R");
  EXPECT_EQ(s->VectorAtBase(10), "");

  // The columns are: whether a detector is attached, whether vectors are kept, the expected bounds
  // and the expected text. Kept vectors give 5..16. Dropped ones give 9..12, the bases between the
  // vectors.
  struct Case { bool detector, keep; int from, to; const char* text; } cases[] = {
      {false, true, 5, 16, "ACGTACGTACGT"},
      {true, true, 5, 16, "ACGTACGTACGT"},
      {true, false, 9, 12, "ACGT"},
  };
  TVectorDetector d;
  for (const auto& c : cases) {
    s->Vectors.Detector = c.detector ? &d : nullptr;
    d.Keep = c.keep;
    s->CleanFromTo(from, to);
    EXPECT_EQ(from, c.from);
    EXPECT_EQ(to, c.to);
    EXPECT_EQ(s->GoodBasesNoVector(), c.text);
    // Bases 4 and 17, outside the vector span, are always struck. The vectors' first bases, 5 and
    // 13, are struck only when vectors are not kept.
    EXPECT_EQ(s->BaseIsStriked(4), true);
    EXPECT_EQ(s->BaseIsStriked(5), !c.keep);
    EXPECT_EQ(s->BaseIsStriked(12), false);
    EXPECT_EQ(s->BaseIsStriked(13), !c.keep);
    EXPECT_EQ(s->BaseIsStriked(17), true);
  }

  s->Vectors.Detector = nullptr;
  // Clearing vector colour resets the per-cell vector flag and removes the left vector.
  s->setHasVect(6, true);
  s->VectorsClearColor();
  EXPECT_FALSE(s->getHasVect(6));
  EXPECT_FALSE(s->LeftVectorExists());
}

TEST(BrikAbstract, SearchUppercasesTheBasesOnly) {
  auto s = MakeEvenSample("acgtNacgt");
  // Search returns the 1-based position of the first match at or after the start, or 0 when there
  // is none. The bases are uppercased before comparing but the pattern is not, so "cg" never
  // matches.
  EXPECT_EQ(s->Search("CG", 1), 2);
  EXPECT_EQ(s->Search("CG", 3), 7);
  EXPECT_EQ(s->Search("cg", 1), 0);
  // N counts as ambiguous; u does not. Ulimination turns u into T.
  EXPECT_TRUE(s->HasAmbiguousBases());
  s->setBase(5, 'u');
  EXPECT_FALSE(s->HasAmbiguousBases());
  s->Ulimination();
  EXPECT_EQ(s->Bases(), "acgtTacgt");
}
