#pragma once
// Small chromatogram samples built in memory, and the two-way link check the edit tests use.
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SmplBrkAbstract.h"

namespace fixtures {

// Cell i (1-based) peaks at Peaks[i-1] (0 leaves it unlinked); the trace has NoOfSamples
// samples. Every sample s carries heights A = s, C = 2s, G = 3s, T = 4s, and the peak of a cell
// gets 1000 more on its own letter, so traces and exchanges are easy to tell apart.
inline std::unique_ptr<TBrikAbstract> MakeSample(const std::string& Bases, const std::vector<int>& Peaks,
                                                 int NoOfSamples) {
  auto s = std::make_unique<TBrikAbstract>();
  s->SetNoOfBases(static_cast<int>(Bases.size()));
  s->SetBases(Bases);
  s->SetNoOfSamples(NoOfSamples);
  for (int i = 1; i <= NoOfSamples; ++i) {
    RSample r{};
    r.HeightA = static_cast<uint16_t>(i);
    r.HeightC = static_cast<uint16_t>(2 * i);
    r.HeightG = static_cast<uint16_t>(3 * i);
    r.HeightT = static_cast<uint16_t>(4 * i);
    s->setSample(i, r);
  }
  for (size_t b = 0; b < Peaks.size(); ++b) {
    const int cell = static_cast<int>(b) + 1;
    s->setQV(cell, 20 + cell);
    if (Peaks[b] <= 0) continue;
    s->LinkBase2Sample(cell, Peaks[b]);
    RSample r = s->getSample(Peaks[b]);
    switch (std::toupper(static_cast<unsigned char>(Bases[b]))) {
      case 'A': r.HeightA += 1000; break;
      case 'C': r.HeightC += 1000; break;
      case 'G': r.HeightG += 1000; break;
      case 'T': r.HeightT += 1000; break;
      default: break;
    }
    s->setSample(Peaks[b], r);
  }
  return s;
}

// Evenly spaced peaks: First, First + Spacing, ...; Tail samples after the last peak.
inline std::unique_ptr<TBrikAbstract> MakeEvenSample(const std::string& Bases, int First = 6, int Spacing = 12,
                                                     int Tail = 6) {
  std::vector<int> peaks;
  for (size_t i = 0; i < Bases.size(); ++i) peaks.push_back(First + static_cast<int>(i) * Spacing);
  return MakeSample(Bases, peaks, peaks.empty() ? Tail : peaks.back() + Tail);
}

// Every cell's peak sample points back to that cell and every linked sample's cell points
// back to that sample; with InOrder, linked peaks also rise with the cell number.
inline ::testing::AssertionResult LinksConsistent(const TBrikAbstract& s, bool InOrder = true) {
  const int n = s.NoOfBases();
  int lastPeak = 0;
  for (int b = 1; b <= n; ++b) {
    const int p = s.Cell(b).Ptr2Smpl;
    if (p == 0) continue;
    if (!s.HasChroma() || p < 0 || p > s.NoOfSamples())
      return ::testing::AssertionFailure() << "cell " << b << " points to sample " << p << " of "
                                           << s.NoOfSamples();
    if (s.getSample(p).Ptr2Base != b)
      return ::testing::AssertionFailure() << "cell " << b << " -> sample " << p << " -> cell "
                                           << s.getSample(p).Ptr2Base;
    if (InOrder && p <= lastPeak)
      return ::testing::AssertionFailure() << "peak of cell " << b << " (" << p
                                           << ") not after the previous peak " << lastPeak;
    lastPeak = p;
  }
  for (int i = 1; i <= s.NoOfSamples(); ++i) {
    const int b = s.getSample(i).Ptr2Base;
    if (b == 0) continue;
    if (b < 0 || b > n)
      return ::testing::AssertionFailure() << "sample " << i << " points to cell " << b << " of " << n;
    if (s.Cell(b).Ptr2Smpl != i)
      return ::testing::AssertionFailure() << "sample " << i << " -> cell " << b << " -> sample "
                                           << s.Cell(b).Ptr2Smpl;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace fixtures
