#pragma once
// Real reads for the viewer's tests and benchmark: an ABIF file filled into a sample the way
// the import fills one (cells linked to their peaks, the four traces, the file's quality
// values, low-quality ends trimmed), and a small read of known shape.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ReadABI.h"
#include "SmplBrkAbstractSNP.h"
#include "VantorDNA.h"

namespace chromareads {

inline void SetHeight(RSample& r, char Letter, int Value) {
  const uint16_t v = static_cast<uint16_t>(std::clamp(Value, 0, 65535));
  switch (Letter) {
    case 'A': r.HeightA = v; break;
    case 'C': r.HeightC = v; break;
    case 'G': r.HeightG = v; break;
    case 'T': r.HeightT = v; break;
    default: break;
  }
}

// nullptr (reason in Why) when the file cannot be read.
inline std::unique_ptr<TBrikAbstractSnp> LoadAbif(const std::string& FileName, std::string* Why = nullptr) {
  TAbiObj a;
  if (!a.LoadFromFile(FileName)) {
    if (Why) *Why = a.Log.Text();
    return nullptr;
  }
  auto s = std::make_unique<TBrikAbstractSnp>();
  s->SetFileNameParent(FileName);
  const TSide& side = a.Side1;
  const int n = static_cast<int>(side.NrOfBases);
  s->SetNoOfSamples(static_cast<int>(a.H.NrOfSamples));
  s->SetNoOfBases(n);
  s->CellResetAll();
  for (int i = 1; i <= n; ++i) {
    s->setBase(i, side.BaseArray[static_cast<size_t>(i) - 1]);
    if (static_cast<size_t>(i) < side.QVData.QvMX.size())
      s->setQV(i, std::min<int>(side.QVData.QvMX[static_cast<size_t>(i)], 100));
    if (static_cast<size_t>(i) < side.Ptr2Smpl.size())
      s->LinkBase2Sample(i, std::clamp<int>(side.Ptr2Smpl[static_cast<size_t>(i)], 1, s->NoOfSamples()));
  }
  for (const TAbiTrace* t : {&a.Trace1, &a.Trace2, &a.Trace3, &a.Trace4}) {
    for (int j = 1; j <= s->NoOfSamples() && static_cast<size_t>(j) <= t->Points.size(); ++j) {
      RSample r = s->getSample(j);
      SetHeight(r, t->Name, t->Points[static_cast<size_t>(j) - 1]);
      s->setSample(j, r);
    }
  }
  s->SetQVExist(side.QVData.NrOfQV > 0);
  InitEngTrim(s->EngTrim1);
  s->TrimEngine();
  return s;
}

// Bases peaking every Spacing samples from First, each a clean peak of Height in its own
// trace (width about 4 samples); QV i x 3 % 101 per base, no trimming.
inline std::unique_ptr<TBrikAbstractSnp> MakeRead(const std::string& Bases, int Samples, int First = 10,
                                                  int Spacing = 12, int Height = 1000) {
  auto s = std::make_unique<TBrikAbstractSnp>();
  s->SetFileNameParent("/reads/Made up read.ab1");
  s->SetNoOfSamples(Samples);
  s->SetNoOfBases(static_cast<int>(Bases.size()));
  s->CellResetAll();
  for (int i = 1; i <= static_cast<int>(Bases.size()); ++i) {
    const int peak = First + (i - 1) * Spacing;
    s->setBase(i, Bases[static_cast<size_t>(i) - 1]);
    s->setQV(i, (i * 3) % 101);
    s->LinkBase2Sample(i, peak);
    const char letter = Bases[static_cast<size_t>(i) - 1];
    for (int d = -5; d <= 5; ++d) {
      const int j = peak + d;
      if (j < 1 || j > Samples) continue;
      RSample r = s->getSample(j);
      SetHeight(r, letter == 'N' || letter == '-' ? 'A' : letter,
                static_cast<int>(std::lround(Height * std::exp(-d * d / 8.0))));
      s->setSample(j, r);
    }
  }
  s->SetQVExist(true);
  return s;
}

}  // namespace chromareads
