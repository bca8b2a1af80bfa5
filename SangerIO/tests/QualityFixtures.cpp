/*
 * Builds reads for the quality tests. Gaussian traces of known shape are drawn sample by sample.
 * Real ABIF or SCF files are copied into a TBrikAbstractSnp cell by cell. RunPostImport then
 * repeats the steps that follow reading, and SimulateReads runs an external simulator and lists
 * where each read carries a heterozygous site. AssertionText turns a failed vantor assertion into
 * its message so tests can check it.
 */
#include "QualityFixtures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChromaFixtures.h"
#include "ReadABI.h"
#include "ReadSCF.h"
#include "TestData.h"
#include "VantorAssert.h"

namespace fixtures {

namespace {

// Heights are limited to the 0..65535 range a uint16_t holds. For example, 70000 becomes 65535 and
// -5 becomes 0. Letters other than A, C, G and T change nothing.
void SetHeight(RSample& r, char Letter, int Value) {
  const uint16_t v = static_cast<uint16_t>(std::clamp(Value, 0, 65535));
  switch (Letter) {
    case 'A': r.HeightA = v; break;
    case 'C': r.HeightC = v; break;
    case 'G': r.HeightG = v; break;
    case 'T': r.HeightT = v; break;
    default: break;
  }
}

}  // namespace

std::string AssertionText(const std::function<void()>& f) {
  // Only EAssertionFailed is caught. Any other exception passes through to the test.
  try {
    f();
  } catch (const vantor::EAssertionFailed& e) {
    return e.what();
  }
  return "(no assertion)";
}

std::unique_ptr<TBrikAbstractSnp> MakeTraceRead(const std::string& Bases, const std::vector<int>& PeakSamples,
                                                int NoOfSamples, const std::vector<RPeak>& Peaks, int Baseline) {
  auto s = std::make_unique<TBrikAbstractSnp>();
  s->SetNoOfBases(static_cast<int>(Bases.size()));
  s->SetBases(Bases);
  s->SetNoOfSamples(NoOfSamples);
  // Samples are numbered from 1. Each trace value is Baseline plus the sum of that letter's peaks.
  for (int k = 1; k <= NoOfSamples; ++k) {
    RSample r{};
    for (char letter : {'A', 'C', 'G', 'T'}) {
      double v = Baseline;
      for (const RPeak& p : Peaks)
        if (p.Letter == letter) v += p.Height * std::exp(-0.5 * std::pow((k - p.Center) / p.Sigma, 2));
      SetHeight(r, letter, static_cast<int>(std::lround(v)));
    }
    s->setSample(k, r);
  }
  for (size_t b = 0; b < PeakSamples.size() && b < Bases.size(); ++b)
    if (PeakSamples[b] > 0) s->LinkBase2Sample(static_cast<int>(b) + 1, PeakSamples[b]);
  return s;
}

std::unique_ptr<TBrikAbstractSnp> MakeCleanRead(const std::string& Bases, const std::vector<RPeak>& Extra,
                                                int Spacing, double Height, int First) {
  std::vector<int> at;
  std::vector<RPeak> peaks = Extra;
  for (size_t i = 0; i < Bases.size(); ++i) {
    // Peaks sit at First, First+Spacing, and so on. With 3 bases, Spacing 12 and First 10, they
    // are at 10, 22 and 34.
    at.push_back(First + static_cast<int>(i) * Spacing);
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(Bases[i])));
    peaks.push_back({up, static_cast<double>(at.back()), Height});
  }
  // The trace ends First samples after the last peak: 34 + 10 = 44 samples in the example above.
  return MakeTraceRead(Bases, at, at.back() + First, peaks);
}

