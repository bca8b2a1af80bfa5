/*
 * Holds the viewer's mapping between trace samples and panel pixels: the view window and left
 * margin set the shift, the peak scale sets trace heights, and the marks and cursor rectangles are
 * derived from both. SetSize, and ComputeGeometry for each read, come before any placement, since
 * Gnd, SampleEnd and PeakScale depend on them. SetCursPos then chooses the view start and margin
 * through SetSampleStart, and the hit tests and X invert the same shift. FitPeakScale refines the
 * scale per view unless the buttons set it by hand.
 */
#include "ChromaGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "VantorAssert.h"

namespace {

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

void TChromaGeometry::SetSize(int Width, int Height) {
  FWidth = std::max(Width, 0);
  FHeight = std::max(Height, 0);
  // The info line keeps its place in percent of the height.
  InfoLinePix = RoundEven(FHeight * FInfoLineProc / 100.0);
}

void TChromaGeometry::SetInfoLinePos(int Percent) {
  FInfoLineProc = Percent;
  InfoLinePix = RoundEven(FHeight * Percent / 100.0);
}

void TChromaGeometry::ComputeGeometry(const TBrikAbstract& Brk) {
  NoOfSamples = Brk.NoOfSamples();
  Gnd = FHeight - GndGap;
  Gnd40 = 0.4 * Gnd;
  // A view may start on the last sample (SetSampleStart allows it); only past it is wrong.
  VASSERT_MSG(SampleStart <= NoOfSamples, "ChromaViewer: view start " + std::to_string(SampleStart) +
                                             " beyond the chromatogram (" + std::to_string(NoOfSamples) + ")");
  SampleEnd = std::min(SampleStart + FWidth, NoOfSamples);
  int a = Brk.AveragePeakHeight();
  // A read with no peak average would divide by zero; 1 stands in for it.
  if (a == 0) a = 1;
  // Makes the average peak a fifth of the height: with height 86 and average 200 the scale is
  // 0.086, so a 200 trace draws round(17.2) = 17 pixels.
  PeakScale = static_cast<float>(FHeight) / (5.0f * static_cast<float>(a));
  PeakScaleIncrmnt = PeakScale / 8;
  ManualScale = false;
}

int TChromaGeometry::HighestTraceInView(const TBrikAbstract& Brk) const {
  int highest = 0;
  // No view (start -1) or a reset view (start 0) has nothing to measure.
  if (SampleStart < 1) return 0;
  for (int s = SampleStart, last = std::min(SampleEnd, Brk.NoOfSamples()); s <= last; ++s)
    highest = std::max(highest, Brk.HighestTrace(s));
  return highest;
}

bool TChromaGeometry::FitPeakScale(const TBrikAbstract& Brk) {
  if (ManualScale || SampleStart < 1 || !Brk.HasChroma()) return false;
  const int first = std::max(SampleStart, 1);
  const int last = std::min(SampleEnd, Brk.NoOfSamples());
  if (last < first) return false;
  const int highest = HighestTraceInView(Brk);
  int64_t sum = 0;
  int peaks = 0;
  // Begins at the base nearest the view start and walks forward, stopping at the first peak past
  // the view; gap letters carry no called peak and are skipped.
  for (int b = std::max(Brk.Sample2BaseApprox(first), 1); b <= Brk.NoOfBases(); ++b) {
    const int s = Brk.getPtr2Smpl(b);
    if (s > last) break;
    if (s < first || Brk.getBase(b) == '-') continue;
    sum += Brk.HighestTrace(s);
    ++peaks;
  }
  if (peaks == 0 || sum == 0) return false;
  // The highest trace in view reaches at least a third of the height and never the top; a new
  // fit aims a little inside those bounds, so that the next few bases do not need another.
  const int low = (FHeight + 2) / 3, high = std::max(Gnd, 0);
  // Example: height 86 gives low 29 and high Gnd 72. A called-peak average of 400 gives a fit of
  // 0.043, and a highest trace of 1000 then draws 43 pixels, inside 33.35 and 64.8, so no clamp
  // applies. When both clamps apply, the second one, which avoids the top, wins.
  double fit = FHeight / (5.0 * static_cast<double>(sum) / peaks);
  if (highest > 0) {
    if (fit * highest < 1.15 * low) fit = 1.15 * low / highest;
    if (fit * highest > 0.9 * high) fit = 0.9 * high / highest;
  }
  const int now = TraceHeight(highest);
  // Continuing the example, a current scale of 0.04 draws 40 pixels, lies between 29 and 72, and
  // lies within 0.043/1.2 and 0.043*1.2, so it is kept and false is returned.
  if (now >= std::min(low, high) && now <= high && PeakScale >= fit / 1.2 && PeakScale <= fit * 1.2) return false;
  PeakScale = static_cast<float>(fit);
  PeakScaleIncrmnt = PeakScale / 8;
  return true;
}

void TChromaGeometry::SetSampleStart(int Value) {
  SampleStart = Value;
  // The end is computed from Value before a start past the chromatogram is turned into -1.
  SampleEnd = std::min(Value + FWidth, NoOfSamples);
  if (Value > NoOfSamples) SampleStart = -1;
  // Places sample SampleStart at x = SmplDeviation: with margin 0 and start 100 the shift is -100,
  // so X(100) is 0.
  ChromaShift = SmplDeviation - SampleStart;
}

void TChromaGeometry::SetCursPos(const TBrikAbstract& Brk, int Value) {
  NoOfSamples = Brk.NoOfSamples();
  const int bases = Brk.NoOfBases();
  const int half = FWidth / 2;
  int margin = 0;
  int s = 0;
  if (Value <= 0) {
    CursorInsideSeq = false;
    CursPos = 1;
    CursAtSmpl = Brk.getPtr2Smpl(1);
    // Example: width 200, base 1 at sample 30, Value -2 gives s = 30 - 100 - 24 = -94, so a
    // 94-pixel margin opens and the view starts at sample 1.
    s = CursAtSmpl - half - OutsideStep * std::abs(Value);
    if (s > 0 && s > NoOfSamples) s = NoOfSamples - half;
    if (s <= 0) margin = std::abs(s);
  } else if (Value > bases) {
    CursorInsideSeq = false;
    CursPos = bases;
    CursAtSmpl = Brk.getPtr2Smpl(bases);
    s = CursAtSmpl + OutsideStep * (Value - bases) - half;
  } else {
    CursorInsideSeq = true;
    CursPos = Value;
    CursAtSmpl = Brk.getPtr2Smpl(Value);
    s = CursAtSmpl - half;
    // Near the end the start is pulled back half a width so the view is not left empty.
    if (s > 0 && s > NoOfSamples) s = NoOfSamples - half;
    if (s <= 0) {
      margin = std::abs(s);
      s = 1;
    }
  }
  SmplDeviation = margin;
  SetSampleStart(std::max(s, 1));
}

void TChromaGeometry::PlaceCursor(const TBrikAbstract& Brk, int Base) {
  CursPos = Base;
  CursAtSmpl = Brk.getPtr2Smpl(Base);
  CursorInsideSeq = true;
}

void TChromaGeometry::Reset() {
  CursPos = 0;
  CursAtSmpl = 0;
  CursorInsideSeq = false;
  SampleStart = 0;
  SampleEnd = 0;
  SmplDeviation = 0;
  ChromaShift = 0;
}

bool TChromaGeometry::IsInsideChroma(int X) const {
  const int s = SampleAtX(X);
  return s >= 1 && s <= NoOfSamples && SampleStart >= 0;
}

int TChromaGeometry::BaseAtX(const TBrikAbstract& Brk, int X) const {
  const int s = SampleAtX(X);
  if (s < 1 || s > Brk.NoOfSamples()) return -1;
  return Brk.Sample2BaseApprox(s);
}

int TChromaGeometry::TraceHeight(int Value) const { return RoundEven(static_cast<double>(Value) * PeakScale); }

void TChromaGeometry::PeakScaleDown() {
  // Setting ManualScale keeps FitPeakScale from overriding this until ComputeGeometry runs again.
  PeakScale = std::max(0.0f, PeakScale - PeakScaleIncrmnt);
  ManualScale = true;
}

RChromaMarks TChromaGeometry::Marks(const TBrikAbstract& Brk, int BitmapWidth, int BitmapHeight, int HilightFrom,
                                    int HilightTo) const {
  RChromaMarks m;
  const int bases = Brk.NoOfBases();
  const int goodStart = Brk.GoodQVStart();
  // The trimmed start is shaded only when it is trimmed at all and its first good sample lies
  // right of the view start; the shading stops 6 pixels before that sample.
  if (goodStart > 1 && SampleStart >= 0 && Brk.GoodQVStartS() > SampleStart) {
    if (SmplDeviation > 0) m.LeftMargin = {-1, -1, SmplDeviation + 1, BitmapHeight + 1};
    m.LeftBadEnd = {SmplDeviation, 0, X(Brk.GoodQVStartS()) - 6, BitmapHeight};
  }
  if (SampleEnd >= NoOfSamples) {
    // When the view lies past the chromatogram, the whole bitmap is hatched from x -1.
    const int left = SampleStart < 0 ? 0 : X(SampleEnd) + 6;
    m.RightEnd = {left - 1, -1, BitmapWidth + 1, BitmapHeight + 1};
  }
  if (Brk.LastGoodBase() < bases && SampleStart >= 0 && Brk.GoodQVEndS() <= SampleEnd)
    m.RightBadEnd = {X(Brk.GoodQVEndS()) + 6, 0, X(SampleEnd) + 6, BitmapHeight};
  if (HilightFrom > 0 && SampleStart >= 0 && HilightTo >= SampleStart && HilightFrom <= SampleEnd) {
    VASSERT_MSG(HilightTo >= HilightFrom, "ChromaViewer: highlight ends before it starts");
    m.Highlight = {X(HilightFrom), 0, X(HilightTo), Gnd};
  }
  return m;
}

RPixRect TChromaGeometry::CursorRect() const {
  if (!CursorInsideSeq || !InView(CursAtSmpl)) return {};
  const int c = X(CursAtSmpl);
  return {c - 5, InfoLinePix + 12, c + 5, Gnd + 12};
}

RPixRect TChromaGeometry::QvBar(int LetterX, int QV) const {
  // The bar's bottom is fixed at InfoLinePix - 4, so QV 30 gives an 8-pixel bar, while any QV from
  // 0 to 8 gives an empty rectangle.
  return {LetterX, InfoLinePix - 2 - QV / 3, LetterX + 7, InfoLinePix - 4};
}

bool IsBaseShown(char Letter, bool ShowA, bool ShowC, bool ShowG, bool ShowT) {
  switch (Letter) {
    case 'A': return ShowA;
    case 'C': return ShowC;
    case 'G': return ShowG;
    case 'T': return ShowT;
    case 'a':
    case 'c':
    case 'g':
    // Lower-case a, c, g and t are never shown; every letter outside the eight listed cases is.
    case 't': return false;
    default: return true;
  }
}

bool IsAmbiguityLetter(char Letter) {
  switch (Up(Letter)) {
    case 'B': case 'D': case 'H': case 'K': case 'M':
    case 'R': case 'S': case 'V': case 'W': case 'Y': return true;
    default: return false;
  }
}

uint32_t LetterColor(char Letter, bool HilightSNPs, const RChromaColors& Colors, bool& Boxed) {
  Boxed = false;
  if (HilightSNPs) {
    if (IsAmbiguityLetter(Letter)) {
      Boxed = true;
      return 0x000000;
    }
    // While SNPs are highlighted, A, C, G, T and N all draw in the N colour.
    return Colors.N;
  }
  switch (Letter) {
    case 'A': return Colors.A;
    case 'C': return Colors.C;
    case 'G': return Colors.G;
    case 'T': return Colors.T;
    case 'N': return Colors.N;
    // Ambiguity codes, gaps and lower-case letters all take the mutation colour when nothing is
    // highlighted.
    default: return Colors.Mutation;
  }
}
