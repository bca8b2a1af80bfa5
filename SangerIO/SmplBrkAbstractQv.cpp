/*
 * Derives per-base quality values from the chromatogram, re-links called bases to their peak tops,
 * re-calls N bases and trims low-quality ends. The trace helpers (Dome, BestTraceAt, Noise2Signal,
 * ComputeMeasures) read the working traces TraceA to TraceT, which exist only while at least one
 * TTraceScope is alive; public entry points open a scope before using them. AverageDomeArea caches
 * the mean called-peak area until Clear resets it. CalculateQVs fills five measures per base
 * through ComputeMeasures and stores one of them, or their minimum, as the QV. TrimEngine then
 * turns those QVs into the good region.
 */
#include "SmplBrkAbstractQv.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "VantorAssert.h"
#include "VantorTPU.h"

namespace {

// Upper-cases ASCII letters only; every other byte passes through unchanged.
char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
bool IsPlainBase(char c) { return c == 'A' || c == 'C' || c == 'G' || c == 'T'; }

// The order A, C, G, T here matches TraceIndex, the trace array filled by TTraceScope and the tr
// array in ComputeMeasures, so a letter's index selects the same trace everywhere.
constexpr char TraceLetters[4] = {'A', 'C', 'G', 'T'};

// Largest of v[From..To], 0 for an empty range; eight lanes at a time so it vectorizes.
uint16_t RangeMax(const uint16_t* v, int From, int To) {
  // Lanes start at 0, which is the smallest uint16_t, so an empty range (To < From) yields 0
  // without a special case.
  uint16_t lane[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int k = From;
  // A block k..k+7 is taken only when it ends at or before To; for From 1 and To 10, cells 1..8 go
  // through the lanes and 9..10 through the tail loop.
  for (; k + 8 <= To + 1; k += 8)
    for (int l = 0; l < 8; ++l) lane[l] = std::max(lane[l], v[k + l]);
  uint16_t m = 0;
  for (; k <= To; ++k) m = std::max(m, v[k]);
  for (uint16_t x : lane) m = std::max(m, x);
  return m;
}

// 0..3 for an upper-case A, C, G, T; -1 otherwise.
int TraceIndex(char Letter) {
  switch (Letter) {
    case 'A': return 0;
    case 'C': return 1;
    case 'G': return 2;
    case 'T': return 3;
    default: return -1;
  }
}

}  // namespace

TBrikAbstractQV::TBrikAbstractQV() {
  InitEngTrim(EngTrim1);
  InitEngTrim(EngTrim2);
}

TBrikAbstractQV::~TBrikAbstractQV() = default;

void TBrikAbstractQV::Clear() {
  TBrikAbstract::Clear();
  FQVExist = false;
  FQvComputedInt = false;
  // The cached area belongs to the read that was cleared; a read loaded next into this
  // object must not judge its peaks by it.
  FAverageDomeArea = 0;
}

// ---------------------------------------------------------------- working traces

TBrikAbstractQV::TTraceScope::TTraceScope(TBrikAbstractQV& Owner) : FOwner(Owner) {
  // Only the outermost scope copies the chromatogram, so nested scopes share one copy; element 0
  // of each trace stays 0 because sample numbers start at 1.
  if (FOwner.FTraceUsers == 0) {
    // The four traces in one pass over the chromatogram, each as ExtractTrace makes it.
    const int ns = FOwner.NoOfSamples();
    RTrace* t[4] = {&FOwner.TraceA, &FOwner.TraceC, &FOwner.TraceG, &FOwner.TraceT};
    for (int k = 0; k < 4; ++k) {
      t[k]->Color = TraceLetters[k];
      t[k]->Height.assign(static_cast<size_t>(ns) + 1, 0);
    }
    uint16_t* a = FOwner.TraceA.Height.data();
    uint16_t* c = FOwner.TraceC.Height.data();
    uint16_t* g = FOwner.TraceG.Height.data();
    uint16_t* h = FOwner.TraceT.Height.data();
    const RSample* chroma = FOwner.Chroma.data();
    for (int i = 1; i <= ns; ++i) {
      a[i] = chroma[i].HeightA;
      c[i] = chroma[i].HeightC;
      g[i] = chroma[i].HeightG;
      h[i] = chroma[i].HeightT;
    }
  }
  ++FOwner.FTraceUsers;
}

TBrikAbstractQV::TTraceScope::~TTraceScope() {
  // The last scope to close replaces each trace with an empty one; any later Dome or DomeArea call
  // then sees a trace too short and returns an empty result.
  if (--FOwner.FTraceUsers == 0)
    for (RTrace* t : {&FOwner.TraceA, &FOwner.TraceC, &FOwner.TraceG, &FOwner.TraceT}) *t = RTrace{};
}

// ---------------------------------------------------------------- domes

RDome TBrikAbstractQV::Dome(const RTrace& t, int s) const {
  const int ns = NoOfSamples();
  // A zero dome comes back for an out-of-range peak or for traces that no live scope has filled.
  if (s < 1 || s > ns || static_cast<int>(t.Height.size()) <= ns) return {};
  const uint16_t* h = t.Height.data();

  // Left: down the rising flank; a walk that runs into the first sample keeps the peak.
  int r = s;
  while (r > 1 && h[r - 1] < h[r]) --r;
  // Resetting to s makes a dome whose flank reaches sample 1 start at its own peak.
  if (r == 1) r = s;
  // Only a same-letter (or N) peak inside the walk matters, so look no further than r.
  for (int p = s - 1; p >= r; --p) {
    if (!BoundsDome(p, t.Color)) continue;
    // The start moves to the right of p by half the distance p lay from the walk's end; with s 20,
    // r 10 and a hit at p 14, r becomes 16, and a hit at p equal to r gives p + 1.
    r = p + (p - r) / 2;
    if (r <= p) r = p + 1;
    break;
  }
  RDome d;
  // r can pass s: with s 20, r 2 and a hit at 19, r is 27, so the minimum keeps the dome starting
  // no later than its peak.
  d.Start = std::min(s, r);

  // Right: to the first valley after the peak.
  int e = s;
  // When no valley lies before the last sample, e stays at s and the dome ends at its peak.
  for (int i = s; i + 2 <= ns; ++i) {
    if (h[i] >= h[i + 1] && h[i + 1] <= h[i + 2]) {
      e = i + 1;
      break;
    }
  }
  for (int q = s + 1; q <= e; ++q) {
    if (!BoundsDome(q, t.Color)) continue;
    // The mirror of the left side; with s 20, e 30 and a hit at q 22, e becomes 18 and the maximum
    // below lifts it back to 20.
    e = q - (e - q) / 2;
    if (e >= q) e = q - 1;
    break;
  }
  d.End = std::max(s, e);
  return d;
}

int64_t TBrikAbstractQV::DomeArea(const RTrace& t, int Start, int End) {
  // Sums heights over the inclusive range in 64 bits; an invalid range or a range past the trace's
  // end gives 0.
  if (Start <= 0 || End <= 0 || End < Start || End >= static_cast<int>(t.Height.size())) return 0;
  int64_t sum = 0;
  for (int k = Start; k <= End; ++k) sum += t.Height[static_cast<size_t>(k)];
  return sum;
}

int TBrikAbstractQV::DomeMax(const RTrace& t, int Start, int End) {
  if (Start <= 0 || End < Start || End >= static_cast<int>(t.Height.size())) return 0;
  return *std::max_element(t.Height.begin() + Start, t.Height.begin() + End + 1);
}

int32_t TBrikAbstractQV::AverageDomeArea() {
  // A cached 0 is not a valid cache, so a read whose average comes out 0 is recomputed on every
  // call.
  if (FAverageDomeArea != 0 || !HasChroma() || NoOfSamples() < 1 || NoOfBases() < 1) return FAverageDomeArea;
  TTraceScope scope(*this);
  int64_t sum = 0;
  const int n = NoOfBases();
  for (int i = 1; i <= n; ++i) {
    // Cells without a trace of their own, and cells whose Ptr2Smpl is 0, add nothing but still
    // count in the divisor n.
    const RTrace* t = TraceOf(CellsMX[static_cast<size_t>(i)].Base);
    if (!t) continue;
    const RDome d = Dome(*t, CellsMX[static_cast<size_t>(i)].Ptr2Smpl);
    sum += DomeArea(*t, d.Start, d.End);
  }
  FAverageDomeArea = static_cast<int32_t>(std::min<int64_t>(sum / n, std::numeric_limits<int32_t>::max()));
  return FAverageDomeArea;
}

double TBrikAbstractQV::SmallDomeArea() {
  // SmallDomeThreshold is a percent of the average area; an average of 4000 and a threshold of 20
  // give 800.
  return static_cast<double>(AverageDomeArea()) * SmallDomeThreshold / 100.0;
}

const RTrace* TBrikAbstractQV::BestTraceAt(int s, double SmallDome, RDome* BestDome) const {
  const RTrace* best = nullptr;
  int64_t bestScore = 0;
  for (char letter : TraceLetters) {
    const RTrace* t = TraceOf(letter);
    const RDome d = Dome(*t, s);
    const int64_t area = DomeArea(*t, d.Start, d.End);
    // Domes at or below the small-dome size cannot win, so a sample where all four traces are
    // small returns nullptr.
    if (area <= 0 || static_cast<double>(area) <= SmallDome) continue;
    const int width = d.End - d.Start;
    const int64_t avgHeight = width > 0 ? area / width : 0;
    // The score is the mean of average height, top height and area; area 900 over Start 10 to End
    // 19 (width 9) with top 150 gives (100 + 150 + 900) / 3 = 383.
    const int64_t score = (avgHeight + DomeMax(*t, d.Start, d.End) + area) / 3;
    if (!best || score > bestScore) {  // equal scores: the earlier trace stays
      best = t;
      bestScore = score;
      // BestDome is written only when a trace takes the lead, so it is left untouched when no
      // trace qualifies.
      if (BestDome) *BestDome = d;
    }
  }
  return best;
}

// ---------------------------------------------------------------- peak re-assignment

void TBrikAbstractQV::ReasignPeaks() {
  const int ns = HasChroma() ? NoOfSamples() : 0;
  const int n = NoOfBases();
  for (int i = 1; i <= n; ++i) {
    const char letter = Up(CellsMX[static_cast<size_t>(i)].Base);
    if (!IsPlainBase(letter)) continue;
    const int s = CellsMX[static_cast<size_t>(i)].Ptr2Smpl;
    // The peak needs neighbours on both sides to judge its slope, so s must lie in 2..ns-1.
    if (s < 2 || s + 1 > ns) continue;
    const auto h = [&](int x) { return Base2SampleHeight(letter, x); };
    const bool rising = h(s - 1) < h(s) && h(s) < h(s + 1);
    const bool falling = h(s) < h(s - 1) && h(s + 1) < h(s);
    int target = 0;
    if (rising) {
      if (s + 5 > ns - 1) return;
      // On a rising flank the target is the first sample from s onward, within six samples, whose
      // right neighbour is not higher: the top of the peak.
      for (int x = s; x <= s + 5; ++x)
        if (h(x) >= h(x + 1)) {
          target = x;
          break;
        }
    } else if (falling) {
      if (s - 5 < 2) return;
      for (int x = s; x >= s - 5; --x)
        if (h(x) >= h(x - 1)) {
          target = x;
          break;
        }
    }
    // Target 0 means s is neither strictly rising nor strictly falling, or no top was found in the
    // window; a sample already linked to any cell is never taken over.
    if (target == 0 || Chroma[static_cast<size_t>(target)].Ptr2Base != 0) continue;
    // The old sample is unlinked only while it still points back to this cell, so another cell's
    // link there survives.
    if (Chroma[static_cast<size_t>(s)].Ptr2Base == i) Chroma[static_cast<size_t>(s)].Ptr2Base = 0;
    LinkBase2Sample(i, target);
  }
}

// ---------------------------------------------------------------- N re-calling

void TBrikAbstractQV::RecallNBases() {
  if (!HasChroma() || NoOfSamples() < 1) return;
  TTraceScope scope(*this);
  const double smallDome = SmallDomeArea();
  const int n = NoOfBases();
  for (int i = 1; i <= n; ++i) {
    const char c = CellsMX[static_cast<size_t>(i)].Base;
    if (c != 'N' && c != 'n') continue;
    const RTrace* best = BestTraceAt(CellsMX[static_cast<size_t>(i)].Ptr2Smpl, smallDome, nullptr);
    if (!best) continue;
    // SetProbility receives 1 for the chosen letter and 0 for the rest. An N with no peak link
    // gets an empty dome, hence no best trace, and stays N.
    setBase(i, best->Color);
    SetProbility(i, best->Color == 'A', best->Color == 'C', best->Color == 'G', best->Color == 'T');
  }
}

// ---------------------------------------------------------------- quality values

float TBrikAbstractQV::Noise2Signal(int BasePos, const RDome& d) const {
  const char letter = Up(CellsMX[static_cast<size_t>(BasePos)].Base);
  const RTrace* own = TraceOf(letter);
  if (!own) return 0;
  const int64_t area = DomeArea(*own, d.Start, d.End);
  if (area <= 0) return 0;
  const uint16_t* others[3];
  int n = 0;
  for (char x : TraceLetters)
    if (x != letter) others[n++] = TraceOf(x)->Height.data();
  const uint16_t* h = own->Height.data();
  int64_t noise = 0;
  // Each sample adds the overlap between the own trace and the highest other trace; an overlap sum
  // of 150 under an own area of 1000 gives 15.
  for (int k = d.Start; k <= d.End; ++k) {
    const uint16_t other = std::max({others[0][k], others[1][k], others[2][k]});
    noise += std::min(h[k], other);
  }
  return static_cast<float>(static_cast<double>(noise) * 100.0 / static_cast<double>(area));
}

float TBrikAbstractQV::Noise2SignalPercent(int BasePos) {
  const char letter = Up(getBase(BasePos));
  if (!IsPlainBase(letter) || !HasChroma()) return 0;
  TTraceScope scope(*this);
  return Noise2Signal(BasePos, Dome(*TraceOf(letter), CellsMX[static_cast<size_t>(BasePos)].Ptr2Smpl));
}

void TBrikAbstractQV::ComputeDomeMargins(int BasePos, int& DomeStart, int& DomeEnd) {
  const char letter = Up(getBase(BasePos));
  const int s = CellsMX[static_cast<size_t>(BasePos)].Ptr2Smpl;
  DomeStart = DomeEnd = 0;
  if (!HasChroma() || s < 1 || s > NoOfSamples()) return;
  TTraceScope scope(*this);
  // This default stays when no trace around an N beats the small-dome size, because BestTraceAt
  // then leaves d unchanged.
  RDome d{s, s};  // an N that no trace explains: just its peak sample
  if (IsPlainBase(letter)) {
    d = Dome(*TraceOf(letter), s);
  } else if (letter == 'N') {
    BestTraceAt(s, SmallDomeArea(), &d);
  } else {
    // Gaps and ambiguity codes: the peak of whichever trace is highest there.
    const RTrace* top = &TraceA;
    for (char x : TraceLetters)
      if (TraceOf(x)->Height[static_cast<size_t>(s)] > top->Height[static_cast<size_t>(s)]) top = TraceOf(x);
    d = Dome(*top, s);
  }
  DomeStart = d.Start;
  DomeEnd = d.End;
}

void TBrikAbstractQV::ComputeMeasures(TQvData& Data, int AvgPeakHeight) {
  const int n = NoOfBases();
  const int ns = NoOfSamples();
  static const RTrace NoTrace;
  const auto peak = [&](int j) {
    const int p = CellsMX[static_cast<size_t>(j)].Ptr2Smpl;
    return (p >= 1 && p <= ns) ? p : 0;
  };
  const auto at = [](const RTrace& t, int k) -> int {
    return k >= 0 && k < static_cast<int>(t.Height.size()) ? t.Height[static_cast<size_t>(k)] : 0;
  };

  // hidden[L][k]: the highest of the other three traces at sample k that is not above trace L
  // there, the signal an uncalled base leaves under the calls of letter L.
  std::vector<uint16_t> hidden[4];
  const uint16_t* tr[4] = {TraceA.Height.data(), TraceC.Height.data(), TraceG.Height.data(), TraceT.Height.data()};
  for (int l = 0; l < 4; ++l) {
    hidden[l].assign(static_cast<size_t>(ns) + 1, 0);
    uint16_t* out = hidden[l].data();
    const uint16_t* own = tr[l];
    const uint16_t* x = tr[(l + 1) % 4];
    const uint16_t* y = tr[(l + 2) % 4];
    const uint16_t* z = tr[(l + 3) % 4];
    for (int k = 1; k <= ns; ++k) {
      // A foreign trace counts only where it is not above the own trace; own 500 with others 300,
      // 600 and 200 gives 300.
      const uint16_t a = x[k] <= own[k] ? x[k] : 0;
      const uint16_t b = y[k] <= own[k] ? y[k] : 0;
      const uint16_t c = z[k] <= own[k] ? z[k] : 0;
      out[k] = std::max(a, std::max(b, c));
    }
  }

  for (int i = 1; i <= n; ++i) {
    RTempQvData& q = Data[static_cast<size_t>(i)];
    const char letter = Up(CellsMX[static_cast<size_t>(i)].Base);
    const RTrace* ownPtr = TraceOf(letter);
    const RTrace& own = ownPtr ? *ownPtr : NoTrace;
    const int s = peak(i);

    // Peak spacing: the most even spacing around the base scores 100.
    {
      // Cells i-3..i+3, clipped to the read, give up to six spacings; spacings 10, 12 and 11 give
      // 10 / 12 * 100, about 83.
      const int lo = std::max(1, i - 3), hi = std::min(n, i + 3);
      int smallest = std::numeric_limits<int>::max(), largest = std::numeric_limits<int>::min();
      for (int j = lo; j < hi; ++j) {
        const int sp = CellsMX[static_cast<size_t>(j) + 1].Ptr2Smpl - CellsMX[static_cast<size_t>(j)].Ptr2Smpl;
        smallest = std::min(smallest, sp);
        largest = std::max(largest, sp);
      }
      if (largest <= 0) largest = 1;
      q.PeakSp = static_cast<float>(static_cast<double>(smallest) / largest * 100.0);
    }

    // Uncalled to called: the highest foreign signal that hides under the calls of a window.
    const auto uncar = [&](int w) -> float {
      if (letter == 'N') return 0;
      const int lo = std::max(1, i - w), hi = std::min(n, i + w);
      // called and uncalled start at 1 so neither the division nor the result breaks on an
      // all-zero window; called 800 and uncalled 200 give 75, and uncalled above called gives a
      // negative value.
      int called = 1;
      for (int j = lo; j <= hi; ++j) {
        const RTrace* t = TraceOf(CellsMX[static_cast<size_t>(j)].Base);
        if (t) called = std::max(called, at(*t, peak(j)));
      }
      int uncalled = 1;
      // A letter without a trace of its own hides nothing but zeros.
      if (ownPtr) {
        const uint16_t* u = hidden[static_cast<size_t>(TraceIndex(letter))].data();
        // Two samples are kept off the outer peaks of the window so the slopes of those peaks are
        // not read as hidden signal.
        const int from = std::max(1, peak(lo) + 2), to = std::min(ns, peak(hi) - 2);
        uncalled = std::max<int>(uncalled, RangeMax(u, from, to));
      }
      return static_cast<float>(100.0 - static_cast<double>(uncalled) / called * 100.0);
    };
    q.UnCaR7 = uncar(3);
    q.UnCaR3 = uncar(1);
    q.UnCaR = std::min(100.0f, (q.UnCaR7 + q.UnCaR3) / 2);

    q.PeakHeight = static_cast<float>(std::min<long double>(100, Percent(at(own, s), AvgPeakHeight)));

    if (ownPtr) {
      const RDome d = Dome(own, s);
      double x = Noise2Signal(i, d);
      // A fitted curve that falls as noise rises: 0.1 percent gives about 70.8 and 20 percent
      // about 42.3. Zero noise is raised to 0.1 so a clean peak is scored like the smallest noise.
      if (x <= 0) x = 0.1;
      q.Background = static_cast<float>(std::min(100.0, 0.0059 * x * x - 1.5537 * x + 71));
      int p = at(own, s);
      if (p == 0) p = 1;
      const int m = std::max(at(own, d.Start), at(own, d.End));
      // Amplitude is how far the peak rises above the higher dome edge, as a percent of the peak:
      // peak 1000 with edges 200 and 300 gives 70; an edge above the peak gives 0.
      q.Amplitude = p < m ? 0.0f : static_cast<float>(static_cast<double>(p - m) * 100.0 / p);
    } else {
      q.Background = 0;
      q.Amplitude = 1.0f;
    }
  }
}

void TBrikAbstractQV::CalculateQVs() {
  if (!HasChroma() || NoOfSamples() < 1) throw std::runtime_error("Non chromatogram file!");
  const int n = NoOfBases();
  // Reads of six bases or fewer return with their QVs and QV flags unchanged.
  if (n <= 6) return;
  TTraceScope scope(*this);
  const int avgPeakHeight = AveragePeakHeight();
  if (avgPeakHeight <= 0) {
    // A blank or failed run: nothing in it can be trusted.
    for (int i = 1; i <= n; ++i) setQV(i, 0);
    // The read is still marked as having QVs, all of them 0.
    Log.AddWarn("  The traces of this sample are blank (average peak height 0): every quality value is 0.");
  } else {
    TQvData data(static_cast<size_t>(n) + 1, RTempQvData{});
    ComputeMeasures(data, avgPeakHeight);
    for (int i = 1; i <= n; ++i) {
      const RTempQvData& q = data[static_cast<size_t>(i)];
      const char c = CellsMX[static_cast<size_t>(i)].Base;
      double v = 0;
      // N cells always get 0, whatever the measures say.
      if (c == 'N' || c == 'n') v = 0;
      else if (dbgShowPeakSp) v = q.PeakSp;
      else if (dbgShowUnCaR) v = q.UnCaR;
      else if (dbgShowPeakHeight) v = q.PeakHeight;
      else if (dbgShowBackground) v = q.Background;
      else if (dbgShowAmplitude) v = q.Amplitude;
      else if (dbgShowCombined) v = std::min({q.PeakSp, q.UnCaR, q.PeakHeight, q.Background, q.Amplitude});
      else v = -777;
      setQV(i, Round51(std::clamp(v, 0.0, 100.0)));
    }
  }
  FQVExist = true;
  FQvComputedInt = true;
  Log.AddVerb("  QVs computed with DNA Corvo's internal algorithm.");
}

void TBrikAbstractQV::QVsFromProbabilities() {
  const int n = NoOfBases();
  for (int i = 1; i <= n; ++i) {
    const RBaseProb p = CellsMX[static_cast<size_t>(i)].CellProb;
    // The QV is the largest of the four probabilities: 10, 80, 5 and 5 give 80. FQVExist is not
    // changed here.
    setQV(i, std::max({p.A, p.C, p.G, p.T}));
  }
}

int TBrikAbstractQV::AverageQV() const {
  VASSERT_MSG(FQVExist, "This sample has no QV info.");
  const int last = LastGoodBase();
  int64_t sum = 0;
  for (int i = GoodQVStart(); i <= last; ++i) sum += CellsMX[static_cast<size_t>(i)].QV;
  // The mean is over the good region only and truncates toward zero.
  return static_cast<int>(sum / NoOfGoodBases());
}

int TBrikAbstractQV::AverageQVAll() const {
  VASSERT_MSG(FQVExist, "This sample has no QV info.");
  const int n = NoOfBases();
  VASSERT_MSG(n >= 1, "AverageQVAll - the sample has no bases");
  int64_t sum = 0;
  for (int i = 1; i <= n; ++i) sum += CellsMX[static_cast<size_t>(i)].QV;
  return static_cast<int>(sum / n);
}

// ---------------------------------------------------------------- end trimming

void TBrikAbstractQV::TrimEngine() {
  // Only the first trimming parameter set drives the trim.
  const REngTrim& e = EngTrim1;
  VASSERT_MSG(e.GoodBasesNr > 0 && e.WindLength > 0 && e.GoodQVTresh > 0,
              "TrimEngine - invalid trimming parameters");
  DirtyGoodBases = true;
  const int n = NoOfBases();
  if (n < 1) return;
  // Without QVs, or with a threshold that admits every QV from 1 up, the whole read is good.
  if (!FQVExist || e.GoodQVTresh <= 1) {
    SetGoodRegion(1, n);
    return;
  }
  const int w = e.WindLength;
  // need is the count of good bases a window must hold; a window of 20 and GoodBasesNr 80 give 16.
  const double need = static_cast<double>(w) * e.GoodBasesNr / 100.0;
  // good[k]: number of good bases among 1..k.
  std::vector<int> good(static_cast<size_t>(n) + 1, 0);
  for (int k = 1; k <= n; ++k)
    good[static_cast<size_t>(k)] = good[static_cast<size_t>(k) - 1] + (CellsMX[static_cast<size_t>(k)].QV >= e.GoodQVTresh);
  const auto isGood = [&](int k) { return good[static_cast<size_t>(k)] != good[static_cast<size_t>(k) - 1]; };
  // goodIn counts good cells from..to inclusive in constant time from the prefix sums; windows
  // k..k+w hold w+1 cells.
  const auto goodIn = [&](int from, int to) { return good[static_cast<size_t>(to)] - good[static_cast<size_t>(from) - 1]; };

  int p0 = 1;
  while (p0 <= n && !isGood(p0)) ++p0;
  int p = 0;  // start of the first window with enough good bases
  if (p0 <= n - w) {
    for (int k = p0; k <= n - w; ++k)
      if (goodIn(k, k + w) >= need) {
        p = k;
        break;
      }
  }
  if (p == 0) {
    // With no qualifying window only the last two cells stay good, or cell 1 alone in a one-cell
    // read.
    SetGoodRegion(std::max(1, n - 1), n);
    return;
  }
  int start = p;
  while (start <= n && !isGood(start)) ++start;
  if (start > n) start = p;

  int q0 = n;
  while (q0 >= 1 && !isGood(q0)) --q0;
  int q = q0;
  // The end is searched from the last good cell backwards for the first window ending there with
  // enough good cells; with none found, q stays at the last good cell.
  if (q0 >= w + 1) {
    for (int k = q0; k >= w + 1; --k)
      if (goodIn(k - w, k) >= need) {
        q = k;
        break;
      }
  }
  int last = q;
  while (last >= 1 && !isGood(last)) --last;
  if (last < 1) last = q;

  // The start lies inside the first qualifying window and the end at or after that window's
  // last good base, so the region is never empty.
  SetGoodRegion(start, last);
}