bool LoadChromatogram(const std::string& FileName, TBrikAbstractSnp& s, std::string& Why) {
  s.Clear();
  // Every link is clamped into 1..NoOfSamples, so an out-of-range peak index from the file cannot
  // point past the trace.
  const auto link = [&](int Cell, int p) {
    // As the import does: a peak index used as a sample number, kept inside the trace.
    s.LinkBase2Sample(Cell, std::clamp(p, 1, s.NoOfSamples()));
  };
  if (IsABI(FileName)) {
    TAbiObj a;
    if (!a.LoadFromFile(FileName)) {
      Why = a.Log.Text();
      return false;
    }
    const TSide& side = a.Side1;
    const int n = static_cast<int>(side.NrOfBases);
    s.SetNoOfBases(n);
    s.CellResetAll();
    s.SetNoOfSamples(static_cast<int>(a.H.NrOfSamples));
    // Only bases that also have a quality value get filled. Any cells beyond that are left as
    // CellResetAll set them.
    const int last = std::min<int>(static_cast<int>(side.QVData.NrOfQV), n);
    for (int i = 1; i <= last; ++i) {
      const char letter = side.BaseArray[static_cast<size_t>(i) - 1];
      // The quality array is read at the cell number i, while the base array is read at i−1.
      // Values are capped at 100.
      const int qv = std::min<int>(side.QVData.QvMX[static_cast<size_t>(i)], 100);
      s.setBase(i, letter);
      s.setQV(i, qv);
      const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
      // The called base's quality value goes into its own letter's probability, and the other
      // three get 0.
      s.SetProbility(i, up == 'A' ? qv : 0, up == 'C' ? qv : 0, up == 'G' ? qv : 0, up == 'T' ? qv : 0);
      if (static_cast<size_t>(i) < side.Ptr2Smpl.size()) link(i, side.Ptr2Smpl[static_cast<size_t>(i)]);
    }
    // Each of the four traces names its letter, and SetHeight uses that name to pick which height
    // of the sample it fills.
    for (const TAbiTrace* t : {&a.Trace1, &a.Trace2, &a.Trace3, &a.Trace4}) {
      for (int j = 1; j <= s.NoOfSamples() && static_cast<size_t>(j) <= t->Points.size(); ++j) {
        RSample r = s.getSample(j);
        SetHeight(r, t->Name, t->Points[static_cast<size_t>(j) - 1]);
        s.setSample(j, r);
      }
    }
  } else {
    TScfObj f;
    if (!f.LoadFromFile(FileName)) {
      Why = f.Log.Text();
      return false;
    }
    const int n = static_cast<int>(f.NoOfBases());
    s.SetNoOfSamples(static_cast<int>(f.NrOfSamples()));
    s.SetNoOfBases(n);
    s.CellResetAll();
    for (int i = 1; i <= n; ++i) {
      const TBase_v30& b = f.BaseArray[static_cast<size_t>(i)];
      s.setBase(i, b.Base);
      // A sample pointer past the trace's end is replaced by 1 before the clamp.
      link(i, static_cast<int>(b.Ptr2Smpl) > s.NoOfSamples() ? 1 : static_cast<int>(b.Ptr2Smpl));
      s.SetProbility(i, b.prob_A, b.prob_C, b.prob_G, b.prob_T);
    }
    // The quality values come from the probabilities set in the loop above, so this call must
    // follow that loop.
    s.QVsFromProbabilities();
    for (int j = 1; j <= s.NoOfSamples(); ++j) {
      const size_t k = static_cast<size_t>(j) - 1;
      RSample r = s.getSample(j);
      r.HeightA = f.TraceA[k];
      r.HeightC = f.TraceC[k];
      r.HeightG = f.TraceG[k];
      r.HeightT = f.TraceT[k];
      s.setSample(j, r);
    }
  }
  s.SetFileNameParent(FileName);
  bool any = false;
  // Quality values are flagged as present only if some cell has a value above 1.
  for (int i = 1; i <= s.NoOfBases(); ++i) any = any || s.getQV(i) > 1;
  s.SetQVExist(any);
  return true;
}

void RunPostImport(TBrikAbstractSnp& s) {
  // The first and last samples are flattened to height 1 on all four traces before anything else
  // runs.
  if (s.HasChroma() && s.NoOfSamples() >= 1 && s.NoOfBases() >= 1) {
    for (int j : {1, s.NoOfSamples()}) {
      RSample r = s.getSample(j);
      r.HeightA = r.HeightC = r.HeightG = r.HeightT = 1;
      s.setSample(j, r);
    }
  }
  // Reads of 10 bases or fewer stop after the flattening and get no peak reassignment, quality
  // values or trimming.
  if (s.NoOfBases() <= 10) return;
  s.ReasignPeaks();
  if (s.HasChroma()) {
    // N re-calling and quality calculation need a trace, so reads without a chromatogram go
    // straight to trimming.
    s.RecallNBases();
    s.CalculateQVs();
  }
  s.TrimEngine();
}

std::vector<RSimRead> SimulateReads(const std::string& Folder, int Specimens, int Seed, std::string& Why) {
  const std::string python = "/usr/bin/python3";
  // The simulator script is looked for in the tools folder next to the shared test data.
  const std::string tool = std::filesystem::absolute(testsupport::TestDataDir() + "/../tools/simsanger.py").string();
  if (!std::filesystem::exists(python)) {
    Why = "python3 is missing";
    return {};
  }
  // An empty data directory also counts as a missing simulator.
  if (testsupport::TestDataDir().empty() || !std::filesystem::exists(tool)) {
    Why = "the read simulator is missing: " + tool;
    return {};
  }
  std::string out;
  const int rc = RunProgram({python, tool, "--out", Folder, "--specimens", std::to_string(Specimens), "--seed",
                             std::to_string(Seed)},
                            out);
  // A non-zero exit code from the simulator gives an empty list, with the code reported in Why.
  if (rc != 0) {
    Why = "the read simulator failed (" + std::to_string(rc) + ")";
    return {};
  }
  // Each specimen's true sequence holds an IUPAC letter at its heterozygous sites; the forward
  // read is that sequence, the reverse read its reverse complement.
  std::vector<RSimRead> reads;
  std::ifstream geno(Folder + "/genotypes.fasta");
  std::string line, name;
  while (std::getline(geno, line)) {
    if (!line.empty() && line[0] == '>') {
      // The name runs from after '>' up to the first space. With no space, find returns npos, and
      // npos − 1 still takes the rest of the line.
      name = line.substr(1, line.find(' ') - 1);
      continue;
    }
    // Each sequence line is taken as one whole specimen, producing the files <name>_F.scf and
    // <name>_R.scf.
    RSimRead f{Folder + "/" + name + "_F.scf", {}}, r{Folder + "/" + name + "_R.scf", {}};
    const int len = static_cast<int>(line.size());
    for (int i = 0; i < len; ++i) {
      const char c = line[static_cast<size_t>(i)];
      if (c == 'A' || c == 'C' || c == 'G' || c == 'T') continue;
      f.Hets.push_back({i + 1, c});
      // The reverse read's position is counted from the other end. With len 10, base 1 (i=0)
      // becomes base 10, and the code is complemented.
      r.Hets.push_back({len - i, ComplementBase(c)});
    }
    reads.push_back(f);
    reads.push_back(r);
  }
  if (reads.empty()) Why = "the read simulator wrote no reads";
  return reads;
}

}  // namespace fixtures
