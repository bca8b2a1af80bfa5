// Project file of 100 real reads (the 16 reads of the shared test data, each loaded several
// times): saving, loading, and the two together. Target: save + load under 100 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AsmJobDisk.h"
#include "TestData.h"

namespace {

// Number of sample loads into the job. The folder's files are used in turn, so with 16 files (100
// = 6 × 16 + 4) the first four in iteration order are loaded seven times and the rest six.
constexpr int Reads = 100;

// Shared by all three benchmarks. Ok is true only when every load and the first save succeeded,
// and Dir keeps the temporary folder that holds Path for the program's run.
struct TFixture {
  std::unique_ptr<TAsmJobPersist> Job;
  std::unique_ptr<testsupport::TempDir> Dir;
  std::string Path;
  bool Ok = false;
};

TFixture& Fixture() {
  static TFixture f = [] {
    TFixture r;
    const std::string folder = testsupport::TestDataFile("abif/contigs");
    // Any early return leaves Ok false, so each benchmark skips instead of timing a partial job.
    if (!std::filesystem::is_directory(folder)) return r;
    std::vector<std::string> files;
    // Every entry of the folder is taken, whatever its extension; one that does not load ends the
    // setup with Ok false.
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path().string());
    if (files.empty()) return r;
    r.Job = std::make_unique<TAsmJobPersist>();
    for (int i = 0; i < Reads; ++i)
      if (r.Job->LoadSample(files[static_cast<size_t>(i) % files.size()]) != 1) return r;
    r.Dir = std::make_unique<testsupport::TempDir>();
    r.Path = r.Dir->str() + "Bench.CorvoProj";
    r.Ok = r.Job->SaveToFile(r.Path);
    return r;
  }();
  return f;
}

void BM_ProjectSave(benchmark::State& state) {
  TFixture& f = Fixture();
  if (!f.Ok) return state.SkipWithError("shared test data not found");
  // Each round overwrites the same file, so the bytes counter reports the size of the last save.
  for (auto _ : state) benchmark::DoNotOptimize(f.Job->SaveToFile(f.Path));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(f.Path));
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond);

void BM_ProjectLoad(benchmark::State& state) {
  TFixture& f = Fixture();
  if (!f.Ok) return state.SkipWithError("shared test data not found");
  // One job is reused across rounds; the lines counter reports what the last load left in it.
  TAsmJobPersist job;
  for (auto _ : state) benchmark::DoNotOptimize(job.LoadFromFile(f.Path));
  state.counters["lines"] = job.Count();
}
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond);

void BM_ProjectSaveAndLoad(benchmark::State& state) {
  TFixture& f = Fixture();
  if (!f.Ok) return state.SkipWithError("shared test data not found");
  TAsmJobPersist job;
  // Each round saves and then loads the same path, so the load always reads the file just written.
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.Job->SaveToFile(f.Path));
    benchmark::DoNotOptimize(job.LoadFromFile(f.Path));
  }
}
BENCHMARK(BM_ProjectSaveAndLoad)->Unit(benchmark::kMillisecond);

}  // namespace
