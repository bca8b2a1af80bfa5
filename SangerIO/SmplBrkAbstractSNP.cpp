#include "SmplBrkAbstractSNP.h"

#include <algorithm>
#include <stdexcept>

#include "Buckets.h"
#include "VantorAssert.h"
#include "VantorTPU.h"

namespace {

char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
bool IsPlainBase(char c) { return c == 'A' || c == 'C' || c == 'G' || c == 'T'; }
bool IsAmbiguityCode(char c) {
  switch (c) {
    case 'B': case 'D': case 'H': case 'K': case 'M':
    case 'R': case 'S': case 'V': case 'W': case 'Y':
      return true;
    default:
      return false;
  }
}

constexpr char TraceLetters[4] = {'A', 'C', 'G', 'T'};

// Bases of an ambiguity code, in A, C, G, T order.
std::string CodeBases(char Code) {
  TBaseBucket bucket{};
  BucketAddBase(Code, bucket);
  std::string out;
  for (int k = 0; k < 4; ++k)
    if (bucket[static_cast<size_t>(k)] != 0) out += TraceLetters[k];
  return out;
}

}  // namespace

TBrikAbstractSnp::TBrikAbstractSnp() { InitEngSNP(EngSNP); }

TBrikAbstractSnp::~TBrikAbstractSnp() = default;

void TBrikAbstractSnp::Clear() { TBrikAbstractQV::Clear(); }

char TBrikAbstractSnp::DoublePeakTest(int i, char Letter, double SmallDome) {
  const int ns = NoOfSamples();
  const int s = CellsMX[static_cast<size_t>(i)].Ptr2Smpl;
  if (s < 1 || s > ns) return 0;
  const RTrace& own = *TraceOf(Letter);
  const uint16_t* h = own.Height.data();

  // Own dome, widened over a flat top cut by the plain dome rule.
  RDome d = Dome(own, s);
  if (d.Start >= 1 && h[d.Start] >= 51) {
    int run = 0;
    while (d.Start - run - 1 >= 1 && h[d.Start - run - 1] == h[d.Start]) ++run;
    d.Start -= run / 2;
  }
  if (d.End >= 1 && h[d.End] > 50) {
    int run = 0;
    while (d.End + run + 1 <= ns && h[d.End + run + 1] == h[d.End]) ++run;
    if (d.End + run < ns) d.End += run / 2;
  }
  const int64_t a1 = DomeArea(own, d.Start, d.End);
  if (a1 <= 0 || static_cast<double>(a1) <= SmallDome) return 0;

  const int n = NoOfBases();
  const int64_t before = s - CellsMX[static_cast<size_t>(i) - 1].Ptr2Smpl;
  const int64_t after = (i < n ? CellsMX[static_cast<size_t>(i) + 1].Ptr2Smpl : s) - s;
  const int64_t left = s - before * EngSNP.ScanDistance / 100;
  const int64_t right = s + after * EngSNP.ScanDistance / 100;
  const int from = static_cast<int>(std::max<int64_t>(left + 1, 2));
  const int to = static_cast<int>(std::min<int64_t>(right - 1, ns - 1));

  char second = 0;
  int64_t bestArea = 0;
  for (char x : TraceLetters) {
    if (x == Letter) continue;
    const RTrace& other = *TraceOf(x);
    const uint16_t* g = other.Height.data();
    if (EngSNP.AreaRatio > 0 && EngSNP.OverlapArea > 0) {
      // Any overlap is summed inside the own dome, so it is at most what the two traces share
      // there; a second peak would need an area of at least AreaRatio % of a1 and at most
      // shared x 100 / OverlapArea. When no area can be both, this trace has no candidate.
      int64_t shared = 0;
      for (int k = d.Start; k <= d.End; ++k) shared += std::min(h[k], g[k]);
      if (static_cast<__int128>(EngSNP.AreaRatio) * a1 * EngSNP.OverlapArea > static_cast<__int128>(shared) * 10000)
        continue;
    }
    for (int j = from; j <= to; ++j) {
      const bool top = (g[j] >= g[j - 1] && g[j] > g[j + 1]) || (g[j] > g[j - 1] && g[j] >= g[j + 1]);
      if (!top) continue;
      const RDome d2 = Dome(other, j);
      const int64_t a2 = DomeArea(other, d2.Start, d2.End);
      if (a2 <= 0) continue;
      const int v = d2.Start, e = d2.End, w = d.Start, f = d.End;
      int lo = 0, hi = -1;  // the samples the overlap is summed over
      if (w < v && e < f) {
        lo = v, hi = e;
      } else if (w < e && e <= f) {
        lo = w, hi = e;
      } else if (w <= v && v < f) {
        lo = v, hi = f;
      } else if (v > w || e < f) {
        lo = 0, hi = -1;
      } else {
        lo = w, hi = f;
      }
      int64_t o = 0;
      for (int k = std::max(lo, 1); k <= hi; ++k) o += std::min(h[k], g[k]);
      const double overlap = static_cast<double>(Percent(o, a2));
      const double ratio = static_cast<double>(Percent(a2, a1));
      if (a2 > bestArea && overlap >= EngSNP.OverlapArea && ratio >= EngSNP.AreaRatio) {
        bestArea = a2;
        second = x;
        RCell& c = CellsMX[static_cast<size_t>(i)];
        // Limited before rounding: a tiny first peak can make the ratio exceed any integer.
        c.SnpAreaRatio = static_cast<uint8_t>(Round51(std::min(ratio, 255.0)));
        c.SnpOverlap = static_cast<uint8_t>(Round51(std::min(overlap, 255.0)));
      }
    }
  }
  return second;
}

