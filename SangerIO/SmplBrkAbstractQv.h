#pragma once
// A chromatogram sample that estimates its own base qualities from the traces: bases are moved
// to the true top of their peaks, N bases re-called from the trace that best explains their
// peak, a quality value 0..100 computed per base from five measures, and the low-quality ends
// trimmed.
#include <cstdint>
#include <vector>

#include "SmplBrkAbstract.h"

// Working data of one quality computation, one per base; percent-like, 0..100 where capped.
struct RTempQvData {
  float PeakSp;      // peak spacing regularity
  float UnCaR;       // uncalled-to-called, both windows combined
  float UnCaR7;      // over 7 bases
  float UnCaR3;      // over 3 bases
  float PeakHeight;
  float Background;
  float Amplitude;
};
using TQvData = std::vector<RTempQvData>;  // 1 .. NoOfBases; element 0 unused

// First and last sample of a peak in one trace.
struct RDome {
  int Start = 0;
  int End = 0;
};

class TBrikAbstractQV : public TBrikAbstract {
public:
  TBrikAbstractQV();
  ~TBrikAbstractQV() override;

  void Clear() override;

  // Computes and stores a quality value for every base; throws std::runtime_error
  // "Non chromatogram file!" without a chromatogram. Reads of 6 bases or fewer keep theirs.
  void CalculateQVs();
  // Moves each base's link to the top of its peak.
  void ReasignPeaks();
  // Replaces every N by the letter of the best trace where one qualifies.
  void RecallNBases();
  // Background under a base's peak, percent of the peak's area.
  float Noise2SignalPercent(int BasePos);
  // First and last sample of a base's peak, for the viewer's highlight.
  void ComputeDomeMargins(int BasePos, int& DomeStart, int& DomeEnd);
  // Every base's quality value becomes the largest of its four probabilities.
  void QVsFromProbabilities();
  // Marks the low-quality ends as trimmed from EngTrim1.
  void TrimEngine();

  int AverageQV() const;     // over the good region
  int AverageQVAll() const;  // over every base

  // Average dome area of the called peaks, computed on first use and kept.
  int32_t AverageDomeArea();
  bool QvComputedInternally() const { return FQvComputedInt; }
  bool QVExist() const { return FQVExist; }
  void SetQVExist(bool Value) { FQVExist = Value; }

  RTrace TraceA, TraceC, TraceG, TraceT;  // filled only while a computation runs
  int32_t SmallDomeThreshold = 15;        // percent of the average dome area
  bool dbgShowPeakSp = false;
  bool dbgShowUnCaR = false;
  bool dbgShowPeakHeight = false;
  bool dbgShowBackground = false;
  bool dbgShowAmplitude = false;
  bool dbgShowCombined = true;
  REngTrim EngTrim1{};  // drives TrimEngine
  REngTrim EngTrim2{};

protected:
  // Copies the four traces out of the chromatogram for the life of the scope (nested scopes
  // share one copy) and drops them at its end, also when the computation throws.
  class TTraceScope {
  public:
    explicit TTraceScope(TBrikAbstractQV& Owner);
    ~TTraceScope();
    TTraceScope(const TTraceScope&) = delete;
    TTraceScope& operator=(const TTraceScope&) = delete;

  private:
    TBrikAbstractQV& FOwner;
  };

  // The working trace of A, C, G or T (either case); nullptr for any other letter.
  const RTrace* TraceOf(char Letter) const {
    switch (Letter) {
      case 'A': case 'a': return &TraceA;
      case 'C': case 'c': return &TraceC;
      case 'G': case 'g': return &TraceG;
      case 'T': case 't': return &TraceT;
      default: return nullptr;
    }
  }
  // Dome of the peak at sample s in trace t; {0, 0} when s lies outside the trace.
  RDome Dome(const RTrace& t, int s) const;
  static int64_t DomeArea(const RTrace& t, int Start, int End);
  static int DomeMax(const RTrace& t, int Start, int End);
  // AverageDomeArea x SmallDomeThreshold / 100.
  double SmallDomeArea();
  // The trace the N re-call picks at sample s, judged against SmallDome (SmallDomeArea, taken
  // once per pass); nullptr when no dome is large enough.
  const RTrace* BestTraceAt(int s, double SmallDome, RDome* BestDome) const;

  int32_t FAverageDomeArea = 0;  // 0 = not yet computed
  bool FQvComputedInt = false;
  bool FQVExist = false;

private:
  float Noise2Signal(int BasePos, const RDome& d) const;
  // The base linked to Sample is Letter or N (either case): its peak bounds a dome in the
  // trace of Letter.
  bool BoundsDome(int Sample, char Letter) const {
    const int b = Chroma[static_cast<size_t>(Sample)].Ptr2Base;
    if (b < 1 || b > NoOfBases()) return false;
    const char c = static_cast<char>(CellsMX[static_cast<size_t>(b)].Base & ~0x20);
    return c == Letter || c == 'N';
  }
  void ComputeMeasures(TQvData& Data, int AvgPeakHeight);

  int FTraceUsers = 0;
};
