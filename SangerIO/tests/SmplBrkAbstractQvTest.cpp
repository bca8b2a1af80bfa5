#include "SmplBrkAbstractQv.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "QualityFixtures.h"
#include "SampleFixtures.h"

using fixtures::AssertionText;
using fixtures::MakeCleanRead;
using fixtures::MakeTraceRead;
using fixtures::RPeak;

namespace {

std::string Qvs(TBrikAbstractQV& s) {
  std::string out;
  for (int i = 1; i <= s.NoOfBases(); ++i) out += (i > 1 ? " " : "") + std::to_string(s.getQV(i));
  return out;
}

bool TracesDropped(const TBrikAbstractQV& s) {
  return s.TraceA.Height.empty() && s.TraceC.Height.empty() && s.TraceG.Height.empty() && s.TraceT.Height.empty();
}

// Sets one trace of samples 1.. to Values (the other traces and the links stay).
void SetTrace(TBrikAbstract& s, char Letter, const std::vector<int>& Values) {
  for (size_t k = 0; k < Values.size(); ++k) {
    RSample r = s.getSample(static_cast<int>(k) + 1);
    const auto v = static_cast<uint16_t>(Values[k]);
    switch (Letter) {
      case 'A': r.HeightA = v; break;
      case 'C': r.HeightC = v; break;
      case 'G': r.HeightG = v; break;
      default: r.HeightT = v; break;
    }
    s.setSample(static_cast<int>(k) + 1, r);
  }
}

}  // namespace

TEST(QualityValues, ReadSizeAndChromatogramRules) {
  auto seven = MakeCleanRead("ACGTACG");
  seven->Log.SetVerbosity(1);
  seven->CalculateQVs();
  EXPECT_TRUE(seven->QVExist());
  EXPECT_TRUE(seven->QvComputedInternally());
  EXPECT_NE(seven->getQV(4), 0);
  EXPECT_NE(seven->Log.GetVerbose().find("  QVs computed with DNA Corvo's internal algorithm."), std::string::npos);
  EXPECT_TRUE(TracesDropped(*seven));

  auto six = MakeCleanRead("ACGTAC");
  for (int i = 1; i <= 6; ++i) six->setQV(i, 33);
  six->CalculateQVs();
  EXPECT_EQ(Qvs(*six), "33 33 33 33 33 33");
  EXPECT_FALSE(six->QvComputedInternally());

  TBrikAbstractSnp plain;
  plain.SetNoOfBases(8);
  plain.SetBases("ACGTACGT");
  try {
    plain.CalculateQVs();
    FAIL() << "a sample without traces has no quality of its own";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Non chromatogram file!");
  }
  // The rest of the chain leaves a plain sequence alone.
  plain.ReasignPeaks();
  plain.RecallNBases();
  EXPECT_EQ(plain.Bases(), "ACGTACGT");
}

TEST(QualityValues, CleanReadIsTrustedAndNIsNever) {
  // The N sits on a fine A peak: its quality is still 0.
  auto s = MakeCleanRead("ACGTTGCANCGTAGCTAGCA", {{'A', 10 + 8 * 12, 1000}});
  s->CalculateQVs();
  // The first and last peaks have no valley beyond them in the trace, so no amplitude.
  for (int i = 2; i < s->NoOfBases(); ++i) {
    if (i == 9) continue;
    EXPECT_GE(s->getQV(i), 50) << "base " << i << ": " << Qvs(*s);
    EXPECT_LE(s->getQV(i), 71) << "the background measure caps a clean base near 71";
  }
  EXPECT_EQ(s->getQV(9), 0);

  // A second peak under a base, and an uneven spacing, cost quality.
  auto noisy = MakeCleanRead("ACGTTGCAACGTAGCTAGCA", {{'G', 10 + 9 * 12, 800}});
  noisy->CalculateQVs();
  EXPECT_LT(noisy->getQV(10), 20) << Qvs(*noisy);
  EXPECT_GE(noisy->getQV(15), 50);
}

TEST(QualityValues, BackgroundMeasureAtItsEnds) {
  // One letter only: nothing lies under any peak, so the noise ratio 0 counts as 0.1 -> 70.8.
  auto quiet = MakeCleanRead("AAAAAAAAAA");
  quiet->dbgShowBackground = true;
  quiet->CalculateQVs();
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(quiet->Noise2SignalPercent(i), 0.0f);
    EXPECT_EQ(quiet->getQV(i), 71) << i;
  }
  // An equal C peak under every A: 100 % noise gives a negative measure, stored as 0.
  std::vector<RPeak> under;
  for (int i = 0; i < 10; ++i) under.push_back({'C', 10.0 + i * 12, 1000});
  auto loud = MakeCleanRead("AAAAAAAAAA", under);
  EXPECT_FLOAT_EQ(loud->Noise2SignalPercent(5), 100.0f);
  EXPECT_EQ(loud->Noise2SignalPercent(5), loud->Noise2SignalPercent(6));
  loud->dbgShowBackground = true;
  loud->CalculateQVs();
  EXPECT_EQ(Qvs(*loud), "0 0 0 0 0 0 0 0 0 0");
  EXPECT_TRUE(TracesDropped(*loud));
}

