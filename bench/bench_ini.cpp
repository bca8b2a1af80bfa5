// A window saving its state: 200 keys into a settings file that already holds a few sections.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "IniFile.h"

static void BM_SaveWindowOf200Keys(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "bench_ini";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "settings.ini").string();
  {
    TIniFile seed(path);
    for (int s = 0; s < 5; ++s)
      for (int k = 0; k < 40; ++k) seed.WriteString("Other" + std::to_string(s), "Key" + std::to_string(k), "v");
  }
  int round = 0;
  for (auto _ : state) {
    TIniFile ini(path);
    for (int k = 0; k < 200; ++k) ini.WriteInteger("FrmMain", "Control" + std::to_string(k), round + k);
    ++round;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveWindowOf200Keys)->Unit(benchmark::kMillisecond);
