#include "SmplBrkAbstractSNP.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "QualityFixtures.h"
#include "TestData.h"

using fixtures::AssertionText;

namespace {

// Peaks of exact shape, so areas are known: a called peak has the area 400, the second
// peaks below 200 (50 %) and 196 (49 %).
const std::vector<int> Called = {10, 40, 80, 140, 80, 40, 10};
const std::vector<int> Half = {5, 20, 40, 70, 40, 20, 5};
const std::vector<int> Under49 = {5, 20, 40, 66, 40, 20, 5};

void AddShape(TBrikAbstract& s, char Letter, int Center, const std::vector<int>& Shape) {
  for (size_t k = 0; k < Shape.size(); ++k) {
    const int at = Center - 3 + static_cast<int>(k);
    RSample r = s.getSample(at);
    uint16_t* h = Letter == 'A' ? &r.HeightA : Letter == 'C' ? &r.HeightC : Letter == 'G' ? &r.HeightG : &r.HeightT;
    *h = static_cast<uint16_t>(*h + Shape[k]);
    s.setSample(at, r);
  }
}

// Base i peaks at sample 10 i with the called shape in its own trace (A, C, G, T in any case).
std::unique_ptr<TBrikAbstractSnp> ShapedRead(const std::string& Bases) {
  auto s = std::make_unique<TBrikAbstractSnp>();
  const int n = static_cast<int>(Bases.size());
  s->SetNoOfBases(n);
  s->SetBases(Bases);
  s->SetNoOfSamples(10 * (n + 1));
  for (int i = 1; i <= n; ++i) {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(Bases[static_cast<size_t>(i) - 1])));
    if (up == 'A' || up == 'C' || up == 'G' || up == 'T') AddShape(*s, up, 10 * i, Called);
    s->LinkBase2Sample(i, 10 * i);
  }
  s->SetFileNameParent("/data/reads/x.scf");
  return s;
}

std::string Marks(TBrikAbstractSnp& s) {
  std::string out;
  for (int i = 1; i <= s.NoOfBases(); ++i) out += s.getCellIsSNP(i) ? '^' : '.';
  return out;
}

}  // namespace

TEST(DoublePeaks, SecondPeakAreaAndOverlapLimits) {
  const struct {
    const char* Case;
    const std::vector<int>* Second;
    REngSNP Params;
    bool Found;
  } table[] = {
      {"50 % of the area", &Half, {50, 50, 70}, true},
      {"49 % of the area", &Under49, {50, 50, 70}, false},
      {"49 % with a lower limit", &Under49, {50, 49, 70}, true},
      {"full overlap is 100 %", &Half, {50, 50, 100}, true},
      {"overlap above 100 % asked", &Half, {50, 50, 101}, false},
  };
  for (const auto& row : table) {
    auto s = ShapedRead("GTAGT");
    AddShape(*s, 'C', 30, *row.Second);
    s->EngSNP = row.Params;
    s->DetectDoublePeaks();
    EXPECT_EQ(s->TotalMutations, row.Found ? 1 : 0) << row.Case;
    EXPECT_EQ(s->Bases(), row.Found ? "GTMGT" : "GTAGT") << row.Case;
    if (!row.Found) continue;
    EXPECT_EQ(s->getSnpOrig(3), 'A');
    EXPECT_EQ(s->getSnpArea(3), row.Second == &Half ? 50 : 49) << row.Case;
    EXPECT_EQ(s->getSnpOverlap(3), 100) << row.Case;
  }
}

