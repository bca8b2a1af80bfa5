// Duplicate search of the list boxes' clean-up on long lists (it must stay O(n log n)).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ListCleanup.h"

static void BM_LaterDuplicatesNoCase(benchmark::State& state) {
  std::vector<std::string> items;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) items.push_back((i % 2 ? "Sample_" : "SAMPLE_") + std::to_string(i % (n / 3 + 1)) + ".ab1");
  for (auto _ : state) benchmark::DoNotOptimize(vantor::LaterDuplicatesNoCase(items));
  state.SetComplexityN(n);
}
BENCHMARK(BM_LaterDuplicatesNoCase)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();