TEST(QualityValues, DiagnosticChoiceOfMeasure) {
  auto s = MakeCleanRead("ACGTACGTACGT");
  s->dbgShowPeakSp = true;  // even spacing everywhere
  s->CalculateQVs();
  EXPECT_EQ(Qvs(*s), "100 100 100 100 100 100 100 100 100 100 100 100");
  s->dbgShowPeakSp = false;
  s->dbgShowCombined = false;  // nothing chosen: -777, stored as 0
  s->CalculateQVs();
  EXPECT_EQ(Qvs(*s), "0 0 0 0 0 0 0 0 0 0 0 0");
}

TEST(QualityValues, BlankTracesGiveZeroAndALogLine) {
  auto s = MakeTraceRead("ACGTACGTAC", {5, 10, 15, 20, 25, 30, 35, 40, 45, 50}, 60, {});
  for (int i = 1; i <= 10; ++i) s->setQV(i, 40);
  EXPECT_NO_THROW(s->CalculateQVs());
  EXPECT_EQ(Qvs(*s), "0 0 0 0 0 0 0 0 0 0");
  EXPECT_TRUE(s->QVExist());
  EXPECT_NE(s->Log.GetWarnings().find("average peak height 0"), std::string::npos) << s->Log.Text();
  s->TrimEngine();
  EXPECT_EQ(s->GoodQVStart(), 9) << "nothing good: all but the last two bases trimmed";

  // A failed run called all N: the whole chain runs through and trusts nothing.
  auto failed = MakeTraceRead("NNNNNNNNNNNN", {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60}, 70, {});
  fixtures::RunPostImport(*failed);
  EXPECT_EQ(failed->Bases(), "NNNNNNNNNNNN");
  EXPECT_EQ(failed->AverageQVAll(), 0);
  EXPECT_EQ(failed->GoodQVStart(), 11);
  failed->DetectDoublePeaks();
  EXPECT_EQ(failed->TotalMutations, 0);
}

TEST(QualityValues, AveragesNeedQualityValues) {
  auto s = MakeCleanRead("ACGTACGTAC");
  EXPECT_NE(AssertionText([&] { s->AverageQV(); }).find("This sample has no QV info."), std::string::npos);
  for (int i = 1; i <= 10; ++i) s->setQV(i, i * 10);
  s->SetQVExist(true);
  s->SetGoodRegion(3, 6);
  EXPECT_EQ(s->AverageQV(), 45);     // 30+40+50+60 over 4
  EXPECT_EQ(s->AverageQVAll(), 55);  // 550 over 10

  // Quality from the file's probabilities: the largest of the four.
  s->SetProbility(2, 3, 70, 9, 0);
  s->QVsFromProbabilities();
  EXPECT_EQ(s->getQV(2), 70);
  EXPECT_EQ(s->getQV(1), 0);
}

TEST(QualityValues, ClearForgetsTheReadsDomeArea) {
  auto s = MakeCleanRead("ACGTACGTAC", {}, 12, 1000);
  const int32_t big = s->AverageDomeArea();
  EXPECT_GT(big, 0);
  s->SetQVExist(true);
  s->Clear();
  EXPECT_FALSE(s->QVExist());
  EXPECT_EQ(s->AverageDomeArea(), 0);
  // A weaker read loaded into the same object is judged by its own peaks.
  auto weak = MakeCleanRead("ACGTACGTAC", {}, 12, 100);
  s->SetNoOfBases(10);
  s->SetBases(weak->Bases());
  s->SetNoOfSamples(weak->NoOfSamples());
  for (int k = 1; k <= weak->NoOfSamples(); ++k) s->setSample(k, weak->getSample(k));
  for (int i = 1; i <= 10; ++i) s->LinkBase2Sample(i, weak->getPtr2Smpl(i));
  EXPECT_EQ(s->AverageDomeArea(), weak->AverageDomeArea());
  EXPECT_LT(s->AverageDomeArea(), big / 5);
}

