// The contig grid offscreen, on a contig assembled from a real barcode pair of the shared test
// data: what the cells show, cursor moves driving the linked viewers, navigation, search and
// jumps, keys and mouse as a user gives them, and a screenshot.
#include "ContigGrid.h"
#include "ContigJobs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>

#include "AsmJobEx.h"
#include "ChromaSupport.h"
#include "GridCursor.h"
#include "TestData.h"
#include "VantorAssert.h"

namespace fs = std::filesystem;

namespace {

// $00BBGGRR as the cells store colours.
QRgb ToRgb(uint32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Forward and reverse read of one specimen, assembled by the driver; nullptr (reason in Why)
// when the data is missing or the assembly fails.
std::unique_ptr<TAsmJob> AssemblePair(const std::string& Folder, const std::string& Specimen, std::string& Why) {
  auto job = std::make_unique<TAsmJob>();
  job->ProjName = "/nonexistent-folder/Job.CorvoProj";
  job->ContigPrefix = "Contig_";
  job->ContigExt = ".fasta";
  job->InvalidFileOp = opNothing;
  TTSL files;
  files.Add(Folder + "Achl_" + Specimen + "_1_F.ab1");
  files.Add(Folder + "Achl_" + Specimen + "_2_R.ab1");
  // Letter colours as the settings window gives them.
  job->BaseColorA = 0x00A000;
  job->BaseColorC = 0xFF0000;
  job->BaseColorG = 0x000000;
  job->BaseColorT = 0x0000FF;
  job->BaseColorN = 0x808080;
  job->BaseColorGap = 0x808080;
  job->LoadSamples(files);
  if (!job->StartAssembly() || !job->ContigExists()) {
    Why = job->Log.Text();
    return nullptr;
  }
  // The contig window computes every line's colours before it fills the grid.
  for (int l = 0; l < job->Count(); ++l) job->getBrk(l)->ComputeColor();
  return job;
}

// The grid as the contig window builds it: the job bound, the rows filled, the ruler placed,
// the first click simulated; a stack of viewers for the input lines beside it.
struct GridScene {
  std::unique_ptr<TChromaSupport> Stack;
  std::unique_ptr<TContigGrid> Grid;
  TAsmJob* Job = nullptr;

  // Filled while it is shown, or (with a Hidden size) while it is hidden at that size, as a window
  // being built has it, and shown after.
  explicit GridScene(std::unique_ptr<TAsmJob> AsmJob, bool WithViewers = true, QSize Hidden = QSize()) {
    Stack = std::make_unique<TChromaSupport>();
    Stack->resize(600, 400);
    Grid = std::make_unique<TContigGrid>();
    Grid->resize(Hidden.isValid() ? Hidden : QSize(900, 200));
    if (!Hidden.isValid()) Grid->show();
    Job = contigjobs::BindToGrid(*Grid, WithViewers ? Stack.get() : nullptr, std::move(AsmJob));
    Grid->show();
    QApplication::processEvents();
  }
  ~GridScene() {
    // The viewers hold the job's samples, which the grid frees with its job: viewers first.
    Stack->FreeAllViewers(false);
    Grid.reset();
  }
  // The input line that starts further right (its first base is not in column 1).
  int LaterLine() const {
    return Job->getBrk(0)->AsmOffset() > Job->getBrk(1)->AsmOffset() ? 0 : 1;
  }
  TChromaDisplay* Viewer(int Line) const { return Stack->GetChroma(Job->getBrk(Line)); }
  void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(Grid.get(), static_cast<Qt::Key>(K), M); }
  QPoint CellCentre(int Col, int Row) const { return Grid->CellRect(Col, Row).center(); }
  void Click(int Col, int Row, Qt::MouseButton B = Qt::LeftButton, Qt::KeyboardModifiers M = Qt::NoModifier) {
    QTest::mouseClick(Grid->viewport(), B, M, CellCentre(Col, Row));
  }
};

class ContigGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string first = testsupport::TestDataFile("abif/contigs/Achl_ACHLO006-09_1_F.ab1");
    if (first.empty() || !fs::exists(first)) GTEST_SKIP() << "test data abif/contigs is missing";
    Folder = fs::path(first).parent_path().string() + "/";
  }
  std::unique_ptr<GridScene> Scene(const std::string& Specimen = "ACHLO006-09", bool WithViewers = true) {
    std::string why;
    auto job = AssemblePair(Folder, Specimen, why);
    if (!job) ADD_FAILURE() << "assembly failed: " << why;
    return job ? std::make_unique<GridScene>(std::move(job), WithViewers) : nullptr;
  }
  // G as the single viewer of one real read, on its first view.
  void FillSingleViewer(TContigGrid& G) {
    auto job = std::make_unique<TAsmJob>();
    job->ViewerType = viSingleChroma;
    ASSERT_EQ(job->LoadSample(Folder + "Achl_ACHLO007-09_1_F.ab1"), 1) << job->Log.Text();
    job->getBrk(0)->ComputeColor();
    TBrikObjEx& b = *job->getBrk(0);
    G.SetAsmJob(std::move(job));
    G.SetIsSingleViewer(true);
    G.ResetGrid();
    G.SetRowCount(2);
    G.AssignBrk(&b, 0);
    G.PutRulerLine();
    G.SimulateClick();
    G.AdjustHeight();
  }
  std::string Folder;
};

