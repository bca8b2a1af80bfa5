// Sample import: the 16 contig reads of the shared test data through the universal importer
// with the whole post-import work (reads per second), and the sample container written and
// read back (bytes per second). The data folder comes from SUITE_TESTDATA or the build default.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ImporterUnivRec.h"
#include "TestData.h"
#include "cStreamMem.h"

namespace {

const std::vector<std::string>& ContigReads() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> out;
    for (const char* id : {"ACHLO006-09", "ACHLO007-09", "ACHLO040-09", "ACHLO041-09", "RBNII384-13", "RBNII395-13",
                           "RBNII396-13", "RBNII397-13"})
      for (const char* dir : {"_1_F", "_2_R"}) {
        const std::string f = testsupport::TestDataFile(std::string("abif/contigs/Achl_") + id + dir + ".ab1");
        if (!f.empty()) out.push_back(f);
      }
    return out;
  }();
  return files;
}

void BM_ImportContigReads(benchmark::State& state) {
  const auto& files = ContigReads();
  if (files.empty()) {
    state.SkipWithError("shared test data absent");
    return;
  }
  for (auto _ : state) {
    for (const std::string& f : files) {
      TUniversalImporter imp;
      if (imp.AppendSamples(f, true) != 1) state.SkipWithError("a read did not import");
      std::unique_ptr<TBrikObjEx> s = imp.TakeBrk(0);
      benchmark::DoNotOptimize(s->NoOfGoodBases());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}
BENCHMARK(BM_ImportContigReads)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_ContainerWriteRead(benchmark::State& state) {
  const auto& files = ContigReads();
  if (files.empty()) {
    state.SkipWithError("shared test data absent");
    return;
  }
  std::vector<std::unique_ptr<TBrikObjEx>> samples;
  for (const std::string& f : files) {
    TUniversalImporter imp;
    if (imp.AppendSamples(f, true) == 1) samples.push_back(imp.TakeBrk(0));
  }
  int64_t bytes = 0;
  for (auto _ : state) {
    for (auto& s : samples) {
      TVantorMemStream m;
      s->WriteToStream(m);
      m.SetPosition(0);
      TBrikObjEx back;
      if (back.ReadFromStream(m) != 0) state.SkipWithError("a record did not read back");
      bytes += m.Size();
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ContainerWriteRead)->Unit(benchmark::kMillisecond);

}  // namespace