TEST(PeakReassignment, BasesMoveToTheTopOfTheirPeak) {
  const struct {
    const char* Case;
    int Cell;       // cell moved off its top
    int Offset;     // samples from the top
    bool Occupied;  // the top carries another base
    int Want;       // offset from the top afterwards
  } table[] = {
      {"falling flank, 3 after", 5, 3, false, 0},
      {"rising flank, 2 before", 5, -2, false, 0},
      {"falling flank, top taken", 5, 3, true, 3},
      {"on the top", 5, 0, false, 0},
  };
  for (const auto& row : table) {
    auto s = MakeCleanRead("ACGTaCGTACGT");
    const int top = s->getPtr2Smpl(row.Cell);
    RSample r = s->getSample(top);
    r.Ptr2Base = 0;
    s->setSample(top, r);
    s->LinkBase2Sample(row.Cell, top + row.Offset);
    if (row.Occupied) {
      RSample o = s->getSample(top);
      o.Ptr2Base = 12;  // as if another base were there
      s->setSample(top, o);
    }
    s->ReasignPeaks();
    EXPECT_EQ(s->getPtr2Smpl(row.Cell), top + row.Want) << row.Case;
    if (!row.Occupied) {
      EXPECT_TRUE(fixtures::LinksConsistent(*s)) << row.Case;
    }
  }
}

TEST(PeakReassignment, AnEarlyFallingBaseEndsThePass) {
  // Base 1 peaks at sample 4; linked to sample 5 it is on the falling flank below sample 7,
  // which ends the pass: base 3, two samples off its top, keeps its link.
  auto s = MakeCleanRead("ACGTACGT", {}, 12, 1000, 4);
  s->LinkBase2Sample(1, 5);
  RSample r = s->getSample(4);
  r.Ptr2Base = 0;
  s->setSample(4, r);
  const int top3 = s->getPtr2Smpl(3);
  s->LinkBase2Sample(3, top3 + 2);
  r = s->getSample(top3);
  r.Ptr2Base = 0;
  s->setSample(top3, r);
  s->ReasignPeaks();
  EXPECT_EQ(s->getPtr2Smpl(1), 5);
  EXPECT_EQ(s->getPtr2Smpl(3), top3 + 2);

  // Once base 1 sits on its top the pass reaches base 3.
  s->LinkBase2Sample(1, 4);
  r = s->getSample(5);
  r.Ptr2Base = 0;
  s->setSample(5, r);
  s->ReasignPeaks();
  EXPECT_EQ(s->getPtr2Smpl(3), top3);
}