TEST_F(ContigGridTest, CellsShowMatrixColumnCMinusOne) {
  auto s = Scene();
  ASSERT_TRUE(s);
  TContigGrid& g = *s->Grid;
  TAsmJob& job = *s->Job;
  ASSERT_EQ(g.RowCount(), job.InputLines() + 2);
  EXPECT_EQ(g.RulerLine(), job.InputLines());
  EXPECT_EQ(g.ContigLine(), g.RowCount() - 1);
  EXPECT_EQ(g.ColCount(), job.CellCount() + 1);

  // Through the painting: every cell in view is white where its line has no base in matrix
  // column c - 1, and has that base's own background where it has one.
  g.SetLeftCol(1);
  const int later = s->LaterLine();
  g.CursorPosNoUpdate(g.LineStart(later) + 60);  // the cursor column out of the cells checked
  g.SetLeftCol(1);
  const QImage shot = g.viewport()->grab().toImage();
  int based = 0, empty = 0;
  for (int row = 0; row < g.RowCount(); ++row) {
    if (row == g.RulerLine()) continue;
    const int line = g.LineToAsmLine(row);
    const TBrikObjEx& b = *job.getBrk(line);
    for (int c = g.LeftCol(); c < g.LeftCol() + g.VisibleColCount(); ++c) {
      if (c == g.CursorPos() || g.CellIsSelected(c, row)) continue;
      const QRect r = g.CellRect(c, row);
      const QRgb px = shot.pixel(r.left() + 1, r.bottom());
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << c);
      if (!job.CellHasBase(c - 1, line) || b.getBase(c - 1 - b.AsmOffset() + 1) == '.') {
        EXPECT_EQ(px, qRgb(255, 255, 255));
        ++empty;
      } else {
        EXPECT_EQ(px, ToRgb(b.getColorB(c - 1 - b.AsmOffset() + 1)));
        ++based;
      }
    }
  }
  EXPECT_GT(based, 100);
  EXPECT_GT(empty, 0) << "the later read leaves white cells at the start";
}

