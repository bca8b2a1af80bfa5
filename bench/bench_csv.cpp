// Random access to cells of a large CSV text: every call must not read from the top again.
#include <benchmark/benchmark.h>

#include <string>

#include "CSV_Parser.h"

static void BM_CellRandomAccess(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::string text = "id,name,value\r\n";
  for (int i = 1; i < rows; ++i) text += std::to_string(i) + ",\"name, " + std::to_string(i) + "\"," + std::to_string(i * 7) + "\r\n";
  TCSVFile csv(text, ',');
  csv.RowCount();  // index every record once
  unsigned x = 12345;
  for (auto _ : state) {
    x = x * 1103515245u + 12345u;
    benchmark::DoNotOptimize(csv.Cell(2, 1 + static_cast<int>(x % static_cast<unsigned>(rows - 1))));
  }
}
BENCHMARK(BM_CellRandomAccess)->Arg(1000)->Arg(100000);
