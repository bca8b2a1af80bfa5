// Whole assemblies of simulated reads: 96 overlapping reads of an 8 kb region, 48 separate
// forward/reverse pairs (one job each, as a batch runs them), and 8 reads against a 20 kb
// reference. Time is the driver's run (reading the files is left out); "peak heap" is the
// largest heap the run took on top of the loaded job.
//
// The reads come from the shared simulator (../shared/tools/simsanger.py), run once with
// /usr/bin/python3 into a temporary folder.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AsmJobEx.h"
#include "TestData.h"
#include "VantorSpawn.h"
#include "VantorStringList.h"
#include "cIO.h"

namespace {

std::atomic<size_t> gLive{0}, gPeak{0};

void Count(void* p) {
  if (!p) return;
  const size_t now = gLive += malloc_usable_size(p);
  size_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

// Counting replacements of the global allocator, so the peak heap of a run can be reported.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  Count(p);
  return p;
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
  if (p) gLive -= malloc_usable_size(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace fs = std::filesystem;

namespace {

// The simulator's output folders, made once per program run.
struct TSimulated {
  std::string Why;  // empty when the folders are there
  testsupport::TempDir Tiled, Pairs, Reference;

  TSimulated() {
    const std::string tool = testsupport::TestDataDir().empty()
                                 ? ""
                                 : fs::path(testsupport::TestDataDir() + "/../tools/simsanger.py").lexically_normal().string();
    if (tool.empty() || !fs::exists(tool)) {
      Why = "the simulator (../shared/tools/simsanger.py) is absent";
      return;
    }
    if (!fs::exists("/usr/bin/python3")) {
      Why = "no /usr/bin/python3";
      return;
    }
    const auto run = [&](const testsupport::TempDir& Out, std::vector<std::string> Args) {
      std::vector<std::string> argv = {"/usr/bin/python3", tool, "--out", Out.str()};
      argv.insert(argv.end(), Args.begin(), Args.end());
      return vantor::RunProgram(argv, 600000) == 0;
    };
    if (!run(Tiled, {"--tiled", "96", "--ref-length", "8000"}) || !run(Pairs, {"--specimens", "48"}) ||
        !run(Reference, {"--specimens", "4", "--ref-length", "20000"}))
      Why = "the simulator failed";
  }
};

TSimulated& Simulated() {
  static TSimulated s;
  return s;
}

std::unique_ptr<TAsmJob> NewJob(const testsupport::TempDir& Out, TAlignmentMode Mode) {
  auto job = std::make_unique<TAsmJob>();
  job->ProjName = Out.str() + "Bench.CorvoProj";
  job->ContigPrefix = "Contig_";
  job->ContigExt = ".fasta";
  job->InvalidFileOp = opNothing;
  job->AlignmentMode = Mode;
  return job;
}

TTSL FilesOf(const std::string& Folder, const std::string& Prefix) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Folder)) {
    const std::string n = e.path().filename().string();
    if (n.starts_with(Prefix) && n.ends_with(".scf")) names.push_back(e.path().string());
  }
  std::sort(names.begin(), names.end());
  TTSL files;
  for (const std::string& n : names) files.Add(n);
  return files;
}

// Runs the loaded jobs, with the clock and the heap counter on for the runs only.
void RunJobs(benchmark::State& State, const std::vector<std::unique_ptr<TAsmJob>>& Jobs, size_t& Peak) {
  const size_t base = gLive.load();
  gPeak = base;
  for (const auto& job : Jobs)
    if (!job->StartAssembly()) State.SkipWithError("a job did not assemble");
  Peak = std::max(Peak, gPeak.load() - base);
}

void Report(benchmark::State& State, size_t Peak, size_t Reads) {
  State.counters["peak heap MB"] = static_cast<double>(Peak) / (1024.0 * 1024.0);
  State.counters["reads"] = static_cast<double>(Reads);
}

void BM_Tiled96Reads(benchmark::State& state) {
  TSimulated& sim = Simulated();
  if (!sim.Why.empty()) return state.SkipWithError(sim.Why.c_str());
  const TTSL files = FilesOf(sim.Tiled.str(), "T001_");
  testsupport::TempDir out;
  size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<TAsmJob>> jobs;
    jobs.push_back(NewJob(out, alAssembly));
    jobs.back()->LoadSamples(files);
    state.ResumeTiming();
    RunJobs(state, jobs, peak);
    state.PauseTiming();
    jobs.clear();
    state.ResumeTiming();
  }
  Report(state, peak, static_cast<size_t>(files.Count()));
}
BENCHMARK(BM_Tiled96Reads)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_48SeparatePairs(benchmark::State& state) {
  TSimulated& sim = Simulated();
  if (!sim.Why.empty()) return state.SkipWithError(sim.Why.c_str());
  testsupport::TempDir out;
  size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<TAsmJob>> jobs;
    for (int s = 1; s <= 48; ++s) {
      char name[16];
      std::snprintf(name, sizeof name, "S%03d_", s);
      jobs.push_back(NewJob(out, alAssembly));
      jobs.back()->LoadSamples(FilesOf(sim.Pairs.str(), name));
    }
    state.ResumeTiming();
    RunJobs(state, jobs, peak);
    state.PauseTiming();
    jobs.clear();
    state.ResumeTiming();
  }
  Report(state, peak, 96);
}
BENCHMARK(BM_48SeparatePairs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Reference20kb8Reads(benchmark::State& state) {
  TSimulated& sim = Simulated();
  if (!sim.Why.empty()) return state.SkipWithError(sim.Why.c_str());
  const TTSL files = FilesOf(sim.Reference.str(), "S00");
  testsupport::TempDir out;
  size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<TAsmJob>> jobs;
    jobs.push_back(NewJob(out, alMutSame2));
    jobs.back()->LoadReference(sim.Reference.str() + "reference.fasta");
    jobs.back()->LoadSamples(files);
    state.ResumeTiming();
    RunJobs(state, jobs, peak);
    state.PauseTiming();
    jobs.clear();
    state.ResumeTiming();
  }
  Report(state, peak, static_cast<size_t>(files.Count()));
}
BENCHMARK(BM_Reference20kb8Reads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