TEST_F(ContigGridTest, CursorMovesDriveTheLinkedViewers) {
  auto s = Scene();
  ASSERT_TRUE(s);
  TContigGrid& g = *s->Grid;
  const int later = s->LaterLine(), other = 1 - later;
  TChromaDisplay* vl = s->Viewer(later);
  TChromaDisplay* vo = s->Viewer(other);
  ASSERT_TRUE(vl && vo);
  std::vector<std::pair<int, int>> moves;
  g.OnCurPosChanged = [&](TContigGrid*, int Old, int New) { moves.push_back({Old, New}); };

  // Inside both reads: the base under the cursor column.
  const int inside = g.LineStart(later) + 40;
  g.SetCursorPos(inside);
  EXPECT_EQ(vl->CursPos(), inside - g.LineStart(later) + 1);
  EXPECT_EQ(vo->CursPos(), inside - g.LineStart(other) + 1);
  EXPECT_TRUE(vl->Geometry().CursorInsideSeq);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().second, inside);

  // Left of the later read: its viewer opens a margin; the other stays on its base.
  const int left = g.LineStart(later) - 3;
  ASSERT_GE(left, 1);
  g.SetCursorPos(left);
  EXPECT_FALSE(vl->Geometry().CursorInsideSeq);
  EXPECT_GT(vl->Geometry().SmplDeviation, 0) << "an empty margin before the first sample";
  EXPECT_EQ(vo->CursPos(), left - g.LineStart(other) + 1);

  // Past the end of the shorter-ending read: its viewer scrolls past the last base.
  const int endLine = g.LineEnd(0) < g.LineEnd(1) ? 0 : 1;
  g.SetCursorPos(g.LineEnd(endLine) + 2);
  EXPECT_FALSE(s->Viewer(endLine)->Geometry().CursorInsideSeq);
  EXPECT_GT(s->Viewer(endLine)->Geometry().SampleStart, 0);

  // Moves that leave the viewers alone.
  g.SetCursorPos(inside);
  const int before = vo->CursPos();
  g.CursorPosNoUpdate(inside + 5);
  EXPECT_EQ(g.CursorPos(), inside + 5);
  EXPECT_EQ(vo->CursPos(), before);
  g.LinkScrolls = false;
  g.SetCursorPos(inside + 9);
  EXPECT_EQ(vo->CursPos(), before);
  g.LinkScrolls = true;

  // A row change makes that row's viewer the active one; the contig has none.
  int activeRow = -1;
  TChromaDisplay* activeViewer = nullptr;
  TBrikObjEx* activeBrk = nullptr;
  g.OnActivCromChng = [&](TContigGrid*, int Row, TChromaDisplay* V) { activeRow = Row, activeViewer = V; };
  g.OnActivLineChng = [&](TContigGrid*, int, TBrikObjEx* B) { activeBrk = B; };
  ASSERT_TRUE(g.SetRow(other));
  EXPECT_EQ(activeRow, other);
  EXPECT_EQ(activeViewer, vo);
  EXPECT_EQ(s->Stack->ActiveChroma(), vo);
  EXPECT_EQ(activeBrk, s->Job->getBrk(other));
  EXPECT_EQ(g.ActiveBrk(), s->Job->getBrk(other));
  g.SetActiveBrk(s->Job->Contig());
  EXPECT_EQ(g.Row(), g.ContigLine());
  EXPECT_EQ(s->Stack->ActiveChroma(), nullptr);
  EXPECT_FALSE(g.SetRow(g.RulerLine())) << "the ruler never becomes current";

  // The active sample's row; a cursor outside that line is pulled onto it.
  g.SetCursorPos(1);
  g.SetActiveBrk(s->Job->getBrk(later));
  EXPECT_EQ(g.Row(), later);
  EXPECT_EQ(g.CursorPos(), g.LineStart(later));
}

TEST_F(ContigGridTest, ScrollingMovesTheCursorOrOnlyTheViewers) {
  auto s = Scene();
  ASSERT_TRUE(s);
  TContigGrid& g = *s->Grid;
  const int other = 1 - s->LaterLine();
  g.SetRow(other);
  g.SetCursorPos(g.LineStart(other) + 5);
  int scrolls = 0;
  g.OnScrollH = [&](const RScrollMsg& M) {
    ++scrolls;
    EXPECT_EQ(M.Action, QAbstractSlider::SliderSingleStepAdd);
  };

  g.SetCenterCursor(false);
  const int cursor = g.CursorPos();
  g.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(g.CursorPos(), cursor) << "the grid cursor stays";
  const int mid = g.MiddleColumn();
  EXPECT_EQ(s->Viewer(other)->CursPos(), mid - g.LineStart(other) + 1) << "the viewers follow the middle column";

  int topLeft = 0;
  g.OnTopLeftChanged = [&](TContigGrid*) { ++topLeft; };
  g.SetCenterCursor(true);
  g.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(scrolls, 2);
  EXPECT_EQ(topLeft, 1);
  EXPECT_EQ(g.CursorPos(), g.MiddleColumn());
  EXPECT_EQ(s->Viewer(other)->CursPos(), g.MiddleColumn() - g.LineStart(other) + 1);

  // A handler of the plain grid's cell event may refuse a move.
  g.OnSelectCell = [](TContigGrid*, int Col, int) { return Col % 2 == 0; };
  const int even = g.CursorPos() + (g.CursorPos() % 2 == 0 ? 2 : 1);
  g.SetCursorPos(even + 1);
  EXPECT_NE(g.CursorPos(), even + 1);
  g.SetCursorPos(even);
  EXPECT_EQ(g.CursorPos(), even);
}