TEST(DoublePeaks, DefaultsMarksAndRepeatedRuns) {
  TBrikAbstractSnp fresh;
  EXPECT_EQ(fresh.EngSNP.ScanDistance, 50);
  EXPECT_EQ(fresh.EngSNP.AreaRatio, 50);
  EXPECT_EQ(fresh.EngSNP.OverlapArea, 70);

  // Second peaks under bases 2 (the first good base), 4, 6 and 7; an R and a lower-case y from
  // the file at 8 and 9; a gap, an N and an unset cell at 11, 12 and 13. Good region 2 .. 12.
  auto s = ShapedRead("GTAGTACRyA-N?GA");
  AddShape(*s, 'C', 20, Half);
  AddShape(*s, 'C', 40, Half);
  AddShape(*s, 'G', 60, Half);
  AddShape(*s, 'G', 70, Half);
  s->SetGoodRegion(2, 12);
  s->DetectDoublePeaks();
  EXPECT_EQ(Marks(*s), "...^.^^^^......");
  EXPECT_EQ(s->Bases(), "GTASTRSRyA-N?GA");
  EXPECT_EQ(s->TotalMutations, 5);
  EXPECT_EQ(s->getSnpOrig(4), 'G');
  EXPECT_EQ(s->getSnpOrig(6), 'A');
  EXPECT_EQ(s->getSnpOrig(7), 'C') << "the C with a G under it is an S";
  EXPECT_EQ(s->getBase(7), 'S');
  EXPECT_EQ(s->getSnpOrig(8), 'R');
  EXPECT_EQ(s->getSnpOrig(9), 'y');
  EXPECT_EQ(s->getSnpArea(8), 0) << "codes from the file are not measured";

  // Again: the same marks, letters and measures; no code is taken for a letter of the file.
  const std::string bases = s->Bases();
  const uint8_t area = s->getSnpArea(4), overlap = s->getSnpOverlap(4);
  s->DetectDoublePeaks();
  EXPECT_EQ(s->Bases(), bases);
  EXPECT_EQ(Marks(*s), "...^.^^^^......");
  EXPECT_EQ(s->TotalMutations, 5);
  EXPECT_EQ(s->getSnpArea(4), area);
  EXPECT_EQ(s->getSnpOverlap(4), overlap);

  // A stricter limit undoes the marks it no longer finds, with their measures.
  s->EngSNP.AreaRatio = 60;
  s->DetectDoublePeaks();
  EXPECT_EQ(s->Bases(), "GTAGTACRyA-N?GA");
  EXPECT_EQ(Marks(*s), ".......^^......");
  EXPECT_EQ(s->getSnpArea(4), 0);
  EXPECT_EQ(s->getSnpOverlap(4), 0);
}

TEST(DoublePeaks, TheEndsOfTheGoodRegionAreNeverTested) {
  auto s = ShapedRead("GTAGTAG");
  for (int c : {20, 40, 60}) AddShape(*s, 'C', c, Half);
  s->SetGoodRegion(2, 6);
  s->DetectDoublePeaks();
  EXPECT_EQ(Marks(*s), "...^...");
  // Too small a region holds nothing to test.
  s->SetGoodRegion(3, 4);
  s->DetectDoublePeaks();
  EXPECT_EQ(Marks(*s), ".......");
  EXPECT_EQ(s->Bases(), "GTAGTAG");
}

TEST(DoublePeaks, ScanWindowIsHalfTheWayToTheNeighbours) {
  // A C peak 6 samples after the A's peak lies beyond half the distance to the next peak.
  auto s = ShapedRead("GTAGT");
  AddShape(*s, 'C', 36, Half);
  s->EngSNP = {50, 0, 0};
  s->DetectDoublePeaks();
  EXPECT_FALSE(s->getCellIsSNP(3));
  s->EngSNP = {100, 0, 0};
  s->DetectDoublePeaks();
  EXPECT_TRUE(s->getCellIsSNP(3));
  EXPECT_EQ(s->getBase(3), 'M');
}

TEST(DoublePeaks, SmallPeaksAreNotTested) {
  // The A of base 3 is a tenth of the others: below 15 % of the average dome area.
  auto s = ShapedRead("GTNGT");
  s->setBase(3, 'A');
  AddShape(*s, 'A', 30, {1, 4, 8, 14, 8, 4, 1});
  AddShape(*s, 'C', 30, {1, 4, 8, 14, 8, 4, 1});
  s->DetectDoublePeaks();
  EXPECT_EQ(s->TotalMutations, 0);
  s->SmallDomeThreshold = 5;
  s->DetectDoublePeaks();
  EXPECT_EQ(s->getBase(3), 'M');
  EXPECT_EQ(s->getSnpArea(3), 100);
  // A second peak eleven times the first: the stored ratio is limited to a byte.
  AddShape(*s, 'C', 30, Called);
  s->EngSNP.OverlapArea = 0;
  s->DetectDoublePeaks();
  EXPECT_EQ(s->getBase(3), 'M');
  EXPECT_EQ(s->getSnpArea(3), 255);
}