void TBrikAbstractSnp::DetectDoublePeaks() {
  if (!HasChroma() || NoOfSamples() < 1)
    throw std::runtime_error("Sample has no chromatogram: " + ShortName());
  TotalMutations = 0;
  const int n = NoOfBases();
  for (int i = 1; i <= n; ++i) {
    RCell& c = CellsMX[static_cast<size_t>(i)];
    if (c.SnpOrig == 0) continue;
    setBase(i, c.SnpOrig);
    c.SnpOrig = 0;
    // The measures describe the mark; they go with it.
    c.SnpAreaRatio = 0;
    c.SnpOverlap = 0;
  }

  // The good region read from the flags, so an odd trimming never stops the detection.
  int first = 1, last = n;
  while (first <= n && CellsMX[static_cast<size_t>(first)].Trimmed) ++first;
  while (last >= 1 && CellsMX[static_cast<size_t>(last)].Trimmed) --last;
  if (last - first < 2) return;

  TTraceScope scope(*this);
  const double smallDome = SmallDomeArea();
  for (int i = first + 1; i <= last - 1; ++i) {
    const char original = CellsMX[static_cast<size_t>(i)].Base;
    const char letter = Up(original);
    if (IsAmbiguityCode(letter)) {
      ++TotalMutations;
      setSnpOrig(i, original);
      continue;
    }
    // Gaps, N and letters no trace stands for (an unset '?') cannot be tested.
    if (!IsPlainBase(letter)) continue;
    const char second = DoublePeakTest(i, letter, smallDome);
    if (second == 0) continue;
    ++TotalMutations;
    setSnpOrig(i, original);
    setBase(i, MakeIUPAC(letter, second));
  }
}

std::string TBrikAbstractSnp::GetPeakHeightRatio(int BasePos) {
  const char code = Up(getBase(BasePos));
  VASSERT_MSG(IsAmbiguityCode(code), "GetPeakHeightRatio - cell " + std::to_string(BasePos) +
                                         " holds no ambiguity code: " + std::string(1, code));
  const int s = CellsMX[static_cast<size_t>(BasePos)].Ptr2Smpl;
  if (!HasChroma() || s < 1 || s > NoOfSamples()) return "0:0";
  TTraceScope scope(*this);
  const auto height = [&](char Letter) {
    const RTrace& t = *TraceOf(Letter);
    const RDome d = Dome(t, s);
    return DomeMax(t, d.Start, d.End);
  };
  const std::string bases = CodeBases(code);
  const char orig = Up(getSnpOrig(BasePos));
  char l1 = 0, l2 = 0;
  if (bases.size() == 2 && IsPlainBase(orig) && bases.find(orig) != std::string::npos) {
    l1 = orig;
    l2 = ExtractBase(code, orig);
  } else {
    // A code that came from the file (or a mark that no longer fits): the two strongest of
    // its bases, the weaker one first as for a detected mark; equal heights go to A, C, G, T order.
    for (char b : bases) {
      if (l1 == 0 || height(b) > height(l1)) {
        l2 = l1;
        l1 = b;
      } else if (l2 == 0 || height(b) > height(l2)) {
        l2 = b;
      }
    }
  }
  return std::to_string(height(l2)) + ":" + std::to_string(height(l1));
}