using testsupport::CursorCentred;

// The first view of a job is made while its window is still being built, before the grid has the
// width it shows: the grid centred on the contig's first mismatch (here near the contig's end),
// in the single viewer the cursor in the middle of the columns in view. It is made again each
// time the width changes, until the user moves the cursor or scrolls; from then on a resize leaves
// cursor and view where the user put them.
TEST_F(ContigGridTest, TheFirstViewFollowsTheWidthUntilTheUserMoves) {
  struct RMove {
    const char* Name;
    std::function<void(GridScene&)> Do;
  };
  const RMove moves[] = {
      {"Left key", [](GridScene& s) { s.Key(Qt::Key_Left); }},
      {"scroll bar", [](GridScene& s) { s.Grid->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub); }},
      {"click on a cell", [](GridScene& s) { s.Click(s.Grid->CursorPos() - 3, s.Grid->Row()); }},
  };
  for (const RMove& move : moves) {
    SCOPED_TRACE(move.Name);
    std::string why;
    auto job = AssemblePair(Folder, "ACHLO040-09", why);
    ASSERT_TRUE(job) << why;
    GridScene s(std::move(job), false, QSize(150, 100));
    TContigGrid& g = *s.Grid;
    const int mismatch = g.Model().NextContigMismatch(0);
    ASSERT_GT(mismatch, 500) << "a mismatch far right of the first screen";
    for (int width : {400, 1300}) {
      SCOPED_TRACE("grid " + std::to_string(width) + " wide");
      g.resize(width, g.height());
      QApplication::processEvents();
      EXPECT_EQ(g.CursorPos(), mismatch);
      EXPECT_TRUE(CursorCentred(g));
    }
    move.Do(s);
    const int cursor = g.CursorPos(), left = g.LeftCol();
    for (int width : {900, 1100}) {
      g.resize(width, g.height());
      QApplication::processEvents();
      EXPECT_EQ(g.CursorPos(), cursor);
      EXPECT_EQ(g.LeftCol(), left);
    }
  }

  // The single viewer.
  TContigGrid g;
  g.resize(150, 100);
  ASSERT_NO_FATAL_FAILURE(FillSingleViewer(g));
  g.show();
  for (int width : {400, 1300}) {
    SCOPED_TRACE("single viewer " + std::to_string(width) + " wide");
    g.resize(width, g.height());
    QApplication::processEvents();
    EXPECT_EQ(g.CursorPos(), g.VisibleColCount() / 2);
    EXPECT_TRUE(CursorCentred(g));
  }
  QTest::keyClick(&g, Qt::Key_Right);
  const int cursor = g.CursorPos();
  g.resize(900, g.height());
  QApplication::processEvents();
  EXPECT_EQ(g.CursorPos(), cursor);
}

