#include "ChromaGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "VantorAssert.h"

namespace {

// A read of Bases, base i peaking at First + (i - 1) x Spacing with height Height in its own
// trace, on a chromatogram of Samples samples.
std::unique_ptr<TBrikAbstract> Read(const std::string& Bases, int Samples, int First = 10, int Spacing = 12,
                                    int Height = 1000) {
  auto b = std::make_unique<TBrikAbstract>();
  b->SetNoOfSamples(Samples);
  b->SetNoOfBases(static_cast<int>(Bases.size()));
  b->CellResetAll();
  for (int i = 1; i <= static_cast<int>(Bases.size()); ++i) {
    const int s = First + (i - 1) * Spacing;
    b->setBase(i, Bases[i - 1]);
    b->LinkBase2Sample(i, s);
    RSample r = b->getSample(s);
    switch (Bases[i - 1]) {
      case 'A': r.HeightA = Height; break;
      case 'C': r.HeightC = Height; break;
      case 'G': r.HeightG = Height; break;
      default: r.HeightT = Height; break;
    }
    b->setSample(s, r);
  }
  return b;
}

TChromaGeometry Viewer(const TBrikAbstract& b, int Width, int Height) {
  TChromaGeometry g;
  g.SetSize(Width, Height);
  g.SampleStart = 0;
  g.ComputeGeometry(b);
  return g;
}

TEST(ChromaGeometry, GroundAndPeakScaleFollowThePanelAndTheAveragePeak) {
  auto b = Read("ACGTACGTAC", 200);
  TChromaGeometry g = Viewer(*b, 300, 100);
  EXPECT_EQ(g.Gnd, 86);
  EXPECT_DOUBLE_EQ(g.Gnd40, 0.4 * 86);
  EXPECT_EQ(g.SampleEnd, 200);  // the whole read fits
  // The average called peak (1000) takes a fifth of the height.
  EXPECT_FLOAT_EQ(g.PeakScale, 100.0f / 5000.0f);
  EXPECT_FLOAT_EQ(g.PeakScaleIncrmnt, g.PeakScale / 8);
  EXPECT_EQ(g.TraceHeight(1000), 20);
  EXPECT_EQ(g.TraceY(1000), 66);
  EXPECT_EQ(g.InfoLinePix, 25);

  // Flat traces: an average of 0 counts as 1.
  auto flat = Read("ACGTA", 100, 10, 12, 0);
  g = Viewer(*flat, 300, 100);
  EXPECT_FLOAT_EQ(g.PeakScale, 20.0f);

  g.SampleStart = 100;  // on the last sample: still a view
  EXPECT_NO_THROW(g.ComputeGeometry(*flat));
  EXPECT_EQ(g.SampleEnd, 100);
  g.SampleStart = 101;  // past it
  EXPECT_THROW(g.ComputeGeometry(*flat), vantor::EAssertionFailed);
}

// A read whose peaks fade along it as real reads do: 200 bases every 12 samples, base i
// peaking at 4000 x 0.985^i (about 200 at the end), with a dye blob of 9000 at sample 30.
std::unique_ptr<TBrikAbstract> FadingRead() {
  std::string letters;
  for (int i = 0; i < 200; ++i) letters += "ACGT"[i % 4];
  auto b = Read(letters, 2410);
  for (int i = 1; i <= 200; ++i) {
    const int s = b->getPtr2Smpl(i);
    RSample r = b->getSample(s);
    const auto h = static_cast<uint16_t>(4000 * std::pow(0.985, i));
    r.HeightA = r.HeightA ? h : 0;
    r.HeightC = r.HeightC ? h : 0;
    r.HeightG = r.HeightG ? h : 0;
    r.HeightT = r.HeightT ? h : 0;
    b->setSample(s, r);
  }
  RSample blob = b->getSample(30);
  blob.HeightG = 9000;
  b->setSample(30, blob);
  return b;
}

TEST(ChromaGeometry, PeakScaleFitsThePeaksInViewAlongAFadingRead) {
  auto b = FadingRead();
  // Wherever the view is, the highest trace in it reaches between a third of the height
  // and the top, at the blob of the start as at the faint end.
  for (const int height : {86, 140, 300}) {
    for (const int cursor : {1, 10, 60, 120, 180, 200}) {
      SCOPED_TRACE(std::to_string(height) + " high, cursor " + std::to_string(cursor));
      TChromaGeometry g = Viewer(*b, 400, height);
      g.SetCursPos(*b, cursor);
      g.FitPeakScale(*b);
      const int reach = g.TraceHeight(g.HighestTraceInView(*b));
      EXPECT_GE(reach, (height + 2) / 3);
      EXPECT_LE(reach, g.Gnd);
    }
  }
  // One scale for the whole read would have clipped the blob and drawn the end flat.
  TChromaGeometry whole = Viewer(*b, 400, 140);
  whole.SetCursPos(*b, 1);
  EXPECT_GT(whole.TraceHeight(whole.HighestTraceInView(*b)), whole.Gnd);
  whole.SetCursPos(*b, 200);
  EXPECT_LT(whole.TraceHeight(whole.HighestTraceInView(*b)), 140 / 3);
}

TEST(ChromaGeometry, FittedPeakScaleHoldsWhileScrollingAndLeavesAHandSetScale) {
  auto b = FadingRead();
  TChromaGeometry g = Viewer(*b, 400, 140);
  g.SetCursPos(*b, 100);
  EXPECT_TRUE(g.FitPeakScale(*b));
  const float fitted = g.PeakScale;
  EXPECT_FLOAT_EQ(g.PeakScaleIncrmnt, fitted / 8);
  EXPECT_FALSE(g.FitPeakScale(*b));  // nothing changed in view
  // A few bases on, the peaks in view are nearly the same: the traces keep their height.
  for (int cursor = 101; cursor <= 106; ++cursor) {
    g.SetCursPos(*b, cursor);
    EXPECT_FALSE(g.FitPeakScale(*b)) << cursor;
    EXPECT_FLOAT_EQ(g.PeakScale, fitted);
  }
  // Far on, the peaks are a third as high: the scale follows.
  g.SetCursPos(*b, 180);
  EXPECT_TRUE(g.FitPeakScale(*b));
  EXPECT_GT(g.PeakScale, 2 * fitted);

  // The peak-height buttons set it by hand: no fit until the geometry is computed again.
  g.PeakScaleDown();
  const float byHand = g.PeakScale;
  g.SetCursPos(*b, 10);
  EXPECT_FALSE(g.FitPeakScale(*b));
  EXPECT_FLOAT_EQ(g.PeakScale, byHand);
  g.ComputeGeometry(*b);
  EXPECT_FALSE(g.ManualScale);
  EXPECT_TRUE(g.FitPeakScale(*b));

  // Nothing in view, or no called peak in it: the computed scale stays.
  TChromaGeometry none = Viewer(*b, 400, 140);
  const float computed = none.PeakScale;
  none.SetCursPos(*b, 400);  // far past the end
  EXPECT_FALSE(none.FitPeakScale(*b));
  none.SetSampleStart(2405);  // after the last peak
  EXPECT_FALSE(none.FitPeakScale(*b));
  EXPECT_FLOAT_EQ(none.PeakScale, computed);
}

TEST(ChromaGeometry, EvenPeaksKeepTheirFifthUnlessThatLeavesThemUnderAThird) {
  auto b = Read("ACGTACGTACGTACGTACGT", 300);  // every peak 1000
  TChromaGeometry g = Viewer(*b, 400, 100);
  g.SetSampleStart(1);
  EXPECT_TRUE(g.FitPeakScale(*b));
  // A fifth (20) would leave the highest under a third (34).
  EXPECT_GE(g.TraceHeight(1000), 34);
  EXPECT_LE(g.TraceHeight(1000), g.Gnd);
}

TEST(ChromaGeometry, TraceHeightsRoundHalfToEvenAndTheScaleNeverGoesNegative) {
  TChromaGeometry g;
  g.PeakScale = 0.5f;
  EXPECT_EQ(g.TraceHeight(5), 2);  // 2.5
  EXPECT_EQ(g.TraceHeight(7), 4);  // 3.5
  EXPECT_EQ(g.TraceHeight(9), 4);  // 4.5
  g.PeakScaleIncrmnt = 0.2f;
  g.PeakScaleUp();
  EXPECT_FLOAT_EQ(g.PeakScale, 0.7f);
  for (int i = 0; i < 10; ++i) g.PeakScaleDown();
  EXPECT_FLOAT_EQ(g.PeakScale, 0.0f);
}

TEST(ChromaGeometry, InfoLineStaysAtItsPercentOfTheHeight) {
  TChromaGeometry g;
  EXPECT_EQ(g.InfoLinePix, 22);  // 25 % of 86, half to even
  g.SetInfoLinePos(40);
  EXPECT_EQ(g.InfoLinePix, 34);
  g.SetSize(200, 150);
  EXPECT_EQ(g.InfoLinePix, 60);
}

TEST(ChromaGeometry, CursorCentresItsPeakOrOpensAMarginOutsideTheRead) {
  // 100 bases, peaks at 10, 22, ..., 1198; 1210 samples; panel 400 wide (half 200).
  std::string letters;
  for (int i = 0; i < 100; ++i) letters += "ACGT"[i % 4];
  auto b = Read(letters, 1210);
  struct Case {
    int cursor;
    int start, margin, cursPos, cursAt;
    bool inside;
  };
  const Case cases[] = {
      {50, 598 - 200, 0, 50, 598, true},    // in the middle: its peak is centred
      {5, 1, 200 - 58, 5, 58, true},        // near the start: a margin keeps it centred
      {1, 1, 200 - 10, 1, 10, true},
      {0, 1, 200 - 10, 1, 10, false},       // before the read: 12 samples per base of |cursor|
      {-3, 1, 200 + 36 - 10, 1, 10, false},
      {100, 1198 - 200, 0, 100, 1198, true},
      {101, 1198 + 12 - 200, 0, 100, 1198, false},  // past the end: 12 samples per base
      {110, 1198 + 120 - 200, 0, 100, 1198, false},
      {200, -1, 0, 100, 1198, false},       // so far out that no sample is in view
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    TChromaGeometry g = Viewer(*b, 400, 100);
    g.SetCursPos(*b, c.cursor);
    const int margin = c.margin;
    EXPECT_EQ(g.SampleStart, c.start);
    EXPECT_EQ(g.SmplDeviation, margin);
    EXPECT_EQ(g.CursPos, c.cursPos);
    EXPECT_EQ(g.CursAtSmpl, c.cursAt);
    EXPECT_EQ(g.CursorInsideSeq, c.inside);
    EXPECT_EQ(g.ChromaShift, margin - g.SampleStart);
    if (c.start > 0) {
      EXPECT_EQ(g.SampleEnd, std::min(c.start + 400, 1210));
    }
    // A cursor inside the read sits in the middle of the panel, and one outside is drawn nowhere.
    if (c.inside) {
      EXPECT_EQ(g.X(g.CursAtSmpl), 200 - (c.start == 1 ? 1 : 0));
      EXPECT_FALSE(g.CursorRect().IsEmpty());
    } else {
      EXPECT_TRUE(g.CursorRect().IsEmpty());
    }
  }
}

TEST(ChromaGeometry, ClickPlacesTheCursorWithoutScrolling) {
  auto b = Read("ACGTACGTACGTACGTACGT", 260);
  TChromaGeometry g = Viewer(*b, 100, 100);
  g.SetCursPos(*b, 0);
  const int start = g.SampleStart, shift = g.ChromaShift;
  g.PlaceCursor(*b, 7);
  EXPECT_EQ(g.CursPos, 7);
  EXPECT_EQ(g.CursAtSmpl, 10 + 6 * 12);
  EXPECT_TRUE(g.CursorInsideSeq);
  EXPECT_EQ(g.SampleStart, start);
  EXPECT_EQ(g.ChromaShift, shift);
}

TEST(ChromaGeometry, HitTestsInvertTheDrawing) {
  auto b = Read("ACGTACGTACGTACGTACGT", 260);
  for (int cursor : {-4, 0, 1, 10, 20, 22}) {
    SCOPED_TRACE(cursor);
    TChromaGeometry g = Viewer(*b, 120, 100);
    g.SetCursPos(*b, cursor);
    for (int base = 1; base <= 20; ++base) {
      const int x = g.X(b->getPtr2Smpl(base));
      if (x < 0 || x >= 120) continue;
      EXPECT_EQ(g.BaseAtX(*b, x), base);
      EXPECT_TRUE(g.IsInsideChroma(x));
    }
    // In the margin before the read, and past its last sample, there is no base.
    if (g.SmplDeviation > 1) {
      EXPECT_EQ(g.BaseAtX(*b, g.SmplDeviation - 2), -1);
      EXPECT_FALSE(g.IsInsideChroma(g.SmplDeviation - 2));
    }
    const int pastEnd = g.X(260) + 1;
    if (pastEnd >= 0) {
      EXPECT_EQ(g.BaseAtX(*b, pastEnd), -1);
      EXPECT_FALSE(g.IsInsideChroma(pastEnd));
    }
  }
  // Nothing in view: no hit at all.
  TChromaGeometry g = Viewer(*b, 120, 100);
  g.SetCursPos(*b, 60);
  EXPECT_EQ(g.SampleStart, -1);
  for (int x : {0, 30, 119}) EXPECT_FALSE(g.IsInsideChroma(x));
}

TEST(ChromaGeometry, MarksOfTrimmedEndsMarginAndHighlight) {
  auto b = Read("ACGTACGTACGTACGTACGT", 260);  // last peak at 238
  b->SetGoodRegion(4, 17);                       // peaks 46 .. 202
  TChromaGeometry g = Viewer(*b, 400, 100);
  g.SetCursPos(*b, 1);  // the whole read in view, behind a margin
  ASSERT_EQ(g.SampleStart, 1);
  const int dev = g.SmplDeviation;
  ASSERT_GT(dev, 0);
  RChromaMarks m = g.Marks(*b, 367, 100, 0, 0);
  EXPECT_EQ(m.LeftMargin, (RPixRect{-1, -1, dev + 1, 101}));
  EXPECT_EQ(m.LeftBadEnd, (RPixRect{dev, 0, g.X(46) - 6, 100}));
  EXPECT_EQ(m.RightEnd, (RPixRect{g.X(260) + 6 - 1, -1, 368, 101}));
  EXPECT_EQ(m.RightBadEnd, (RPixRect{g.X(202) + 6, 0, g.X(260) + 6, 100}));
  EXPECT_TRUE(m.Highlight.IsEmpty());

  m = g.Marks(*b, 367, 100, 40, 52);
  EXPECT_EQ(m.Highlight, (RPixRect{g.X(40), 0, g.X(52), g.Gnd}));
  EXPECT_THROW(g.Marks(*b, 367, 100, 52, 40), vantor::EAssertionFailed);

  // Scrolled into the middle: no end, no margin.
  TChromaGeometry mid = Viewer(*b, 60, 100);
  mid.SetCursPos(*b, 10);
  m = mid.Marks(*b, 60, 100, 0, 0);
  EXPECT_TRUE(m.LeftMargin.IsEmpty());
  EXPECT_TRUE(m.LeftBadEnd.IsEmpty());
  EXPECT_TRUE(m.RightEnd.IsEmpty());
  EXPECT_TRUE(m.RightBadEnd.IsEmpty());

  // Past the end: the hatch covers everything, nothing else is drawn.
  mid.SetCursPos(*b, 60);
  m = mid.Marks(*b, 60, 100, 100, 110);
  EXPECT_EQ(m.RightEnd, (RPixRect{-1, -1, 61, 101}));
  EXPECT_TRUE(m.RightBadEnd.IsEmpty());
  EXPECT_TRUE(m.Highlight.IsEmpty());

  // A read trimmed nowhere has no bad ends.
  b->SetGoodRegion(1, 20);
  m = g.Marks(*b, 367, 100, 0, 0);
  EXPECT_TRUE(m.LeftBadEnd.IsEmpty());
  EXPECT_TRUE(m.RightBadEnd.IsEmpty());
}

TEST(ChromaGeometry, QualityBarGrowsWithTheQualityValue) {
  TChromaGeometry g;
  g.SetSize(300, 100);  // info line at 25
  EXPECT_TRUE(g.QvBar(50, 0).IsEmpty());
  EXPECT_TRUE(g.QvBar(50, 6).IsEmpty());  // 6 or less: no height
  EXPECT_EQ(g.QvBar(50, 9), (RPixRect{50, 20, 57, 21}));
  EXPECT_EQ(g.QvBar(50, 100), (RPixRect{50, 25 - 2 - 33, 57, 21}));
}

TEST(ChromaGeometry, LettersShownAndTheirColours) {
  struct Case {
    char letter;
    bool a, c, g, t;
    bool shown;
  };
  const Case shown[] = {
      {'A', true, true, true, true, true},    {'A', false, true, true, true, false},
      {'C', true, false, true, true, false},  {'G', true, true, false, true, false},
      {'T', true, true, true, false, false},  {'a', true, true, true, true, false},
      {'t', true, true, true, true, false},   {'N', false, false, false, false, true},
      {'-', false, false, false, false, true}, {'R', false, false, false, false, true},
  };
  for (const Case& c : shown) EXPECT_EQ(IsBaseShown(c.letter, c.a, c.c, c.g, c.t), c.shown) << c.letter;

  RChromaColors colors;
  bool boxed = true;
  EXPECT_EQ(LetterColor('A', false, colors, boxed), 0x00C000u);
  EXPECT_FALSE(boxed);
  EXPECT_EQ(LetterColor('C', false, colors, boxed), 0xFF0000u);
  EXPECT_EQ(LetterColor('G', false, colors, boxed), 0x000000u);
  EXPECT_EQ(LetterColor('T', false, colors, boxed), 0x0000FFu);
  EXPECT_EQ(LetterColor('N', false, colors, boxed), 0x808080u);
  EXPECT_EQ(LetterColor('R', false, colors, boxed), 0xF255FFu);
  EXPECT_EQ(LetterColor('-', false, colors, boxed), 0xF255FFu);
  EXPECT_FALSE(boxed);
  // Highlighting mutations: ambiguity letters black in a box, all else grey.
  EXPECT_EQ(LetterColor('Y', true, colors, boxed), 0x000000u);
  EXPECT_TRUE(boxed);
  EXPECT_EQ(LetterColor('A', true, colors, boxed), 0x808080u);
  EXPECT_FALSE(boxed);
  EXPECT_EQ(LetterColor('N', true, colors, boxed), 0x808080u);
  for (char c : std::string("BDHKMRSVWYbdhkmrsvwy")) EXPECT_TRUE(IsAmbiguityLetter(c)) << c;
  for (char c : std::string("ACGTN-acgtnX")) EXPECT_FALSE(IsAmbiguityLetter(c)) << c;
}

}  // namespace
