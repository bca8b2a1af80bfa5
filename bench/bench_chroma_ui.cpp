// The chromatogram stack as users work with it: 200 real reads in a 1920 x 1080 stack.
//  - full repaint of the visible viewers (every one drawn anew, then shown): target 8 ms;
//  - scrolling by a third of a viewer and painting what shows;
//  - one cursor move across all 200 viewers, as the contig grid makes it, then painting:
//    target 10 ms.
// Targets are for one core (taskset -c N).
// Run offscreen (QT_QPA_PLATFORM=offscreen) with the shared test data in ../shared/testdata.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "../Sanger/ui/tests/ChromaReads.h"
#include "ChromaSupport.h"
#include "TestData.h"

namespace {

struct Scene {
  QImage Cursor, Qv;
  std::vector<std::unique_ptr<TBrikAbstractSnp>> Reads;
  std::unique_ptr<TChromaSupport> Stack;
};

// Built once: the application, the shared bitmaps, the reads and the stack.
Scene* TheScene() {
  static Scene* scene = [] {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_chroma_ui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    auto* s = new Scene;
    TChromaDisplay::SetCursor(&s->Cursor);
    TChromaDisplay::SetQvBitmap(&s->Qv);
    TChromaDisplay::CreateCursorBitmap();
    TChromaDisplay::CreateQvBitmap();
    const std::string dir = testsupport::TestDataFile("abif/contigs");
    if (dir.empty()) return s;
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".ab1") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    s->Stack = std::make_unique<TChromaSupport>();
    s->Stack->resize(1920, 1080);
    s->Stack->show();
    for (int i = 0; i < 200 && !files.empty(); ++i) {
      auto r = chromareads::LoadAbif(files[static_cast<size_t>(i) % files.size()]);
      if (!r) continue;
      s->Reads.push_back(std::move(r));
      s->Stack->CreateNewViewer(s->Reads.back().get());
    }
    QApplication::processEvents();
    return s;
  }();
  return scene;
}

bool Ready(benchmark::State& state) {
  Scene* s = TheScene();
  if (!s->Stack || s->Stack->NrOfDisplays() != 200) {
    state.SkipWithError("the shared test data (abif/contigs) is absent");
    return false;
  }
  return true;
}

// Every viewer on screen drawn anew and shown; the number of viewers drawn.
[[gnu::noinline]] int RepaintVisible(TChromaSupport& st) {
  int visible = 0;
  for (int i = 0; i < st.NrOfDisplays(); ++i) {
    TChromaDisplay* v = st.GetChroma(i);
    if (!v->ScrnVisible()) continue;
    ++visible;
    v->DrawChroma();
  }
  st.viewport()->repaint();
  return visible;
}

void BM_FullRepaintOfVisibleViewers(benchmark::State& state) {
  if (!Ready(state)) return;
  TChromaSupport& st = *TheScene()->Stack;
  st.verticalScrollBar()->setValue(0);
  int visible = 0;
  for (auto _ : state) visible = RepaintVisible(st);
  state.counters["visible"] = visible;
}

void BM_ScrollAndPaint(benchmark::State& state) {
  if (!Ready(state)) return;
  TChromaSupport& st = *TheScene()->Stack;
  QScrollBar* bar = st.verticalScrollBar();
  int value = 0;
  for (auto _ : state) {
    value += 35;
    if (value > bar->maximum()) value = 0;
    bar->setValue(value);
    st.viewport()->repaint();
  }
}

// The contig grid's cursor move: every viewer to one column, then what shows is painted.
[[gnu::noinline]] void MoveCursors(TChromaSupport& st, int Column) {
  for (int i = 0; i < st.NrOfDisplays(); ++i) st.GetChroma(i)->SetCursPos(Column);
  st.viewport()->repaint();
}

void BM_CursorMoveAcrossAllViewers(benchmark::State& state) {
  if (!Ready(state)) return;
  TChromaSupport& st = *TheScene()->Stack;
  st.verticalScrollBar()->setValue(0);
  int column = 50;
  for (auto _ : state) {
    column = column >= 600 ? 50 : column + 1;
    MoveCursors(st, column);
  }
}

BENCHMARK(BM_FullRepaintOfVisibleViewers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CursorMoveAcrossAllViewers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
