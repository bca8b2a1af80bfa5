// The contig grid on a large job: 500 rows of real reads spread over 5,000 columns, with the
// first 50 reads in a stack of chromatogram viewers.
//  - full repaint of the visible cells of a grid filling a 1920 x 1080 screen: target under
//    16 ms;
//  - one cursor step (the Right key: cursor, centring, 50 linked viewers, then everything that
//    changed painted) with grid and viewers sharing the screen as the contig window splits a
//    full-HD client area (grid 40 %, viewers 30 %, the map above): target under 16 ms; the same
//    step with the viewers filling a screen of their own (about ten of them drawn): target 8 ms
//    on one core; and without viewers (the grid's own share);
//  - a mutation search that finds nothing, so it crosses every cell of the job.
// Run offscreen (QT_QPA_PLATFORM=offscreen) with the shared test data in ../shared/testdata.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "AsmJobEx.h"
#include "ChromaSupport.h"
#include "ContigGrid.h"
#include "TestData.h"
#include "cStreamMem.h"

namespace {

constexpr int kRows = 500;
constexpr int kColumns = 5000;
constexpr int kViewers = 50;

struct Scene {
  std::unique_ptr<TChromaSupport> Stack;
  std::unique_ptr<TContigGrid> Grid;
};

// 16 real reads imported once, each cloned through the sample container into many lines.
std::unique_ptr<TAsmJob> BuildJob() {
  const std::string dir = testsupport::TestDataFile("abif/contigs");
  if (dir.empty() || !std::filesystem::exists(dir)) return nullptr;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".ab1") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  TAsmJob loader;
  loader.InvalidFileOp = opNothing;
  std::vector<TVantorMemStream> records;
  int longest = 0;
  for (const std::string& f : files) {
    if (loader.LoadSample(f) != 1) continue;
    TBrikObjEx* s = loader.getBrk(loader.Count() - 1);
    records.emplace_back();
    s->WriteToStream(records.back());
    longest = std::max(longest, s->NoOfBases());
  }
  if (records.empty()) return nullptr;

  auto job = std::make_unique<TAsmJob>();
  job->BaseColorA = 0x00A000;
  job->BaseColorC = 0xFF0000;
  job->BaseColorT = 0x0000FF;
  job->BaseColorN = job->BaseColorGap = 0x808080;
  const double step = static_cast<double>(kColumns - longest) / (kRows - 1);
  for (int i = 0; i < kRows; ++i) {
    TVantorMemStream& r = records[static_cast<size_t>(i) % records.size()];
    r.SetPosition(0);
    auto s = std::make_unique<TBrikObjEx>();
    if (s->ReadFromStream(r) != brkex::rrOk) return nullptr;
    s->SetAsmOffset(static_cast<int>(i * step));
    job->AssignJobColors(*s);
    job->Add(std::move(s));
  }
  // The contig: the first line's letter wherever one covers the column, a mismatch every 97.
  const int cells = job->CellCount();
  std::string bases(static_cast<size_t>(cells), '.');
  for (int l = job->Count() - 1; l >= 0; --l) {
    const TBrikObjEx& s = *job->getBrk(l);
    for (int b = 1; b <= s.NoOfBases(); ++b) bases[static_cast<size_t>(s.AsmOffset() + b - 1)] = s.getBase(b);
  }
  auto contig = std::make_unique<TBrikObjEx>();
  contig->SetNoOfBases(cells);
  contig->SetBases(bases);
  contig->SetFileNameParent("/bench/Contig.fasta");
  contig->IsContig = true;
  job->AssignJobColors(*contig);
  for (int c = 97; c <= cells; c += 97) contig->setMismatch(c, msMisUnsolved);
  job->Add(std::move(contig));
  for (int l = 0; l < job->Count(); ++l) job->getBrk(l)->ComputeColor();
  return job;
}

Scene* TheScene() {
  static Scene* scene = [] {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_contiggrid_ui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    auto* s = new Scene;
    std::unique_ptr<TAsmJob> job = BuildJob();
    if (!job) return s;
    TAsmJob* j = job.get();
    s->Stack = std::make_unique<TChromaSupport>();
    s->Stack->resize(1920, 1080);
    for (int l = 0; l < kViewers; ++l) s->Stack->CreateNewViewer(j->getBrk(l));
    s->Stack->show();
    s->Grid = std::make_unique<TContigGrid>();
    s->Grid->resize(1920, 1080);
    s->Grid->show();
    s->Grid->SetAsmJob(std::move(job));
    s->Grid->SetChromaSupport(s->Stack.get());
    TContigGrid& g = *s->Grid;
    g.ResetGrid();
    g.SetRowCount(j->InputLines() + 2);
    for (int l = 0; l < j->InputLines(); ++l) g.AssignBrk(j->getBrk(l), l);
    g.AssignBrk(j->Contig(), g.RowCount() - 1);
    g.PutRulerLine();
    g.SimulateClick();
    g.resize(1920, 1080);  // a window of its own size, not the height of all rows
    g.SetRow(10);
    g.SetCursorPos(400);
    g.CenterGridOnCursor();
    QApplication::processEvents();
    return s;
  }();
  return scene;
}

bool Ready(benchmark::State& state) {
  Scene* s = TheScene();
  if (!s->Grid) {
    state.SkipWithError("the shared test data (abif/contigs) is absent");
    return false;
  }
  return true;
}

void BM_VisibleRepaint(benchmark::State& state) {
  if (!Ready(state)) return;
  TContigGrid& g = *TheScene()->Grid;
  g.resize(1920, 1080);
  QApplication::processEvents();
  for (auto _ : state) g.viewport()->repaint();
  state.counters["cells"] = static_cast<double>(g.VisibleColCount()) * g.VisibleRowCount();
  state.counters["columns"] = g.ColCount() - 1;
  state.counters["rows"] = g.RowCount();
}

// Right until 300 columns on, then Left back: each step moves the cursor, centres the grid,
// puts 50 viewers on their base (unless unlinked) and paints what changed.
void CursorSteps(benchmark::State& state, bool Linked, int StackHeight) {
  if (!Ready(state)) return;
  Scene& s = *TheScene();
  TContigGrid& g = *s.Grid;
  g.LinkScrolls = Linked;
  g.resize(1920, 432);
  s.Stack->resize(1920, StackHeight);
  const int from = 400, to = 700;
  g.SetCursorPos(from);
  g.CenterGridOnCursor();
  QApplication::processEvents();
  bool right = true;
  for (auto _ : state) {
    if (g.CursorPos() >= to) right = false;
    if (g.CursorPos() <= from) right = true;
    QKeyEvent key(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&g, &key);
    QApplication::processEvents();
  }
  state.counters["viewers"] = Linked ? s.Stack->NrOfDisplays() : 0;
  g.LinkScrolls = true;
}

void BM_CursorStepWith50Viewers(benchmark::State& state) { CursorSteps(state, true, 324); }
void BM_CursorStepWith50ViewersFullScreenStack(benchmark::State& state) { CursorSteps(state, true, 1080); }
void BM_CursorStepGridOnly(benchmark::State& state) { CursorSteps(state, false, 324); }

void BM_MutationSearchAcrossTheJob(benchmark::State& state) {
  if (!Ready(state)) return;
  TContigGrid& g = *TheScene()->Grid;
  g.SetCursorPos(1);
  int found = 0;
  for (auto _ : state) found = g.FindNextMut();
  state.counters["found"] = found;
}

BENCHMARK(BM_VisibleRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CursorStepWith50Viewers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CursorStepWith50ViewersFullScreenStack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CursorStepGridOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MutationSearchAcrossTheJob)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
