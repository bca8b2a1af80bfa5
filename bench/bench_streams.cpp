// Sequential 1 GB write and read through the cached file streams (from the page cache).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "StreamBuff.h"

namespace {

// 2^30 = 1,073,741,824 bytes, the amount each iteration moves and reports as bytes processed.
const int64_t kSize = int64_t(1) << 30;

std::string BenchFile() {
  return (std::filesystem::temp_directory_path() / "suite-bench-stream.bin").string();
}

void BM_WriteStream(benchmark::State& state) {
  const size_t chunk = static_cast<size_t>(state.range(0));
  std::vector<char> buf(chunk, 'x');
  for (auto _ : state) {
    // The constructor truncates the file and the destructor flushes the tail. With 4-byte chunks
    // and the default 32768-byte cache, that is 268,435,456 Write calls but only 32,768 flushes.
    TWriteCachedStream w(BenchFile());
    for (int64_t done = 0; done < kSize; done += static_cast<int64_t>(chunk)) w.Write(buf.data(), static_cast<int64_t>(chunk));
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_ReadStream(benchmark::State& state) {
  const size_t chunk = static_cast<size_t>(state.range(0));
  std::vector<char> buf(chunk);
  for (auto _ : state) {
    TReadCachedStream r(BenchFile());
    // Read returns 0 only once nothing is left in the view or a read failed, which ends the loop.
    while (r.Read(buf.data(), static_cast<int64_t>(chunk)) > 0) {
    }
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}

// The 1 GB file goes when the program ends.
struct RemoveBenchFile {
  // A namespace-scope object is destroyed at program exit, after every benchmark has run; a
  // missing file only makes remove fail quietly.
  ~RemoveBenchFile() { std::remove(BenchFile().c_str()); }
} gRemoveBenchFile;

}  // namespace

// The read benchmark runs after this one and reads the file this one left behind.
BENCHMARK(BM_WriteStream)->Arg(4)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadStream)->Arg(4)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(1);