TEST(DoublePeaks, PeakHeightRatio) {
  // Detected: C with a T under it gives the T height first.
  auto s = ShapedRead("GTCGA");
  AddShape(*s, 'T', 30, Half);
  s->DetectDoublePeaks();
  ASSERT_EQ(s->getBase(3), 'Y');
  EXPECT_EQ(s->GetPeakHeightRatio(3), "70:140");

  // Codes from the file: the two strongest of the code's bases, the weaker first.
  auto f = ShapedRead("GTRGTVGyA");
  AddShape(*f, 'A', 30, Called);
  AddShape(*f, 'G', 30, Half);
  AddShape(*f, 'A', 60, Called);
  AddShape(*f, 'C', 60, Half);
  AddShape(*f, 'G', 60, {7, 28, 57, 100, 57, 28, 7});
  AddShape(*f, 'C', 80, Half);
  AddShape(*f, 'T', 80, Called);
  f->DetectDoublePeaks();
  EXPECT_EQ(f->getSnpOrig(3), 'R');
  EXPECT_EQ(f->GetPeakHeightRatio(3), "70:140");
  EXPECT_EQ(f->GetPeakHeightRatio(6), "100:140");
  EXPECT_EQ(f->GetPeakHeightRatio(8), "70:140");
  f->setCellIsSNP(3, false);  // unmarked, the code still has its bases
  EXPECT_EQ(f->GetPeakHeightRatio(3), "70:140");
  EXPECT_NE(AssertionText([&] { f->GetPeakHeightRatio(2); }).find("no ambiguity code"), std::string::npos);
  EXPECT_TRUE(f->TraceA.Height.empty());
}

TEST(DoublePeaks, NeedsAChromatogram) {
  TBrikAbstractSnp s;
  s.SetNoOfBases(5);
  s.SetBases("ACGTA");
  s.SetFileNameParent("/data/reads/plain.fasta");
  try {
    s.DetectDoublePeaks();
    FAIL() << "a plain sequence has no traces to test";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Sample has no chromatogram: plain.fasta");
  }
}

// ---------------------------------------------------------------- real and simulated reads

namespace {

std::unique_ptr<TBrikAbstractSnp> Imported(const std::string& File) {
  auto s = std::make_unique<TBrikAbstractSnp>();
  std::string why;
  EXPECT_TRUE(fixtures::LoadChromatogram(File, *s, why)) << File << ": " << why;
  fixtures::RunPostImport(*s);
  return s;
}

int MarksIn(TBrikAbstractSnp& s, int From, int To) {
  int n = 0;
  for (int i = From; i <= To; ++i) n += s.getCellIsSNP(i);
  return n;
}

}  // namespace

TEST(RealReads, CleanBarcodeReadsGetQualityTrimmingAndNoDoublePeaks) {
  REQUIRE_TESTDATA(dir, "abif/contigs");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    auto s = std::make_unique<TBrikAbstractSnp>();
    std::string why;
    ASSERT_TRUE(fixtures::LoadChromatogram(entry.path().string(), *s, why)) << name << ": " << why;
    const std::string called = s->Bases();
    const int leadingN = static_cast<int>(called.find_first_not_of("Nn"));
    fixtures::RunPostImport(*s);
    ++files;
    const int n = s->NoOfBases();
    EXPECT_TRUE(s->QvComputedInternally()) << name;
    EXPECT_GE(s->AverageQV(), 40) << name;
    EXPECT_GT(s->GoodQVStart(), 1) << name;
    EXPECT_LT(s->LastGoodBase(), n) << name;
    EXPECT_GT(s->NoOfGoodBases(), 450) << name;
    if (leadingN >= 10) {
      EXPECT_GT(s->GoodQVStart(), leadingN) << name << ": the long N start stays out";
    }

    s->DetectDoublePeaks();
    EXPECT_LE(s->TotalMutations, 2) << name;
    // Where the read is clean (quality 20 or more) no base is marked.
    for (int i = 1; i <= n; ++i)
      if (s->getCellIsSNP(i)) {
        EXPECT_LT(s->getQV(i), 20) << name << " base " << i;
      }
  }
  EXPECT_EQ(files, 16);
}