TEST(NRecall, TheBestQualifyingTraceWins) {
  // N over a clean A peak; N over equal C and G peaks; N over a bump of 10 % of a peak.
  // The N between an A and a T has no other C or G peak near, so C and G tie exactly.
  auto s = MakeCleanRead("ACGTNCGTANTGCAATNAGT",
                         {{'A', 58, 1000}, {'C', 118, 900}, {'G', 118, 900}, {'T', 202, 100}});
  s->RecallNBases();
  EXPECT_EQ(s->Bases(), "ACGTACGTACTGCAATNAGT");
  const RBaseProb p = s->getCellProb(5);
  EXPECT_EQ((std::vector<int>{p.A, p.C, p.G, p.T}), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_TRUE(TracesDropped(*s));

  // A lower threshold lets the small bump call the last N.
  s->SmallDomeThreshold = 5;
  s->RecallNBases();
  EXPECT_EQ(s->getBase(17), 'T');
}

TEST(Domes, MarginsStopAtTheNextPeakOfTheSameLetter) {
  // Trace A rises from sample 3 to a top at 10; a base at sample 5 on that flank bounds the
  // dome of the base at 10 when it is an A (any case) or an N, not when it is a C.
  const struct {
    char First;
    int WantStart;
  } table[] = {{'A', 6}, {'a', 6}, {'N', 6}, {'C', 2}};
  for (const auto& row : table) {
    auto s = MakeTraceRead(std::string(1, row.First) + "AC", {5, 10, 18}, 20, {});
    SetTrace(*s, 'A', {5, 5, 10, 20, 30, 40, 50, 60, 70, 80, 60, 30, 10, 5, 5, 8, 9, 9, 9, 9});
    int start = 0, end = 0;
    s->ComputeDomeMargins(2, start, end);
    EXPECT_EQ(start, row.WantStart) << row.First;
    EXPECT_EQ(end, 14) << row.First;
  }
  // Trace A falls from a top at 5 to a valley at 14; an A at sample 9 cuts the dome of the
  // base at 5 to 9 - (14 - 9) div 2 = 7.
  auto s = MakeTraceRead("AAC", {5, 9, 18}, 20, {});
  SetTrace(*s, 'A', {0, 20, 40, 80, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 10, 20, 20, 20, 20, 20});
  int start = 0, end = 0;
  s->ComputeDomeMargins(1, start, end);
  EXPECT_EQ(start, 5) << "a left walk that runs into sample 1 keeps the peak";
  EXPECT_EQ(end, 7);
  EXPECT_TRUE(TracesDropped(*s));
}

TEST(Domes, MarginsOfNGapsAndCodes) {
  auto s = MakeCleanRead("ACNTA-RT", {{'G', 34, 1000}, {'G', 70, 1000}, {'G', 82, 700}});
  int start = 0, end = 0;
  s->ComputeDomeMargins(3, start, end);  // an N: the dome of the trace the re-call picks
  EXPECT_LT(start, 34);
  EXPECT_GT(end, 34);
  s->ComputeDomeMargins(6, start, end);  // a gap: the dome of the highest trace (G here)
  EXPECT_LT(start, 70);
  EXPECT_GT(end, 70);
  s->ComputeDomeMargins(7, start, end);  // a code: the dome of the highest trace
  EXPECT_LT(start, 82);
  EXPECT_GT(end, 82);
  EXPECT_NE(AssertionText([&] { s->ComputeDomeMargins(9, start, end); }), "(no assertion)");
}

// ---------------------------------------------------------------- end trimming

namespace {

// A read without traces whose quality values are '#' (40) for good and '.' (5) for bad bases.
std::unique_ptr<TBrikAbstractSnp> QvRead(const std::string& Pattern) {
  auto s = std::make_unique<TBrikAbstractSnp>();
  s->SetNoOfBases(static_cast<int>(Pattern.size()));
  s->SetBases(std::string(Pattern.size(), 'A'));
  for (int i = 1; i <= s->NoOfBases(); ++i) s->setQV(i, Pattern[static_cast<size_t>(i) - 1] == '#' ? 40 : 5);
  s->SetQVExist(true);
  return s;
}

std::string Rep(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

TEST(TrimEngine, GoodRegionFromTheDefaultWindow) {
  const struct {
    const char* Case;
    std::string Pattern;
    int WantStart, WantLast;
  } table[] = {
      {"good throughout", Rep("#", 120), 1, 120},
      {"30 bad, 200 good, 30 bad", Rep(".", 30) + Rep("#", 200) + Rep(".", 30), 31, 230},
      {"every window at most 9 good of 17", Rep("#.", 60), 119, 120},
      {"no good base", Rep(".", 50), 49, 50},
      // A lone good base whose window falls short does not start the region.
      {"lone good base first", "....#" + Rep(".", 15) + Rep("#", 80), 21, 100},
      // Window of 17 holding 10 good bases (exactly above 9.6) qualifies.
      // Windows from 11 to 14 hold 9 good bases of 17, the one from 15 holds 10 (> 9.6).
      {"ten of seventeen", Rep(".", 10) + "#.#.#.#.#.#.#.#.#.##" + Rep("#", 40) + Rep(".", 10), 15, 70},
      {"shorter than a window", Rep("#", 12), 11, 12},
  };
  for (const auto& row : table) {
    auto s = QvRead(row.Pattern);
    EXPECT_EQ(s->EngTrim1.GoodBasesNr, 60);
    s->TrimEngine();
    EXPECT_EQ(s->GoodQVStart(), row.WantStart) << row.Case;
    EXPECT_EQ(s->LastGoodBase(), row.WantLast) << row.Case;
    EXPECT_EQ(static_cast<int>(s->GoodBases().size()), row.WantLast - row.WantStart + 1) << row.Case;
  }
}

TEST(TrimEngine, NoQualityNoTrimmingAndParameterChecks) {
  auto s = QvRead(Rep(".", 30) + Rep("#", 40));
  s->SetGoodRegion(5, 10);
  s->SetQVExist(false);
  s->TrimEngine();
  EXPECT_EQ(s->GoodQVStart(), 1);
  EXPECT_EQ(s->LastGoodBase(), 70);

  s->SetQVExist(true);
  s->EngTrim1.GoodQVTresh = 1;
  s->TrimEngine();
  EXPECT_EQ(s->LastGoodBase() - s->GoodQVStart(), 69);

  s->EngTrim1 = {75, 18, 25};  // the browser's other defaults
  s->TrimEngine();
  EXPECT_EQ(s->GoodQVStart(), 31);
  // A permissive window (one good base in it is enough) still leaves a region to work with.
  s->EngTrim1 = {5, 16, 20};
  s->TrimEngine();
  EXPECT_EQ(s->GoodQVStart(), 31);
  EXPECT_EQ(s->LastGoodBase(), 70);

  for (REngTrim bad : {REngTrim{0, 16, 20}, REngTrim{60, 0, 20}, REngTrim{60, 16, 0}}) {
    s->EngTrim1 = bad;
    EXPECT_NE(AssertionText([&] { s->TrimEngine(); }), "(no assertion)");
  }
}
