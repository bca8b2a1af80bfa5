// Whole assemblies of simulated reads: 96 overlapping reads of an 8 kb region, 48 separate
// forward/reverse pairs (one job each, as a batch runs them), and 8 reads against a 20 kb
// reference. Time is the driver's run (reading the files is left out); "peak heap" is the
// largest heap the run took on top of the loaded job.
//
// The reads come from the shared simulator (../shared/tools/simsanger.py), run once with
// /usr/bin/python3 into a temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AsmJobEx.h"
#include "BenchHeap.h"
#include "TestData.h"
#include "VantorSpawn.h"
#include "VantorStringList.h"
#include "cIO.h"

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

using TLoader = std::function<void(std::vector<std::unique_ptr<TAsmJob>>& Jobs, const testsupport::TempDir& Out)>;

// Each iteration loads fresh jobs with the clock stopped and runs them with it going; the heap
// counter reports the largest heap the runs took on top of the loaded jobs.
void RunBenchmark(benchmark::State& State, const TLoader& Load, size_t Reads) {
  TSimulated& sim = Simulated();
  if (!sim.Why.empty()) return State.SkipWithError(sim.Why.c_str());
  testsupport::TempDir out;
  size_t peak = 0;
  for (auto _ : State) {
    State.PauseTiming();
    std::vector<std::unique_ptr<TAsmJob>> jobs;
    Load(jobs, out);
    const size_t base = benchheap::gLive.load();
    benchheap::gPeak = base;
    State.ResumeTiming();
    for (const auto& job : jobs)
      if (!job->StartAssembly()) State.SkipWithError("a job did not assemble");
    State.PauseTiming();
    peak = std::max(peak, benchheap::gPeak.load() - base);
    jobs.clear();
    State.ResumeTiming();
  }
  State.counters["peak heap MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  State.counters["reads"] = static_cast<double>(Reads);
}

void BM_Tiled96Reads(benchmark::State& state) {
  RunBenchmark(state, [](auto& Jobs, const auto& Out) {
    Jobs.push_back(NewJob(Out, alAssembly));
    Jobs.back()->LoadSamples(FilesOf(Simulated().Tiled.str(), "T001_"));
  }, 96);
}
BENCHMARK(BM_Tiled96Reads)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_48SeparatePairs(benchmark::State& state) {
  RunBenchmark(state, [](auto& Jobs, const auto& Out) {
    for (int s = 1; s <= 48; ++s) {
      char name[16];
      std::snprintf(name, sizeof name, "S%03d_", s);
      Jobs.push_back(NewJob(Out, alAssembly));
      Jobs.back()->LoadSamples(FilesOf(Simulated().Pairs.str(), name));
    }
  }, 96);
}
BENCHMARK(BM_48SeparatePairs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Reference20kb8Reads(benchmark::State& state) {
  RunBenchmark(state, [](auto& Jobs, const auto& Out) {
    Jobs.push_back(NewJob(Out, alMutSame2));
    Jobs.back()->LoadReference(Simulated().Reference.str() + "reference.fasta");
    Jobs.back()->LoadSamples(FilesOf(Simulated().Reference.str(), "S00"));
  }, 8);
}
BENCHMARK(BM_Reference20kb8Reads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
