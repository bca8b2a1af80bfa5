// Traceview on a folder of 500 reads (copies of the shared contig reads, made here): time to
// the first painted chromatogram, time until every read is loaded, peak memory, and the cost of
// moving all 500 cursors with the shared scroll bar. Targets: first paint under 1 s, all loaded
// under 5 s, under 1 GB.
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ChromaSupport.h"
#include "ChromaViewer.h"
#include "FormMain.h"
#include "TestData.h"
#include "cIO.h"

namespace fs = std::filesystem;

namespace {

constexpr int kReads = 500;

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_traceview_ui";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The folder of copies and a scratch home for the settings, made once; "" without test data.
const std::string& Folder() {
  static testsupport::TempDir* home = new testsupport::TempDir;
  static std::string folder = [] {
    const std::string src = testsupport::TestDataDir() + "/abif/contigs";
    if (testsupport::TestDataDir().empty() || !fs::is_directory(src)) return std::string();
    std::vector<fs::path> reads;
    for (const auto& e : fs::directory_iterator(src))
      if (e.path().extension() == ".ab1") reads.push_back(e.path());
    std::sort(reads.begin(), reads.end());
    const fs::path dir = home->path() / "reads";
    fs::create_directories(dir);
    for (int i = 0; i < kReads; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "read%03d.ab1", i);
      fs::copy_file(reads[static_cast<size_t>(i) % reads.size()], dir / name);
    }
    setenv("HOME", home->path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home->path() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home->path() / "data").c_str(), 1);
    fs::create_directories(home->path() / "data/Traceview");
    testsupport::WriteAll(home->path() / "data/Traceview/Traceview.ini", "[User]\n");
    AppName = traceview::kAppName;
    return dir.string() + "/";
  }();
  return folder;
}

double PeakRssMB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Notes the first paint of a chromatogram's drawing surface.
class TFirstPaint : public QObject {
public:
  bool Painted = false;
  bool eventFilter(QObject* Watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && Watched->parent() && qobject_cast<TChromaDisplay*>(Watched->parent()))
      Painted = true;
    return false;
  }
};

std::unique_ptr<traceview::TMainForm> NewForm() {
  auto form = std::make_unique<traceview::TMainForm>();
  form->resize(1280, 900);
  return form;
}

// The application and the folder; false (the benchmark skipped) without the shared reads.
bool Ready(benchmark::State& state) {
  App();
  if (!Folder().empty()) return true;
  state.SkipWithError("shared test data absent: abif/contigs");
  return false;
}

// A window with the whole folder loaded.
std::unique_ptr<traceview::TMainForm> LoadedForm() {
  auto form = NewForm();
  form->LateInitialize(QString::fromStdString(Folder()));
  while (form->Loading()) QApplication::processEvents();
  return form;
}

void BM_TraceviewOpenFolder(benchmark::State& state) {
  if (!Ready(state)) return;
  double firstPaint = 0, allLoaded = 0;
  int viewers = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = NewForm();
    TFirstPaint probe;
    qApp->installEventFilter(&probe);
    state.ResumeTiming();
    QElapsedTimer t;
    t.start();
    // The program's start: window shown, then the folder of the command line.
    form->LateInitialize(QString::fromStdString(Folder()));
    while (!probe.Painted) QApplication::processEvents();
    firstPaint = static_cast<double>(t.nsecsElapsed()) / 1e6;
    while (form->Loading()) QApplication::processEvents();
    QApplication::processEvents();
    allLoaded = static_cast<double>(t.nsecsElapsed()) / 1e6;
    state.PauseTiming();
    qApp->removeEventFilter(&probe);
    viewers = form->CromSuport->NrOfDisplays();
    form.reset();
    state.ResumeTiming();
  }
  state.counters["viewers"] = viewers;
  state.counters["first_paint_ms"] = firstPaint;
  state.counters["all_loaded_ms"] = allLoaded;
  state.counters["peak_rss_MB"] = PeakRssMB();
}
BENCHMARK(BM_TraceviewOpenFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

// One step of the shared scroll bar with every viewer following, painted.
void BM_TraceviewScrollAll(benchmark::State& state) {
  if (!Ready(state)) return;
  auto form = LoadedForm();
  int pos = 1;
  for (auto _ : state) {
    pos = pos % 600 + 7;
    form->scrlBasPos->setValue(pos);
    QApplication::processEvents();
  }
  state.counters["viewers"] = form->CromSuport->NrOfDisplays();
}
BENCHMARK(BM_TraceviewScrollAll)->Unit(benchmark::kMillisecond);

// Scrolling down through the stack a page at a time, painted.
void BM_TraceviewScrollStack(benchmark::State& state) {
  if (!Ready(state)) return;
  auto form = LoadedForm();
  QScrollBar* bar = form->CromSuport->verticalScrollBar();
  for (auto _ : state) {
    bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
    QApplication::processEvents();
  }
}
BENCHMARK(BM_TraceviewScrollStack)->Unit(benchmark::kMillisecond);

}  // namespace