TEST_F(ContigGridTest, MutationAndMismatchNavigation) {
  auto s = Scene();
  ASSERT_TRUE(s);
  TContigGrid& g = *s->Grid;
  TAsmJob& job = *s->Job;
  TBrikObjEx& contig = *job.Contig();

  // The first click lands on the first contig mismatch, if the pair has one.
  int first = -1;
  for (int c = 1; c < g.ColCount() && first < 0; ++c)
    if (c <= contig.NoOfBases() && contig.getMismatch(c) != msNormal) first = c;
  if (first > 0) {
    EXPECT_EQ(g.CursorPos(), first);
  }
  EXPECT_EQ(g.Row(), g.ContigLine());

  // Mismatches placed by hand: an unsolved one and a solved one further right.
  const int a = contig.ContigStarts() + 30, b = contig.ContigStarts() + 80;
  for (int c = 1; c <= contig.NoOfBases(); ++c)
    if (contig.getMismatch(c) != msNormal) job.SetMismatch(c - 1, msNormal);
  job.SetMismatch(a - 1, msMisUnsolved);
  job.SetMismatch(b - 1, msMisSolved);
  g.SetCursorPos(1);
  EXPECT_EQ(g.NextError(false), a);
  EXPECT_EQ(g.CursorPos(), a);
  EXPECT_EQ(g.NextError(true), b) << "solved mismatches are found too";
  EXPECT_EQ(contig.getMismatch(a), msMisSolved) << "the mismatch left behind was set solved";
  EXPECT_EQ(g.NextError(false), -1);
  EXPECT_EQ(g.CursorPos(), b);
  g.SetRow(0);
  EXPECT_EQ(g.PrevError(), a);
  EXPECT_EQ(g.Row(), g.ContigLine());
  // The grid shows the new status at once: the ruler's error colour is gone.
  job.SetMismatch(b - 1, msMisUnsolved);
  g.SetLeftCol(std::max(1, b - 20));
  QImage shot = g.viewport()->grab().toImage();
  const QRect rr = g.CellRect(b, g.RulerLine());
  EXPECT_EQ(shot.pixel(rr.left() + 1, rr.bottom()), ToRgb(g.ColorErrorB));

  // Mutant cells on the reads (a difference on one, a double peak on the other), after clearing
  // any the assembly marked.
  for (int l = 0; l < job.InputLines(); ++l) {
    TBrikObjEx& x = *job.getBrk(l);
    for (int i = 1; i <= x.NoOfBases(); ++i) {
      RCell k = x.Cell(i);
      k.SnpOrig = 0;
      k.CtgMutation = mtNone;
      x.CellSet(i, k);
    }
  }
  const int later = s->LaterLine(), other = 1 - later;
  TBrikObjEx& rl = *job.getBrk(later);
  TBrikObjEx& ro = *job.getBrk(other);
  const int m1 = g.LineStart(later) + 20, m2 = g.LineStart(later) + 50;
  RCell cell = rl.Cell(m1 - rl.AsmOffset());
  cell.CtgMutation = mtDifference;
  rl.CellSet(m1 - rl.AsmOffset(), cell);
  int p2 = m2 - ro.AsmOffset();
  while (ro.getBase(p2) == '-') ++p2;
  ro.setCellIsSNP(p2, true);
  const int m2col = p2 + ro.AsmOffset();
  g.SetCursorPos(g.LineStart(later));
  EXPECT_EQ(g.FindNextMut(), m1);
  EXPECT_EQ(g.Row(), later);
  EXPECT_EQ(g.FindNextMut(), m2col);
  EXPECT_EQ(g.Row(), other);
  EXPECT_EQ(g.FindPrevMut(), m1);
  EXPECT_EQ(g.Row(), later);
  // Centred on the cursor.
  EXPECT_EQ(g.LeftCol(), contiggrid::CenteredLeftCol(m1, g.VisibleColsNoHrdHalf(), g.CellsInHeader(), g.ColCount(),
                                                     g.VisibleColsNoHrd()));
}

TEST_F(ContigGridTest, SearchAndJumpLandOnTheirColumns) {
  auto s = Scene();
  ASSERT_TRUE(s);
  TContigGrid& g = *s->Grid;
  const int row = s->LaterLine();
  TBrikObjEx& b = *s->Job->getBrk(row);
  const std::string bases = b.Bases();
  // A text that occurs once in the read, taken from base 101.
  std::string text;
  for (int len = 8; len < 40 && text.empty(); ++len) {
    const std::string t = bases.substr(100, static_cast<size_t>(len));
    if (bases.find(t) == 100 && bases.find(t, 101) == std::string::npos) text = t;
  }
  ASSERT_FALSE(text.empty());
  g.SetRow(row);
  const int h = g.Search(text, row, 1);
  EXPECT_EQ(h, 101 + b.AsmOffset());
  EXPECT_EQ(g.SelLine(), row);
  EXPECT_EQ(g.SelStart(), h);
  EXPECT_EQ(g.SelEnd(), h + static_cast<int>(text.size()) - 1);
  EXPECT_EQ(g.CursorPos(), h + static_cast<int>(text.size()));
  EXPECT_EQ(g.Search(text, row, h + 1), 0) << "no second hit";
  EXPECT_EQ(g.Search(text, row, g.ColCount() - 1), 0) << "searching on from the line's end finds nothing";

  EXPECT_TRUE(g.JumpTo(200, row));
  EXPECT_EQ(g.CursorPos(), 200 + b.AsmOffset());
  EXPECT_EQ(g.MiddleColumn(), g.CursorPos());
  const TBrikObjEx& c = *s->Job->Contig();
  EXPECT_TRUE(g.JumpTo(50, g.ContigLine()));
  EXPECT_EQ(g.CursorPos(), 50 + c.ContigStarts() - 1);
  EXPECT_FALSE(g.JumpTo(b.NoOfBases() + 1, row));
  EXPECT_FALSE(g.JumpTo(0, row));
}

