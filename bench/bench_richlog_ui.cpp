// Appending log lines to the on-screen log during a batch: 50,000 lines must stay under a
// second, the events of the window thread processed at the end as a batch would.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

#include "VantorLog.h"
#include "VantorRichLog.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_richlog_ui";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Never destroyed: Qt objects must not be torn down by the exit handlers.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// range(0): lines; range(1): events processed after every so many lines (0: only at the end),
// as a batch does between its steps to keep the windows alive.
void BM_RichLogAppend(benchmark::State& state) {
  App();
  const int lines = static_cast<int>(state.range(0));
  const int eventsEvery = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = std::make_unique<TRichLog>();
    TRichLog& log = *screen;
    log.resize(800, 400);
    log.show();
    QApplication::processEvents();
    TRamLog ram;  // as a job's log attached to the Project Manager's screen log
    ram.RichLog = &log;
    state.ResumeTiming();
    for (int i = 0; i < lines; ++i) {
      switch (i % 4) {
        case 0: ram.AddInfo("Sample " + std::to_string(i) + ".ab1 imported: 812 bases, QV 20 range 34..780"); break;
        case 1: ram.AddHint("Trimmed 33 bases at the start, 32 at the end"); break;
        case 2: ram.AddWarn("Double peak at base " + std::to_string(i)); break;
        default: ram.AddBold("Contig " + std::to_string(i / 4)); break;
      }
      if (eventsEvery && i % eventsEvery == 0) QApplication::processEvents();
    }
    QApplication::processEvents();
    benchmark::DoNotOptimize(log.document()->blockCount());
    state.PauseTiming();  // freeing the control is not part of appending
    ram.RichLog = nullptr;
    screen.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_RichLogAppend)
    ->Args({50000, 0})
    ->Args({50000, 100})
    ->ArgNames({"lines", "events_every"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
