// Pairwise alignment speed in matrix cells a second, and the heap it takes a cell. The largest
// placing keeps its traceback by blocks instead of whole.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "Alignments.h"
#include "BenchHeap.h"

using benchheap::gLive;
using benchheap::gPeak;

namespace {

// Two reads of one template: the second starts half-way into the first and differs in a few
// letters, as neighbouring reads of an assembly do.
std::pair<std::string, std::string> Reads(size_t La, size_t Lb) {
  std::mt19937 rng(7);
  static const char kBases[] = "ACGT";
  std::string tmpl(La + Lb, 'A');
  for (char& c : tmpl) c = kBases[rng() % 4];
  std::string a = tmpl.substr(0, La), b = tmpl.substr(La / 2, Lb);
  for (char& c : b)
    if (rng() % 50 == 0) c = kBases[rng() % 4];
  return {a, b};
}

void Report(benchmark::State& state, size_t Cells, size_t Baseline) {
  state.counters["cells/s"] = benchmark::Counter(static_cast<double>(Cells), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["heap bytes/cell"] = static_cast<double>(gPeak.load() - Baseline) / static_cast<double>(Cells);
}

void BM_LocalAlign(benchmark::State& state) {
  const auto [a, b] = Reads(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)));
  REngScor scores;
  InitEngScor(scores);
  const size_t baseline = gLive.load();
  gPeak = baseline;
  for (auto _ : state) {
    std::string x = a, y = b;
    int sa, sb, ea, eb;
    benchmark::DoNotOptimize(LocalAlign(x, y, scores, sa, sb, ea, eb));
  }
  Report(state, a.size() * b.size(), baseline);
}
BENCHMARK(BM_LocalAlign)->Args({800, 800})->Args({1000, 20000})->Unit(benchmark::kMillisecond);

void BM_SubStringAlign(benchmark::State& state) {
  const auto [pre, r] = Reads(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)));
  const size_t baseline = gLive.load();
  gPeak = baseline;
  for (auto _ : state) {
    std::string sub = r;
    benchmark::DoNotOptimize(SubStringAlign(pre, sub));
  }
  Report(state, pre.size() * r.size(), baseline);
}
BENCHMARK(BM_SubStringAlign)->Args({5000, 800})->Args({20000, 19900})->Unit(benchmark::kMillisecond);

}  // namespace