TEST(RealReads, HeterozygousIndelGivesDoublePeaksFromTheIndelOn) {
  REQUIRE_TESTDATA(abif, "abif/heterozygous/heterozygous.ab1");
  REQUIRE_TESTDATA(het, "scf/heterozygous.scf");
  REQUIRE_TESTDATA(hom, "scf/homozygous.scf");
  for (const std::string& file : {abif, het}) {
    auto s = Imported(file);
    const int n = s->NoOfBases();
    // The double peaks cost quality, so the trimming ends the good region near the indel.
    EXPECT_LT(s->LastGoodBase(), n / 2) << file;
    s->DetectDoublePeaks();
    EXPECT_GE(s->TotalMutations, 3) << file;
    EXPECT_GE(MarksIn(*s, (s->GoodQVStart() + s->LastGoodBase()) / 2, s->LastGoodBase()), s->TotalMutations - 1)
        << file;
    // Over the whole read: many marks in its second half, few in its first.
    s->SetGoodRegion(2, n - 1);
    s->DetectDoublePeaks();
    EXPECT_GE(MarksIn(*s, n / 2, n), n / 5) << file;
    EXPECT_LT(MarksIn(*s, 1, n / 2), MarksIn(*s, n / 2, n) / 2) << file;
  }
  auto s = Imported(hom);
  s->DetectDoublePeaks();
  EXPECT_LE(s->TotalMutations, 2);
  s->SetGoodRegion(2, s->NoOfBases() - 1);
  s->DetectDoublePeaks();
  EXPECT_LE(MarksIn(*s, 20, s->NoOfBases()), 3) << "past the ambiguity codes the file itself starts with";
}

TEST(SimulatedReads, PlantedHeterozygousSitesAreFoundAndNoisyEndsCut) {
  testsupport::TempDir dir;
  std::string why;
  const auto reads = fixtures::SimulateReads(dir.str(), 16, 7, why);
  if (reads.empty()) GTEST_SKIP() << why;
  int inside = 0, found = 0, bothEndsCut = 0;
  for (const auto& r : reads) {
    auto s = Imported(r.File);
    const int n = s->NoOfBases();
    const int start = s->GoodQVStart(), last = s->LastGoodBase();
    bothEndsCut += start > 1 && last < n;
    // The simulator's first 25 and last 90 bases are noisy; the rest is kept.
    EXPECT_LE(start, 26) << r.File;
    EXPECT_GE(last, n - 90) << r.File;
    s->DetectDoublePeaks();
    for (const auto& h : r.Hets) {
      if (h.Pos <= start || h.Pos >= last) continue;
      ++inside;
      if (s->getCellIsSNP(h.Pos)) {
        ++found;
        EXPECT_EQ(s->getBase(h.Pos), h.Code) << r.File << " base " << h.Pos;
      }
    }
    // No mark in the clean middle but the planted ones.
    for (int i = 26; i <= n - 90; ++i) {
      if (!s->getCellIsSNP(i)) continue;
      bool planted = false;
      for (const auto& h : r.Hets) planted = planted || h.Pos == i;
      EXPECT_TRUE(planted) << r.File << " base " << i;
    }
  }
  EXPECT_GE(inside, 25);
  EXPECT_GE(found * 4, inside * 3) << found << " of " << inside << " planted sites found";
  EXPECT_GE(bothEndsCut * 4, static_cast<int>(reads.size()) * 3) << bothEndsCut << " of " << reads.size();
}
