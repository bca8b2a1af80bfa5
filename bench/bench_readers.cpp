// Chromatogram readers: 100 real ABIF files read and written as SCF, files per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ReadABI.h"
#include "ReadSCF.h"
#include "TestData.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kFiles = 100;

// The real ABIF files that read, repeated up to kFiles paths.
const std::vector<std::string>& AbifFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> found;
    std::error_code ec;
    const std::string dir = testsupport::TestDataFile("abif");
    // Passing ec makes the first directory error end the loop. Only .ab1 and .abi files that
    // TAbiObj loads are kept.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (ext != ".ab1" && ext != ".abi") continue;
      TAbiObj a;
      if (a.LoadFromFile(it->path().string())) found.push_back(it->path().string());
    }
    // Sorted so the repeated list has the same order on every run.
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    // Cycles through the readable files until there are kFiles paths; with 16 files the first four
    // appear seven times and the rest six. The !found.empty() test keeps an empty folder from
    // reaching a modulo by zero.
    for (size_t i = 0; !found.empty() && out.size() < kFiles; ++i) out.push_back(found[i % found.size()]);
    return out;
  }();
  return files;
}

// What the sample export writes: side 1 calls, the quality of the called letter as its
// probability, trace value j - 1 of each letter as sample j.
void AbiToScf(const TAbiObj& a, TScfObj& s) {
  s.Clear();
  s.SetNrOfSamples(a.H.NrOfSamples);
  for (const TAbiTrace* t : {&a.Trace1, &a.Trace2, &a.Trace3, &a.Trace4}) {
    // A trace whose name is not A, C, G or T has no destination and is dropped.
    TWordTrace* dest = t->Name == 'A' ? &s.TraceA : t->Name == 'C' ? &s.TraceC
                     : t->Name == 'G' ? &s.TraceG : t->Name == 'T' ? &s.TraceT : nullptr;
    if (!dest) continue;
    // Copies at most as many points as the destination trace holds, so a longer source trace is
    // cut and a shorter one leaves the remaining points untouched.
    std::copy_n(t->Points.begin(), std::min<size_t>(t->Points.size(), dest->size()), dest->begin());
  }
  const TSide& side = a.Side1;
  s.SetNoOfBases(side.NrOfBases);
  for (uint32_t i = 1; i <= side.NrOfBases; ++i) {
    // The SCF base array is indexed from 1, while side 1's calls are read from index i - 1.
    TBase_v30& b = s.BaseArray[i];
    b.Base = side.BaseArray[i - 1];
    b.Ptr2Smpl = side.Ptr2Smpl[i];
    // Quality is capped at 100, and a base past the last quality value gets 0.
    const uint8_t q = i <= side.QVData.NrOfQV ? static_cast<uint8_t>(std::min<int>(side.QVData.QvMX[i], 100)) : 0;
    // Only the probability of the called letter is set; an N or any other letter sets none.
    switch (b.Base) {
      case 'A': b.prob_A = q; break;
      case 'C': b.prob_C = q; break;
      case 'G': b.prob_G = q; break;
      case 'T': b.prob_T = q; break;
      default: break;
    }
  }
  // Four characters with no terminator fill the version field, and SampleSize 2 marks two-byte
  // trace samples.
  std::memcpy(s.H.Version, "3.00", 4);
  s.H.SampleSize = 2;
}

struct ScratchDir {
  // The process id in the name keeps parallel runs out of each other's folders.
  fs::path path = fs::temp_directory_path() / ("bench_readers_" + std::to_string(::getpid()));
  ScratchDir() { fs::create_directories(path); }
  // The error_code overload of remove_all keeps cleanup from throwing in the destructor.
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

bool HaveFiles(benchmark::State& state) {
  if (!AbifFiles().empty()) return true;
  state.SkipWithError("shared test data absent: abif");
  return false;
}

void BM_ReadAbifWriteScf(benchmark::State& state) {
  if (!HaveFiles(state)) return;
  ScratchDir dir;
  const auto& files = AbifFiles();
  for (auto _ : state) {
    for (size_t i = 0; i < files.size(); ++i) {
      TAbiObj a;
      TScfObj s;
      if (!a.LoadFromFile(files[i])) state.SkipWithError("an ABIF file did not read");
      AbiToScf(a, s);
      // Output files are named by index, so each round overwrites the same set of files.
      if (!s.SaveToFile((dir.path / (std::to_string(i) + ".scf")).string())) state.SkipWithError("write failed");
    }
  }
  // Files times rounds, divided by real time, gives files per second.
  state.counters["files/s"] =
      benchmark::Counter(static_cast<double>(files.size() * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadAbifWriteScf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAbif(benchmark::State& state) {
  if (!HaveFiles(state)) return;
  const auto& files = AbifFiles();
  for (auto _ : state) {
    for (const std::string& f : files) {
      TAbiObj a;
      benchmark::DoNotOptimize(a.LoadFromFile(f));
    }
  }
  state.counters["files/s"] =
      benchmark::Counter(static_cast<double>(files.size() * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadAbif)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadScf(benchmark::State& state) {
  if (!HaveFiles(state)) return;
  ScratchDir dir;
  const auto& files = AbifFiles();
  std::vector<std::string> written;
  // The SCF files are written once before timing, with results unchecked, so the timed loop
  // measures reading only.
  for (size_t i = 0; i < files.size(); ++i) {
    TAbiObj a;
    TScfObj s;
    a.LoadFromFile(files[i]);
    AbiToScf(a, s);
    written.push_back((dir.path / (std::to_string(i) + ".scf")).string());
    s.SaveToFile(written.back());
  }
  for (auto _ : state) {
    for (const std::string& f : written) {
      TScfObj s;
      benchmark::DoNotOptimize(s.LoadFromFile(f));
    }
  }
  state.counters["files/s"] =
      benchmark::Counter(static_cast<double>(written.size() * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadScf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
