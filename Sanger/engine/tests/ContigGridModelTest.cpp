// The contig grid's arithmetic without a display: rows and the column mapping onto the job's
// matrix, where linked viewers go, the navigation searches, selection and trust state, the hover
// text with its base counts, and the centring and ruler numbers.
#include <gtest/gtest.h>

#include "ContigGridModel.h"
#include "JobFixtures.h"
#include "VantorAssert.h"

using jobfix::ContigLine;
using jobfix::Line;
using jobfix::RefLine;

namespace {

// A job of a reference, two reads and the contig, shown as the contig window fills the grid.
struct GridJob {
  jobfix::TOpenJob Job;
  TContigGridModel Model;

  GridJob() {
    Job.Add(RefLine("ACGTACGTACGTACGTACGT", 0, "/refs/Ref.gbk"));
    Job.Add(Line("GTAC-TACGTAC", 2, "/reads/R1_F.ab1", 30, 2, 11));
    Job.Add(Line("ACGTACGTAC", 8, "/reads/R2_R.ab1", 12));
    Job.Add(ContigLine("..GTACGTACGTACGTAC.."));
    Fill();
  }
  void Fill() {
    Model.Job = &Job;
    Model.Reset();
    Model.SetRowCount(Job.InputLines() + 2);
    for (int l = 0; l < Job.InputLines(); ++l) Model.AssignBrk(Job.getBrk(l), l);
    Model.AssignBrk(Job.Contig(), Model.RowCount() - 1);
    Model.PutRulerLine();
  }
  TBrikObjEx& Row(int r) { return *Model.GetBrk(r); }
};

void ExpectAssert(const std::function<void()>& F, const std::string& Text) {
  try {
    F();
    ADD_FAILURE() << "no assertion for " << Text;
  } catch (const vantor::EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find(Text), std::string::npos) << e.what();
  }
}

TEST(ContigGridModel, RowsAndColumnsMirrorTheMatrix) {
  GridJob g;
  TContigGridModel& m = g.Model;
  ASSERT_EQ(m.RowCount(), 5);
  EXPECT_EQ(m.RulerLine, 3);
  EXPECT_EQ(m.ContigLine, 4);
  EXPECT_EQ(m.GetBrk(3), nullptr);
  EXPECT_EQ(m.HeaderText(3), "Ruler (x10)");
  EXPECT_EQ(m.HeaderText(4), "CONTIG");
  EXPECT_EQ(m.HeaderText(1), "R1_F.ab1");
  EXPECT_EQ(m.ColCount(), g.Job.CellCount() + 1);
  EXPECT_EQ(m.LineToAsmLine(4), 3);
  EXPECT_EQ(m.LineToAsmLine(1), 1);
  EXPECT_TRUE(m.IsInputLine(0));
  EXPECT_FALSE(m.IsInputLine(3));
  EXPECT_FALSE(m.IsInputLine(4));
  EXPECT_EQ(m.RowOf(g.Job.getBrk(2)), 2);

  // Grid column c shows matrix column c - 1 on every row, the contig on matrix line n.
  for (int row = 0; row < m.RowCount(); ++row) {
    if (row == m.RulerLine) continue;
    const int line = m.LineToAsmLine(row);
    for (int c = 1; c < m.ColCount(); ++c) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << c);
      EXPECT_EQ(m.BaseAt(c, row), g.Job.getBase(c - 1, line));
      EXPECT_EQ(m.CellHasBase(c, row), g.Job.CellHasBase(c - 1, line));
    }
  }
  EXPECT_EQ(m.LineStart(1), 3);
  EXPECT_EQ(m.LineEnd(1), 14);
  EXPECT_EQ(m.LineGoodQvStart(1), 4);
  EXPECT_EQ(m.LineGoodQvEnd(1), 13);
  EXPECT_EQ(m.GridCell2BasePosEx(1, 1), -1);
  EXPECT_EQ(m.GridCell2BasePos(3, 1), 1);

  ExpectAssert([&] { m.GridCell2BasePosEx(5, 3); }, "Ruler line cannot be accesed!");
  ExpectAssert([&] { m.GridCell2BasePos(1, 1); }, "GridCell2BasePos");
  ExpectAssert([&] { m.CellHasBase(5, 7); }, "Invalid line: 7");
  ExpectAssert([&] { m.CellHasBase(m.ColCount(), 0); }, "Invalid column: ");
  ExpectAssert([&] { m.AssignBrk(g.Job.getBrk(0), 5); }, "Invalid row.");
  ExpectAssert([&] { m.PutRulerLine(); }, "ruler exists already");
}

