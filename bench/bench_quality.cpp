// The post-read chain on real capillary reads: peak re-assignment, N re-calling, quality
// values, end trimming and double-peak detection, in reads per second. Filling the sample from
// the parsed file is timed too (it is what every import does first).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <vector>

#include "ReadABI.h"
#include "SmplBrkAbstractSNP.h"
#include "TestData.h"

namespace {

// Keeps only the folder entries that TAbiObj loads; an absent folder gives an empty list and the
// benchmark skips.
std::vector<std::unique_ptr<TAbiObj>> LoadReads() {
  std::vector<std::unique_ptr<TAbiObj>> reads;
  const std::string dir = testsupport::TestDataFile("abif/contigs");
  if (dir.empty() || !std::filesystem::is_directory(dir)) return reads;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    auto a = std::make_unique<TAbiObj>();
    if (a->LoadFromFile(e.path().string())) reads.push_back(std::move(a));
  }
  return reads;
}

// Copies side 1 of a parsed ABIF read into the sample. n is the smaller of the base and quality
// counts, so a read with 812 calls but 800 quality values becomes 800 bases.
void Fill(const TAbiObj& a, TBrikAbstractSnp& s) {
  s.Clear();
  const TSide& side = a.Side1;
  const int n = static_cast<int>(std::min<size_t>(side.NrOfBases, side.QVData.NrOfQV));
  s.SetNoOfBases(n);
  s.SetNoOfSamples(static_cast<int>(a.H.NrOfSamples));
  const int ns = s.NoOfSamples();
  for (int j = 1; j <= ns; ++j) {
    RSample r{};
    for (const TAbiTrace* t : {&a.Trace1, &a.Trace2, &a.Trace3, &a.Trace4}) {
      // Sample j takes trace point j - 1, and past the end of a trace the height is 0. The switch
      // skips any trace not named A, C, G or T.
      const uint16_t v = static_cast<size_t>(j) <= t->Points.size() ? t->Points[static_cast<size_t>(j) - 1] : 0;
      switch (t->Name) {
        case 'A': r.HeightA = v; break;
        case 'C': r.HeightC = v; break;
        case 'G': r.HeightG = v; break;
        case 'T': r.HeightT = v; break;
        default: break;
      }
    }
    s.setSample(j, r);
  }
  for (int i = 1; i <= n; ++i) {
    s.setBase(i, side.BaseArray[static_cast<size_t>(i) - 1]);
    s.setQV(i, side.QVData.QvMX[static_cast<size_t>(i)]);
    // Peak positions are clamped into 1..ns, so every base points at an existing sample.
    s.LinkBase2Sample(i, std::clamp<int>(side.Ptr2Smpl[static_cast<size_t>(i)], 1, ns));
  }
  s.SetQVExist(true);
}

void BM_PostReadChain(benchmark::State& state) {
  // Loaded once for the whole run. The sample s is reused, and Fill clears it at the start of each
  // round.
  static const auto reads = LoadReads();
  if (reads.empty()) {
    state.SkipWithError("shared test data absent: abif/contigs");
    return;
  }
  TBrikAbstractSnp s;
  size_t k = 0;
  int64_t bases = 0;
  for (auto _ : state) {
    Fill(*reads[k], s);
    // Rounds take the reads in turn, wrapping to the first after the last.
    k = (k + 1) % reads.size();
    s.ReasignPeaks();
    s.RecallNBases();
    s.CalculateQVs();
    s.TrimEngine();
    s.DetectDoublePeaks();
    bases += s.NoOfBases();
    benchmark::DoNotOptimize(s.TotalMutations);
  }
  state.SetItemsProcessed(state.iterations());
  // kIsRate divides the summed base count by elapsed time, giving bases per second next to reads
  // per second.
  state.counters["bases/s"] = benchmark::Counter(static_cast<double>(bases), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostReadChain)->Unit(benchmark::kMicrosecond);

}  // namespace
