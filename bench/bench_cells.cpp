// Base-by-base editing of a chromatogram sample: 1,000 single inserts into a 1,000-base read
// with 12,000 trace samples, then the 1,000 removals that undo them (target: under 20 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "SmplBrkAbstract.h"

namespace {

constexpr int Bases = 1000;
constexpr int Samples = 12000;

std::unique_ptr<TBrikAbstract> MakeRead() {
  auto s = std::make_unique<TBrikAbstract>();
  s->SetNoOfBases(Bases);
  std::string text(Bases, 'A');
  for (int i = 0; i < Bases; ++i) text[static_cast<size_t>(i)] = "ACGT"[i % 4];
  s->SetBases(text);
  s->SetNoOfSamples(Samples);
  for (int i = 1; i <= Bases; ++i) s->LinkBase2Sample(i, 6 + (i - 1) * 12);
  return s;
}

void BM_InsertThenRemove1000(benchmark::State& state) {
  // Spread over the read, some landing next to earlier inserts so new samples are needed too.
  std::vector<int> at;
  for (int k = 0; k < 1000; ++k) at.push_back(2 + (k * 7919) % (Bases + k - 1));
  for (auto _ : state) {
    state.PauseTiming();
    auto s = MakeRead();
    state.ResumeTiming();
    for (int p : at) s->InsertBase('-', 0, p);
    for (auto it = at.rbegin(); it != at.rend(); ++it) s->RemoveBase(*it);
    benchmark::DoNotOptimize(s->NoOfBases());
  }
}
BENCHMARK(BM_InsertThenRemove1000)->Unit(benchmark::kMillisecond);

}  // namespace