TEST(ContigGridModel, SingleViewerRowsMapToThemselves) {
  jobfix::TOpenJob job;
  job.Add(Line("ACGTAC", 0, "/reads/One.ab1"));
  TContigGridModel m;
  m.Job = &job;
  m.IsSingleViewer = true;
  m.SetRowCount(2);
  m.AssignBrk(job.getBrk(0), 0);
  m.PutRulerLine();
  EXPECT_EQ(m.RulerLine, 1);
  EXPECT_EQ(m.ContigLine, -1);
  EXPECT_EQ(m.LineToAsmLine(1), 1);
  EXPECT_EQ(m.ColCount(), 7);
  EXPECT_FALSE(m.ColumnHasUnsolved(3));
}

TEST(ContigGridModel, ViewersGetMarginsLeftAndPastTheEndRight) {
  // A read at offset 5 with 10 bases: grid columns 6 .. 15.
  struct Case { int Col, Pos; } cases[] = {{1, -5}, {5, -1}, {6, 1}, {10, 5}, {15, 10}, {16, 11}, {30, 25}};
  for (const Case& c : cases) EXPECT_EQ(TContigGridModel::ViewerCursorPos(c.Col, 6, 15, 5), c.Pos) << c.Col;
}

TEST(ContigGridModel, MutationAndMismatchSearches) {
  GridJob g;
  TContigGridModel& m = g.Model;
  // Mutants: read 1 base 6 (column 8), read 2 base 1 (column 9) and the reference at column 8.
  RCell cell = g.Row(1).Cell(6);
  cell.CtgMutation = mtDifference;
  g.Row(1).CellSet(6, cell);
  g.Row(2).setCellIsSNP(1, true);
  cell = g.Row(0).Cell(8);
  cell.CtgMutation = mtIndel;
  g.Row(0).CellSet(8, cell);

  int row = -1;
  EXPECT_EQ(m.NextMutant(1, row), 8);
  EXPECT_EQ(row, 0) << "the topmost row of the column wins";
  EXPECT_EQ(m.NextMutant(8, row), 9);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(m.NextMutant(9, row), -1);
  EXPECT_EQ(m.PrevMutant(20, row), 9);
  EXPECT_EQ(m.PrevMutant(9, row), 8);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(m.PrevMutant(8, row), -1);

  // Solved mismatches count as well as unsolved ones.
  g.Job.Contig()->setMismatch(5, msMisUnsolved);
  g.Job.Contig()->setMismatch(12, msMisSolved);
  EXPECT_EQ(m.NextContigMismatch(1), 5);
  EXPECT_EQ(m.NextContigMismatch(5), 12);
  EXPECT_EQ(m.NextContigMismatch(12), -1);
  EXPECT_EQ(m.PrevContigMismatch(m.ColCount() - 1), 12);
  EXPECT_EQ(m.PrevContigMismatch(5), -1);
  EXPECT_TRUE(m.ColumnHasUnsolved(5));
  EXPECT_FALSE(m.ColumnHasUnsolved(12));

  // Low quality inside the good region only: read 2 has QV 12 everywhere, read 1 an N in its
  // trimmed first base and a good N at base 8.
  g.Row(1).setBase(1, 'N');
  g.Row(1).setBase(8, 'N');
  g.Row(2).EngTrim1.GoodQVTresh = 20;
  EXPECT_EQ(m.NextLowQV(1, 1), 10);
  EXPECT_EQ(m.PrevLowQV(m.ColCount() - 1, 1), 10);
  EXPECT_EQ(m.NextLowQV(10, 1), -1);
  EXPECT_EQ(m.NextLowQV(3, 2), 9);

  // Jumps: base 1 of the contig is its first base that is not '.'.
  EXPECT_EQ(m.JumpColumn(1, 4), 3);
  EXPECT_EQ(m.JumpColumn(4, 2), 12);
  EXPECT_EQ(m.JumpColumn(11, 2), -1);
  EXPECT_EQ(m.JumpColumn(0, 1), -1);
  EXPECT_EQ(m.JumpColumn(1, 3), -1) << "the ruler holds no sample";
}