TEST_F(ContigGridTest, KeysAndMouse) {
  auto s = Scene();
  ASSERT_TRUE(s);
  TContigGrid& g = *s->Grid;
  const int later = s->LaterLine(), other = 1 - later;
  g.setFocus();

  // Home and End of the current line, then a step right, centred.
  g.SetRow(later);
  s->Key(Qt::Key_End);
  EXPECT_EQ(g.CursorPos(), g.LineEnd(later));
  s->Key(Qt::Key_Home);
  EXPECT_EQ(g.CursorPos(), g.LineStart(later));
  const int start = g.CursorPos();
  s->Key(Qt::Key_Right);
  s->Key(Qt::Key_Right);
  s->Key(Qt::Key_Left);
  EXPECT_EQ(g.CursorPos(), start + 1);
  EXPECT_EQ(g.LeftCol(), contiggrid::CenteredLeftCol(start + 1, g.VisibleColsNoHrdHalf(), g.CellsInHeader(),
                                                     g.ColCount(), g.VisibleColsNoHrd()));

  // Up and Down skip no rows and never land on the ruler.
  g.SetRow(g.ContigLine());
  s->Key(Qt::Key_Up);
  EXPECT_EQ(g.Row(), g.ContigLine());
  g.SetRow(1);
  s->Key(Qt::Key_Down);
  EXPECT_EQ(g.Row(), 1);
  s->Key(Qt::Key_Up);
  EXPECT_EQ(g.Row(), 0);

  int copies = 0;
  g.OnCopyEvent = [&](TContigGrid*) { ++copies; };
  s->Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(copies, 1);

  // A click on the ruler does nothing; a click on a base moves there.
  g.SetCursorPos(g.LineStart(later) + 10);
  const int col = g.LeftCol() + 5;
  const int row = g.Row();
  s->Click(col, g.RulerLine());
  EXPECT_EQ(g.CursorPos(), g.LineStart(later) + 10);
  EXPECT_EQ(g.Row(), row);
  const int target = g.LeftCol() + 7;
  ASSERT_TRUE(g.Model().HasBaseAt(target, other));
  s->Click(target, other);
  EXPECT_EQ(g.CursorPos(), target);
  EXPECT_EQ(g.Row(), other);
  // A click on a row header goes to that line's start.
  s->Click(0, later);
  EXPECT_EQ(g.Row(), later);
  EXPECT_EQ(g.CursorPos(), g.LineStart(later));

  // A drag selects along the row; Shift+click extends from the anchor.
  const int a = g.LineStart(later) + 2;
  ASSERT_TRUE(g.Model().HasBaseAt(a + 6, later));
  QTest::mousePress(g.viewport(), Qt::LeftButton, Qt::NoModifier, s->CellCentre(a, later));
  QMouseEvent move(QEvent::MouseMove, QPointF(s->CellCentre(a + 4, later)), QPointF(), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(g.viewport(), &move);
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier, s->CellCentre(a + 4, later));
  EXPECT_EQ(g.SelStart(), a);
  EXPECT_EQ(g.SelEnd(), a + 4);
  EXPECT_EQ(g.CursorPos(), a + 4);
  s->Click(a + 6, later, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(g.SelStart(), a);
  EXPECT_EQ(g.SelEnd(), a + 6);

  // A right click on a base cell opens the body menu with the trust state brought up to date;
  // on a row header the header menu, and that row becomes current.
  QMenu body, header;
  body.addAction("x");
  header.addAction("y");
  g.PopupMenuBody = &body;
  g.PopupMenuHeader = &header;
  int trustUpdates = 0;
  g.OnTrustChanged = [&](TContigGrid*, bool, bool) { ++trustUpdates; };
  s->Click(a + 1, later, Qt::RightButton);
  EXPECT_TRUE(body.isVisible());
  EXPECT_GE(trustUpdates, 1);
  body.hide();
  s->Click(0, other, Qt::RightButton);
  EXPECT_TRUE(header.isVisible());
  EXPECT_EQ(g.Row(), other);
  header.hide();
  g.PopupMenuBody = g.PopupMenuHeader = nullptr;

  // Hovering a base cell shows its description; leaving the grid hides it.
  int entered = 0;
  g.OnMouseEnterCell = [&](TContigGrid*, int, int) { ++entered; };
  int over = target;
  while (g.Model().BaseAt(over, other) == '-') ++over;
  QMouseEvent hover(QEvent::MouseMove, QPointF(s->CellCentre(over, other)), QPointF(), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(g.viewport(), &hover);
  EXPECT_GE(entered, 1);
  EXPECT_TRUE(g.HNT->isVisible());
  EXPECT_TRUE(g.HNT->text().contains("Base pos: ")) << g.HNT->text().toStdString();
  EXPECT_TRUE(g.HNT->text().startsWith(' ') && g.HNT->text().endsWith(' '));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(g.viewport(), &leave);
  EXPECT_FALSE(g.HNT->isVisible());
}

TEST_F(ContigGridTest, ScrolledPictureMatchesAFreshOneAndScreenshot) {
  auto s = Scene();
  ASSERT_TRUE(s);
  TContigGrid& g = *s->Grid;
  g.resize(1000, g.height());
  g.SetRow(s->LaterLine());
  g.SetCursorPos(g.LineStart(s->LaterLine()) + 30);
  g.CenterGridOnCursor();
  QApplication::processEvents();
  // Cursor steps scroll the cells by blitting; what is on screen must equal a full redraw.
  g.setFocus();
  for (int i = 0; i < 12; ++i) s->Key(Qt::Key_Right);
  for (int i = 0; i < 5; ++i) s->Key(Qt::Key_Left);
  QApplication::processEvents();
  QWidget* top = g.window();
  const QImage onScreen = top->screen()->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage fresh = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(onScreen.isNull());
  ASSERT_EQ(onScreen.size(), fresh.size());
  EXPECT_TRUE(onScreen == fresh);

  // Into a folder of the test's own: the build folder is shared by every run.
  testsupport::TempDir shots;
  const QString file = QString::fromStdString((shots / "contig_grid.png").string());
  ASSERT_TRUE(fresh.save(file)) << file.toStdString();
}

TEST_F(ContigGridTest, DisplayFlagsAndReloadsReachTheSamples) {
  auto s = Scene();
  ASSERT_TRUE(s);
  TContigGrid& g = *s->Grid;
  TAsmJob& job = *s->Job;
  // A low-quality cell is coloured as such until the flag is cleared.
  const int line = s->LaterLine();
  TBrikObjEx& b = *job.getBrk(line);
  int low = 0;
  for (int i = 1; i <= b.NoOfBases() && !low; ++i)
    if (b.CellHasLowQV(i)) low = i;
  ASSERT_GT(low, 0) << "a real read has a weak base somewhere";
  const uint32_t before = b.getColorB(low);
  g.SetShowLowQvBases(false);
  EXPECT_FALSE(b.ShowLowQvBases);
  EXPECT_NE(b.getColorB(low), before);
  g.SetShowLowQvBases(true);
  EXPECT_EQ(b.getColorB(low), before);
  g.SetShowMismatches(false);
  EXPECT_FALSE(job.Contig()->ShowMismatches);
  g.SetShowRainbow(true);
  EXPECT_TRUE(b.RainbowBkg());

  // A sample that grew widens the grid and says so.
  std::pair<int, int> sized{-1, -1};
  g.OnSizeChanged = [&](int OldCols, int OldRows) { sized = {OldCols, OldRows}; };
  const int cols = g.ColCount();
  TBrikObjEx& longest = *job.getBrk(g.LineEnd(0) > g.LineEnd(1) ? 0 : 1);
  for (int i = 0; i < 5; ++i) longest.AppendBaseAtEnd2('A', 20);
  g.ReLoadBrk(&longest);
  EXPECT_EQ(g.ColCount(), cols + 5);
  EXPECT_EQ(sized, std::make_pair(cols, g.RowCount()));
  g.SetCursorPos(g.ColCount() - 1);
  EXPECT_EQ(s->Viewer(job.IndexOf(&longest))->CursPos(), longest.NoOfBases());

  // Callers' mistakes are programming errors.
  EXPECT_THROW(g.ReLoadBrk(g.RulerLine()), vantor::EAssertionFailed);
  EXPECT_THROW(g.ReLoadBrk(-1), vantor::EAssertionFailed);
  TBrikObjEx stranger;
  EXPECT_THROW(g.ReLoadBrk(&stranger), vantor::EAssertionFailed);
  EXPECT_THROW(g.SetCursorPos(g.ColCount()), vantor::EAssertionFailed);
  EXPECT_THROW(g.SetActiveBrk(nullptr), vantor::EAssertionFailed);
  EXPECT_THROW(g.ActiveLineChanged(g.RulerLine()), vantor::EAssertionFailed);

  // The ruler follows its offset: column 1 numbered 91 puts a "10" over column 10.
  g.SetRulerOffset(91);
  EXPECT_EQ(job.RulerOffset(), 90);
  g.SetLeftCol(1);
  QMouseEvent hover(QEvent::MouseMove, QPointF(s->CellCentre(10, g.RulerLine())), QPointF(), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(g.viewport(), &hover);
  EXPECT_EQ(g.HNT->text(), " 100 ");
  // The height holds every row (and the scroll bar under them).
  g.AdjustHeight();
  EXPECT_GE(g.height(), 13 * g.RowCount() + 5);
}

TEST_F(ContigGridTest, SingleViewerShowsOneSampleAndFindsWeakBases) {
  TContigGrid g;
  g.resize(700, 100);
  g.show();
  ASSERT_NO_FATAL_FAILURE(FillSingleViewer(g));
  TBrikObjEx& b = *g.AsmJob()->getBrk(0);
  EXPECT_EQ(g.RulerLine(), 1);
  EXPECT_EQ(g.ContigLine(), -1);
  EXPECT_EQ(g.Row(), 0);
  EXPECT_EQ(g.CursorPos(), g.VisibleColCount() / 2);
  EXPECT_EQ(g.LineToAsmLine(1), 1);
  {
    // A grid too narrow for a single column still opens on column 1.
    TContigGrid narrow;
    narrow.resize(40, 30);
    narrow.show();
    narrow.SetIsSingleViewer(true);
    narrow.SetRowCount(2);
    narrow.AssignBrk(&b, 0);
    EXPECT_NO_THROW(narrow.SimulateClick());
    EXPECT_EQ(narrow.CursorPos(), 1);
  }

  // Errors of the single viewer are the weak bases inside the good region.
  std::vector<int> weak;
  for (int i = 1; i <= b.NoOfBases(); ++i)
    if (b.CellHasLowQV(i)) weak.push_back(i + b.AsmOffset());
  ASSERT_GE(weak.size(), 2u);
  g.SetCursorPos(1);
  EXPECT_EQ(g.NextError(false), weak[0]);
  EXPECT_EQ(g.NextError(false), weak[1]);
  EXPECT_EQ(g.PrevError(), weak[0]);
  EXPECT_EQ(g.Row(), 0);
  g.SetCursorPos(weak.back());
  EXPECT_EQ(g.NextError(false), -1);

  // The hover label sits under the first row.
  QMouseEvent hover(QEvent::MouseMove, QPointF(g.CellRect(g.LeftCol() + 2, 0).center()), QPointF(), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(g.viewport(), &hover);
  ASSERT_TRUE(g.HNT->isVisible());
  EXPECT_EQ(g.HNT->y(), g.viewport()->y() + TContigGrid::DefaultRowHeight + 2);
}

TEST(ContigGrid, RowsWithoutSampleAndTheRulerRefuseTheCursor) {
  // A grid with rows but no samples yet, as during filling: nothing moves, nothing throws.
  TContigGrid g;
  g.resize(400, 100);
  g.show();
  g.SetRowCount(3);
  EXPECT_FALSE(g.SetRow(1));
  g.SetColCount(20);
  g.SetCursorPos(5);
  EXPECT_EQ(g.CursorPos(), 1);
  QTest::keyClick(&g, Qt::Key_End);
  QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.CellRect(3, 1).center());
  EXPECT_EQ(g.Row(), 0);
  QApplication::processEvents();
}

}  // namespace
