// Clean-up of long line lists: removing duplicates and shuffling 100,000 lines.
#include <benchmark/benchmark.h>

#include <random>

#include "VantorStringList.h"

namespace {

TTSL MakeLines(int Count) {
  // A fixed seed gives the same lines on every run, so timings compare across runs.
  std::mt19937 gen(42);
  // Count draws from only Count/2 + 1 numbers, so many numbers repeat: 100,000 lines share at most
  // 50,001 numbers.
  std::uniform_int_distribution<int> pick(0, Count / 2);
  TTSL l;
  // Odd and even lines differ in case ("SAMPLE_7.ab1" and "sample_7.ab1"), so the list also holds
  // names that differ only in case.
  for (int i = 0; i < Count; ++i) l.Add((i % 2 ? "SAMPLE_" : "sample_") + std::to_string(pick(gen)) + ".ab1");
  return l;
}

void BM_RemoveDuplicates(benchmark::State& state) {
  const TTSL source = MakeLines(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    // RemoveDuplicates changes the list, so each iteration needs a fresh copy, made outside the
    // timed part.
    TTSL l = source;
    state.ResumeTiming();
    l.RemoveDuplicates();
    benchmark::DoNotOptimize(l.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RemoveDuplicates)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Shuffle(benchmark::State& state) {
  // Shuffling needs no fresh copy: any order of the list is an equally good input for the next
  // iteration.
  TTSL l = MakeLines(static_cast<int>(state.range(0)));
  std::mt19937 gen(1);
  for (auto _ : state) {
    l.Shuffle(gen);
    // Reading the first line keeps the shuffle from being optimized away.
    benchmark::DoNotOptimize(l[0]);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Shuffle)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