TEST(ContigGridModel, SelectionStopsAtBasesAndTrustFollowsTheGoodRegion) {
  GridJob g;
  TContigGridModel& m = g.Model;
  // Read 1 spans columns 3 .. 14, good region 4 .. 13.
  m.UnifySelection(10, 1);
  EXPECT_EQ(m.SelectTo(12), -1);
  EXPECT_EQ(m.SelStart(), 10);
  EXPECT_EQ(m.SelEnd(), 12);
  EXPECT_EQ(m.SelectTo(20), 14) << "no base right of the read: the last base becomes current";
  EXPECT_EQ(m.SelEnd(), 14);
  EXPECT_EQ(m.SelectTo(1), 3);
  EXPECT_EQ(m.SelStart(), 3);
  EXPECT_EQ(m.SelEnd(), 10);
  EXPECT_EQ(m.SelectTo(10), -1);
  EXPECT_FALSE(m.ExistSelection());

  struct Case {
    int Start, End;
    bool Trust, Untrust;
    TSelPlacement Place;
  } cases[] = {
      {3, 3, true, false, slLeft},     // the trimmed first base, good base right of it
      {3, 5, true, true, slLeft},      // trimmed and good bases, touching the start
      {13, 14, true, true, slRight},   // the last good base and the trimmed end
      {7, 8, false, false, slNone},    // good on both sides
      {3, 14, false, false, slBoth},   // nothing good beside it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Start << ".." << c.End);
    m.Select(1, c.Start, c.End);
    const RTrustState st = m.TrustState(1);
    EXPECT_EQ(st.CanSetTrust, c.Trust);
    EXPECT_EQ(st.CanSetUntrust, c.Untrust);
    EXPECT_EQ(m.SelectionPlacement(), c.Place);
  }
  m.Select(4, 3, 5);
  EXPECT_FALSE(m.TrustState(4).CanSetUntrust) << "not on the contig";
  ExpectAssert([&] { m.Select(1, 0, 3); }, "Invalid selection:");
}

TEST(ContigGridModel, HoverTexts) {
  GridJob g;
  TContigGridModel& m = g.Model;
  g.Job.SetRulerOffset(-19);  // column 1 numbered -19
  g.Row(1).SetComment(std::string("Prim\xC3\xA4r ") + std::string(60, 'x'));
  g.Row(1).EngTrim1.GoodQVTresh = 20;
  g.Row(2).EngTrim1.GoodQVTresh = 20;
  RCell cell = g.Row(2).Cell(3);
  cell.EdtOrig = 'T';
  cell.MismStatus = msMisUnsolved;
  g.Row(2).CellSet(3, cell);
  g.Row(1).setCellIsSNP(7, true);
  g.Row(1).setBase(7, 'R');
  g.Job.Contig()->setMismatch(6, msMisUnsolved);

  // Comments are kept as FASTA comment lines ("> " first); the hint shows 55 characters.
  const std::string comment55 = std::string("> Prim\xC3\xA4r ") + std::string(46, 'x');
  struct Case {
    int Col, Row;
    std::string Text;
  } cases[] = {
      {0, 3, " Ruler "},
      {15, 3, " -5 "},
      {0, 1, " File: R1_F.ab1\n " + comment55 + "\n [Forward] "},
      {0, 0, " File: Ref.gbk\n [Forward]\n [Reference] "},
      {0, 4, " [Contig]\n /nowhere/contig.fasta "},
      {1, 1, " File: R1_F.ab1 "},
      {7, 1, " " + std::string(5, ' ') + "GAP" + std::string(5, ' ') + " "},
      {1, 4, " No consensus "},
      {3, 1, " G\n Quality: 30 (untrusted)\n Base pos: 1 "},
      {8, 1, " T\n Quality: 30\n Base pos: 5(6) "},
      {9, 1, " R (SNP / Orig base: A)\n Quality: 30\n Base pos: 6(7) "},
      {11, 2, " G (Ambiguous base)\n Quality: low (12)\n Base pos: 3\n Base was edited.  Original base: T "},
      {6, 4, " Contig\n C (Mismatch)\n Base position: 4 "},
      {5, 0, " A\n Base pos: 5\n [Reference] "},
  };
  for (const Case& c : cases) EXPECT_EQ(m.HoverText(c.Col, c.Row), c.Text) << c.Col << "," << c.Row;

  // The base counts follow a change once the row is told of it.
  g.Row(1).setBase(2, '-');
  m.SampleChanged(1);
  EXPECT_EQ(m.HoverText(8, 1), " T\n Quality: 30\n Base pos: 4(6) ");
  EXPECT_EQ(m.BaseNumber(1, 12), 10);
}

