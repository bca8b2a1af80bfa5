// Consensus of a whole job: 100 lines over 2,000 columns, every column gathered and called, as
// a re-consensus of every column does. Target: under 5 ms a job. Also the caller alone, and the
// same work gathered through the job's checked per-cell accessors, to show what those cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AsmConsensor.h"
#include "AsmJobAbstract.h"

namespace {

constexpr int Lines = 100, Columns = 2000;

// Reads of one template with a few percent of substitutions, ambiguity letters and gaps, and
// quality values spread around the threshold.
std::unique_ptr<TAsmJobAbst> MakeJob() {
  std::mt19937 g(7);
  std::string templ(Columns, 'A');
  for (char& c : templ) c = "ACGT"[g() % 4];
  auto job = std::make_unique<TAsmJobAbst>();
  for (int l = 0; l < Lines; ++l) {
    const int offset = static_cast<int>(g() % 50);
    std::string b = templ.substr(static_cast<size_t>(offset));
    for (char& c : b) {
      const unsigned r = g() % 100;
      if (r < 3) c = "ACGT"[g() % 4];
      else if (r < 4) c = "RYN"[g() % 3];
      else if (r < 5) c = '-';
    }
    auto s = std::make_unique<TBrikObjEx>();
    s->SetNoOfBases(static_cast<int>(b.size()));
    s->SetBases(b);
    s->SetFileNameParent("/bench/read" + std::to_string(l) + ".ab1");
    s->SetAsmOffset(offset);
    for (int i = 1; i <= s->NoOfBases(); ++i) s->setQV(i, static_cast<int>(5 + g() % 60));
    s->SetGoodRegion(10, s->NoOfBases() - 10);
    job->Add(std::move(s));
  }
  return job;
}

// Columns gathered a block at a time, line by line: each line's cells of the block are read in
// memory order into one caller per column, so the walk stays cache-friendly.
void BM_ConsensusByBlocks(benchmark::State& state) {
  constexpr int Block = 64;
  auto job = MakeJob();
  std::vector<TConsensor> c(Block);
  for (TConsensor& k : c) k.Mode = static_cast<TAlignmentMode>(state.range(0));
  const int cols = job->CellCount();
  int unsolved = 0;
  for (auto _ : state) {
    unsolved = 0;
    for (int from = 0; from < cols; from += Block) {
      const int to = std::min(from + Block, cols);  // exclusive
      for (int col = from; col < to; ++col) c[static_cast<size_t>(col - from)].Clear();
      for (int l = 0; l < job->Count(); ++l) {
        const TBrikObjEx& s = *job->getBrk(l);
        const int first = std::max(from, s.AsmOffset()), last = std::min(to - 1, s.AsmEnd());
        for (int col = first; col <= last; ++col) {
          const RCell cell = s.Cell(col - s.AsmOffset() + 1);
          if (!cell.Trimmed) c[static_cast<size_t>(col - from)].AddBase(cell);
        }
      }
      for (int col = from; col < to; ++col) {
        TConsensor& k = c[static_cast<size_t>(col - from)];
        k.Column = col;
        unsolved += k.Consens().MismStatus == msMisUnsolved;
      }
    }
    benchmark::DoNotOptimize(unsolved);
  }
  state.counters["unsolved"] = unsolved;
}
BENCHMARK(BM_ConsensusByBlocks)->Arg(alAssembly)->Arg(alMutSame1)->Arg(alMutDiff5)->Unit(benchmark::kMillisecond);

// The caller alone, on columns gathered beforehand.
void BM_ConsensOnly(benchmark::State& state) {
  auto job = MakeJob();
  const int cols = job->CellCount();
  std::vector<std::vector<RCell>> columns(static_cast<size_t>(cols));
  {
    TConsensor g;
    for (int col = 0; col < cols; ++col) {
      g.Clear();
      for (int l = 0; l < job->Count(); ++l) {
        const TBrikObjEx& s = *job->getBrk(l);
        const int p = col - s.AsmOffset() + 1;
        if (p < 1 || p > s.NoOfBases() || s.getBaseGr(p)) continue;
        columns[static_cast<size_t>(col)].push_back(s.Cell(p));
      }
    }
  }
  TConsensor c;
  c.Mode = static_cast<TAlignmentMode>(state.range(0));
  for (auto _ : state) {
    int unsolved = 0;
    for (int col = 0; col < cols; ++col) {
      c.Clear();
      for (const RCell& x : columns[static_cast<size_t>(col)]) c.AddBase(x);
      unsolved += c.Consens().MismStatus == msMisUnsolved;
    }
    benchmark::DoNotOptimize(unsolved);
  }
}
BENCHMARK(BM_ConsensOnly)->Arg(alAssembly)->Arg(alMutSame1)->Unit(benchmark::kMillisecond);
// Gathered through the job's checked per-cell accessors, column by column.
void BM_ConsensusByAccessors(benchmark::State& state) {
  auto job = MakeJob();
  TConsensor c;
  const int cols = job->CellCount();
  for (auto _ : state) {
    int unsolved = 0;
    for (int col = 0; col < cols; ++col) {
      c.Clear();
      for (int l = 0; l < job->Count(); ++l)
        if (job->CellIsNotBlank(col, l)) c.AddBase(job->Cell(col, l));
      unsolved += c.Consens().MismStatus == msMisUnsolved;
    }
    benchmark::DoNotOptimize(unsolved);
  }
}
BENCHMARK(BM_ConsensusByAccessors)->Unit(benchmark::kMillisecond);

}  // namespace