TEST(ContigGridModel, BaseCounterCountsNonGaps) {
  TBrikObjEx s;
  s.SetNoOfBases(6);
  s.SetBases("A--CG-");
  TBaseCounter k;
  k.Build(s);
  EXPECT_TRUE(k.Fits(6));
  const int want[] = {0, 1, 1, 1, 2, 3, 3, 3};
  for (int r = 0; r <= 7; ++r) EXPECT_EQ(k.Count(r), want[r]) << r;
}

TEST(ContigGridView, CentringRoundsHalvesToEven) {
  using namespace contiggrid;
  // (client - header) / 13, halves to even.
  EXPECT_EQ(VisibleColsNoHrd(70 + 13 * 10, 70, 12), 10);
  EXPECT_EQ(VisibleColsNoHrd(70 + 13 * 10 + 6, 70, 12), 10);   // 10.46
  EXPECT_EQ(VisibleColsNoHrd(70 + 13 * 10 + 7, 70, 12), 11);   // 10.54
  EXPECT_EQ(VisibleColsNoHrd(70 + 13 * 2 + 6, 70, 12), 2);     // 2.46
  EXPECT_EQ(VisibleColsNoHrd(40, 70, 12), 1) << "a negative count gives 1";
  EXPECT_EQ(VisibleColsNoHrdHalf(11), 5);
  EXPECT_DOUBLE_EQ(CellsInHeader(70, 12), 70.0 / 12);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);

  // 100 visible columns, half 50, header 70 / 12 -> 3 cells of correction.
  const double hdr = CellsInHeader(70, 12);
  EXPECT_EQ(CenteredLeftCol(500, 50, hdr, 5001, 100), 453);
  EXPECT_EQ(MiddleColumn(453, 50, hdr), 500) << "centring puts the cursor in the middle";
  EXPECT_EQ(CenteredLeftCol(20, 50, hdr, 5001, 100), 1);
  EXPECT_EQ(CenteredLeftCol(4990, 50, hdr, 5001, 100), 4901);
  EXPECT_EQ(CenteredLeftCol(30, 50, hdr, 60, 100), 1) << "narrow job: never left of column 1";
}

TEST(ContigGridView, RulerNumbersEveryTenthPositionWithOffset) {
  using namespace contiggrid;
  struct Case {
    int Col, Offset;
    bool Show;
    std::string Text;
    int X;
  } cases[] = {
      {10, 0, true, "1", 4},     {11, 0, false, "", 0},  {100, 0, true, "10", 1},
      {1000, 0, true, "100", 0}, {5, 5, true, "1", 4},   {1, -11, true, "-1", 1},
      {1, -21, true, "-2", 1},   {1, -1, true, "0", 4},  {3, -11, false, "", 0},
  };
  for (const Case& c : cases) {
    const RRulerMark r = RulerMark(c.Col, c.Offset);
    EXPECT_EQ(r.Show, c.Show) << c.Col << " " << c.Offset;
    EXPECT_EQ(r.Text, c.Text);
    EXPECT_EQ(r.X, c.X);
  }
}

TEST(ContigGridView, HintStaysInsideTheGrid) {
  using namespace contiggrid;
  RHintPlace p = HintPlace(100, 20, 90, 40, 800, 300, 12, false);
  EXPECT_EQ(p.Left, 134);
  EXPECT_EQ(p.Top, 37);
  p = HintPlace(700, 280, 90, 40, 800, 300, 12, false);
  EXPECT_EQ(p.Left, 700 - 90 - 34) << "flipped left of the mouse";
  EXPECT_EQ(p.Top, 300 - 40 - 1) << "kept above the bottom";
  p = HintPlace(100, 5, 90, 40, 800, 300, 12, true);
  EXPECT_EQ(p.Top, 14) << "the single viewer puts it under the first row";
  EXPECT_EQ(FirstChars("\xC3\xA4\xC3\xB6x", 2), "\xC3\xA4\xC3\xB6");
}

}  // namespace
