/*
 * Exercises the report side of an assembly job through TOpenJob fixtures: run banners written to
 * the job log, the mutation grid and single-chromatogram SNP lines, contig naming and saving in
 * pieces, and copying or moving invalid, unassembled and second-contig samples into side folders
 * next to the project. Helpers at the top read the log and a grid model back as plain strings, set
 * per-cell SNP fields on a sequence, and capture message boxes by installing a user notifier for
 * the life of a scope. Each test builds its own job; the global notifier and file-system overrides
 * are set back before the code that set them finishes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <set>
#include <thread>

#include "AsmJobAbstract.h"
#include "JobFixtures.h"
#include "StrGridModel.h"
#include "TestData.h"
#include "VantorAssert.h"
#include "cIO.h"
#include "VectorProcessing.h"
#include "cIO.h"

using jobfix::ContigLine;
using jobfix::Line;
using jobfix::RefLine;
using jobfix::TOpenJob;
namespace fs = std::filesystem;
using Table = std::vector<std::vector<std::string>>;

namespace {

// Collects log text from line From to the end, so a test can see only what one call appended by
// passing the count taken before it. GetLineContent gives the text without the kind prefix that
// Lines() keeps, as the "#3#" checks below show.
std::vector<std::string> LogLines(const TAsmJobAbst& Job, int From = 0) {
  std::vector<std::string> out;
  for (int i = From; i < Job.Log.Count(); ++i) out.push_back(Job.Log.GetLineContent(i));
  return out;
}

// Exact whole-line match over the entire log, not a substring search, so the expected text must
// carry its leading spaces.
bool LogHas(const TAsmJobAbst& Job, const std::string& Line) {
  for (const std::string& l : LogLines(Job))
    if (l == Line) return true;
  return false;
}

// Cells takes the column first and the row second, so t[r][c] here equals g.Cells(c, r).
Table GridText(const TStrGridModel& g) {
  Table t;
  for (int r = 0; r < g.RowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < g.ColCount(); ++c) row.push_back(g.Cells(c, r));
    t.push_back(row);
  }
  return t;
}

// Reads the cell, changes its SNP fields and writes it back with CellSet, so the base and other
// fields stay as they were. A SnpOrig of 0 leaves no original base, as the plain differences below
// use; Area and Overlap are cast to uint8_t and the tests pass 0 to 55.
void SetCell(TBrikObjEx& s, int Pos, char SnpOrig, TCtgMutation Mut = mtNone, int Area = 0, int Overlap = 0) {
  RCell c = s.Cell(Pos);
  c.SnpOrig = SnpOrig;
  c.CtgMutation = Mut;
  c.SnpAreaRatio = static_cast<uint8_t>(Area);
  c.SnpOverlap = static_cast<uint8_t>(Overlap);
  s.CellSet(Pos, c);
}

// Captures the boxes the job asks for.
struct TNotifierCapture {
  // Text of each box in the order shown; the message kind is dropped.
  std::vector<std::string> Shown;
  // The Show lambda captures this, so the object must outlive every box the job raises while the
  // notifier is installed.
  TNotifierCapture() {
    vantor::TUserNotifier n;
    n.Show = [this](vantor::TMsgKind, const std::string& Text) { Shown.push_back(Text); };
    vantor::SetUserNotifier(n);
  }
  // Installs an empty notifier so boxes raised after the scope no longer reach the destroyed
  // object.
  ~TNotifierCapture() { vantor::SetUserNotifier({}); }
};

}  // namespace

// ---------------------------------------------------------------- banners

TEST(AsmJobReport, RunBanners) {
  TOpenJob job;
  job.ShowJobStartHeader();
  // The start banner is seven lines: two blanks, a rule, the title, the date line, one unchecked
  // line and the Escape hint.
  std::vector<std::string> lines = LogLines(job);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{" ", " ", "    =================================", "       SEQUENCE ASSEMBLY STARTED"}));
  // rfind with position 0 is a starts-with test: it returns 0 only when the line begins with nine
  // spaces.
  EXPECT_EQ(lines[4].rfind("         ", 0), 0u);
  EXPECT_GT(lines[4].size(), 12u);  // the date and time
  EXPECT_EQ(lines[6], "    (Press and hold Escape to abort the job)");
  // Lines() keeps the kind tag: the date line is tagged #3# and the title #7#.
  EXPECT_EQ(job.Log.Lines()[4].substr(0, 3), "#3#");  // info, the others plain
  EXPECT_EQ(job.Log.Lines()[3].substr(0, 3), "#7#");

  TOpenJob batch;
  batch.BatchType = baBatchPtrn;
  batch.CurrentSet = 4;
  batch.ShowJobStartHeader();
  // In a pattern batch the fifth line carries the set number, "[Set 4]" for CurrentSet 4.
  EXPECT_EQ(batch.Log.GetLineContent(4), "         [Set 4]");

  // Taking the count first lets LogLines return only the five end-banner lines.
  const int from = job.Log.Count();
  job.ShowJobEndHeader();
  lines = LogLines(job, from);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "    ===============================");
  EXPECT_EQ(lines[2], "         SEQUENCE ASSEMBLY DONE    ");
  EXPECT_EQ(lines[3].rfind("            Time: ", 0), 0u);
  // The time line starts with its label and ends with " sec."; the number between is not checked.
  EXPECT_EQ(lines[3].substr(lines[3].size() - 5), " sec.");
}

// ---------------------------------------------------------------- mutation report

TEST(AsmJobReport, NoMutationReportInAssemblyMode) {
  // AlignmentMode is left at its default; the test expects no log lines and the grid's earlier
  // cell untouched even though the contig holds a difference.
  TOpenJob job;
  job.Add(Line("ACGT", 0, "/r/a.ab1"));
  job.Add(ContigLine("ACGT"));
  SetCell(*job.Contig(), 2, 0, mtDifference);
  TStrGridModel grid;
  grid.SetCells(1, 0, "untouched");
  job.LogMut = &grid;
  job.ShowMutations2Log();
  EXPECT_EQ(job.Log.Count(), 0);
  EXPECT_EQ(grid.Cells(1, 0), "untouched");
}

TEST(AsmJobReport, MutationGridColumnsPerMode) {
  TOpenJob same1;
  same1.AlignmentMode = alMutSame1;
  same1.Add(RefLine("ACGT", 0, "/r/ref.fasta"));
  for (const char* n : {"/r/a.ab1", "/r/b.ab1", "/r/c.ab1"}) same1.Add(Line("ACGT", 0, n));
  same1.Add(ContigLine("ACGT"));
  TStrGridModel g1;
  same1.LogMut = &g1;
  same1.ShowMutations2Log();
  // Five leading columns plus four per sequence (name, base, position, QV) for the reference and
  // three reads: 5 + 4 * 4 = 21, so Seq4 name sits at 5 + 3 * 4 = 17 and Seq4 QV at 20.
  ASSERT_EQ(g1.ColCount(), 21);
  EXPECT_EQ(g1.RowCount(), 1);  // no mutant column: the header alone
  std::vector<std::string> head = GridText(g1)[0];
  EXPECT_EQ(std::vector<std::string>(head.begin(), head.begin() + 9),
            (std::vector<std::string>{"No.", "Position to ruler", "Pos to reference", "Pos to contig", "Consens base",
                                      "Seq1 name", "Seq1 base", "Seq pos1", "Seq1 QV"}));
  EXPECT_EQ(head[17], "Seq4 name");
  EXPECT_EQ(head[20], "Seq4 QV");
  // Only the number column is fixed; column 0 is 32 wide, name columns 75, the others keep the
  // default width.
  EXPECT_EQ(g1.FixedCols(), 1);
  EXPECT_EQ(g1.ColWidths(0), 32);
  EXPECT_EQ(g1.ColWidths(5), 75);
  EXPECT_EQ(g1.ColWidths(6), g1.DefaultColWidth());

  TOpenJob diff5;
  diff5.AlignmentMode = alMutDiff5;
  diff5.Add(Line("ACGT", 0, "/r/a.ab1"));
  diff5.Add(Line("ACGT", 0, "/r/b.ab1"));
  diff5.Add(ContigLine("ACGT"));
  TStrGridModel g5;
  diff5.LogMut = &g5;
  diff5.ShowMutations2Log();
  // Without a reference line there are three leading columns, and each sequence gets seven: its
  // four base columns plus area ratio, overlap ratio and peak height, 3 + 2 * 7 = 17 headers.
  EXPECT_EQ(GridText(g5)[0],
            (std::vector<std::string>{"No.", "Position to ruler", "Consens base", "Seq1 name", "Seq1 base", "Seq pos1",
                                      "Seq1 QV", "SNP Area Ratio", "SNP Overlap Ratio", "Peak height", "Seq2 name",
                                      "Seq2 base", "Seq pos2", "Seq2 QV", "SNP Area Ratio", "SNP Overlap Ratio",
                                      "Peak height"}));
  // Column 8 is the first SNP Overlap Ratio: 0 No., 1 ruler, 2 consensus, 3 to 6 Seq1 base
  // columns, 7 area.
  EXPECT_EQ(g5.ColWidths(8), 80);
}

// A double peak ('R' over 'A'), a lower-case one ('k' over 'g'), a double peak edited into a
// code that no longer holds its first base ('K' over 'A') and a difference holding 'N': none
// may stop the report, and each shows what it holds.
TEST(AsmJobReport, MutationGridRows) {
  TOpenJob job;
  job.AlignmentMode = alMutSame2;
  job.SetRulerOffset(3);
  job.Add(RefLine("ACGTACGT", 2, "/r/ref.fasta"));
  auto s1 = Line("ACGTRCK", 0, "/r/s1.ab1", 30);
  SetCell(*s1, 5, 'A', mtNone, 40, 55);
  SetCell(*s1, 7, 'A');
  job.Add(std::move(s1));
  auto s2 = Line("kANGTA", 4, "/r/s2.scf", 20);
  SetCell(*s2, 1, 'g');
  SetCell(*s2, 3, 0, mtDifference);
  job.Add(std::move(s2));
  // The contig marks three columns: a double peak with original base 'A' at 5, a difference at 7
  // and an indel at 8. The test expects one grid row for each, numbered 1 to 3.
  auto ctg = ContigLine("..GTRCKGTA");
  SetCell(*ctg, 5, 'A');
  SetCell(*ctg, 7, 0, mtDifference);
  SetCell(*ctg, 8, 0, mtIndel);
  job.Add(std::move(ctg));

  TStrGridModel grid;
  grid.SetRowCount(7);  // whatever an earlier report left
  job.LogMut = &grid;
  job.ShowMutations2Log();

  const Table all = GridText(grid);
  // Drops the header row so only data rows are compared.
  const Table rows(all.begin() + 1, all.end());
  const std::vector<std::string> e7(7, "");
  // block only lets a braced list stand for one vector; row joins the five leading cells with
  // three seven-cell blocks, 5 + 3 * 7 = 26 cells.
  auto block = [](std::vector<std::string> a) { return a; };
  auto row = [&](std::vector<std::string> head, std::vector<std::string> b1, std::vector<std::string> b2,
                 std::vector<std::string> b3) {
    head.insert(head.end(), b1.begin(), b1.end());
    head.insert(head.end(), b2.begin(), b2.end());
    head.insert(head.end(), b3.begin(), b3.end());
    return head;
  };
  // A cell holding a second base shows other:original, e.g. 'R' over 'A' reads "G:A" and 'k' over
  // 'g' reads "T:g", while 'K' over 'A' shows "K" alone. Peak height is "0:0" for cells given an
  // original base and blank otherwise; the reference block leaves its SNP cells blank, and s1 has
  // no base under contig column 8, so its block is seven empty cells.
  const Table expected = {
      row({"1", "3", "2", "3", "R"}, block({"ref.fasta", "G", "3", "0", "", "", ""}),
          block({"s1.ab1", "G:A", "5", "30", "40", "55", "0:0"}), block({"s2.scf", "T:g", "1", "20", "0", "0", "0:0"})),
      row({"2", "5", "4", "5", "K"}, block({"ref.fasta", "A", "5", "0", "", "", ""}),
          block({"s1.ab1", "K", "7", "30", "0", "0", "0:0"}), block({"s2.scf", "N", "3", "20", "0", "0", ""})),
      row({"3", "6", "5", "6", "G"}, block({"ref.fasta", "C", "6", "0", "", "", ""}), e7,
          block({"s2.scf", "G", "4", "20", "", "", ""})),
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(grid.FixedRows(), 1);
  // The rows go only to the grid; the log gets a banner with the three EngSNP settings and nothing
  // per row.
  EXPECT_EQ(LogLines(job),
            (std::vector<std::string>{" ", "    ===============================", "                 Mutations: ",
                                      "    ===============================",
                                      "     SNP scan distance: " + std::to_string(job.EngSNP.ScanDistance),
                                      "     SNP area ratio: " + std::to_string(job.EngSNP.AreaRatio),
                                      "     SNP overlap area: " + std::to_string(job.EngSNP.OverlapArea), " "}));

  // Four-column modes leave the SNP columns out; no contig leaves the header alone.
  job.AlignmentMode = alMutSame1;
  job.ShowMutations2Log();
  // Re-run on the same grid: 5 + 3 * 4 = 17 columns, so s1's base for the first row moves to
  // column 10 (reference at 5 to 8, s1 name at 9).
  EXPECT_EQ(grid.ColCount(), 5 + 3 * 4);
  EXPECT_EQ(GridText(grid)[1][10], "G:A");
  job.RemoveContig();
  job.ShowMutations2Log();
  // With the contig gone the grid keeps the header row alone, dropping the rows of the previous
  // report.
  EXPECT_EQ(grid.RowCount(), 1);
}

TEST(AsmJobReport, SingleChromatogramSnpsInTheLog) {
  TOpenJob job;
  job.AlignmentMode = alMutSame2;
  job.ViewerType = viSingleChroma;
  // A FASTA read with QV 0; position 2 holds lower-case 'r' over original 'a'.
  auto s = Line("ArCGT", 0, "/r/plain.fasta", 0);
  SetCell(*s, 2, 'a', mtNone, 33, 12);  // lower case
  SetCell(*s, 4, 'G');                  // double peak the user edited to 'G'... then to 'C'
  // The edit changes the base to 'C' while the original stays 'G'.
  s->setBase(4, 'C');
  job.Add(std::move(s));
  job.ShowMutations2Log();
  EXPECT_EQ(LogLines(job, 8), (std::vector<std::string>{
                                  " ",
                                  "      SNP not computed (SNP can only be detected in chromatogram files)",
                                  " ",
                                  "      SNP at pos 2: r  (a/G)",
                                  "      G/a area: 33%",
                                  "      G/a peak overlap: 12%",
                                  "",
                                  "      SNP at pos 4: C  (G/?)",
                                  "      ?/G area: 0%",
                                  "      ?/G peak overlap: 0%",
                                  "",
                              }));
}

TEST(AsmJobReport, SingleChromatogramSnpsOfARealHeterozygousRead) {
  REQUIRE_TESTDATA(het, "abif/heterozygous/heterozygous.ab1");
  TOpenJob job;
  job.AlignmentMode = alMutSame2;
  job.ViewerType = viSingleChroma;
  ASSERT_EQ(job.LoadSample(het), 1) << job.Log.Text();
  TBrikObjEx& s = *job.getBrk(0);
  // Counts cells flagged as SNP from base 1 to NoOfBases and remembers the first; first stays 0
  // only when none is flagged, which the assert below rules out.
  int marked = 0, first = 0;
  for (int p = 1; p <= s.NoOfBases(); ++p)
    if (s.getCellIsSNP(p)) {
      ++marked;
      if (!first) first = p;
    }
  ASSERT_GT(marked, 0);  // detection ran at loading
  const int from = job.Log.Count();
  job.ShowMutations2Log();
  const std::vector<std::string> lines = LogLines(job, from);
  // The report states TotalMutations and writes one "SNP at pos" line per flagged cell; only the
  // first one's base and original base are checked.
  EXPECT_TRUE(LogHas(job, "      Total SNPs: " + std::to_string(s.TotalMutations)));
  int reported = 0;
  for (const std::string& l : lines)
    if (l.rfind("      SNP at pos ", 0) == 0) ++reported;
  EXPECT_EQ(reported, marked);
  const std::string expectStart = "      SNP at pos " + std::to_string(first) + ": " + s.getBase(first) + "  (" +
                                  s.getSnpOrig(first) + "/";
  EXPECT_NE(std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(expectStart, 0) == 0; }),
            lines.end());
}

// ---------------------------------------------------------------- contig files

TEST(AsmJobReport, ContigNames) {
  TOpenJob job;
  job.ProjName = "/Run/Job1.CorvoProj";
  job.ContigPrefix = "Contig_";
  job.ContigExt = ".fasta";
  // The folder is ProjName up to and including its last slash; the contig name is prefix, project
  // file stem and extension.
  EXPECT_EQ(job.OutputFolder(), "/Run/");
  EXPECT_EQ(job.ContigName(), "Contig_Job1.fasta");
  EXPECT_EQ(job.ContigFullName(), "/Run/Contig_Job1.fasta");
  job.ProjName = "/data/X.CorvoProj";
  job.ContigPrefix = "";
  job.ContigExt = ".seq";
  EXPECT_EQ(job.ContigName(), "X.seq");
  // A name without a slash gives an empty folder.
  job.ProjName = "?";
  EXPECT_EQ(job.OutputFolder(), "");

  // Saving a contig is allowed in assembly, alMutSame1 and alMutSame2, refused in the haplo and
  // diff modes.
  const std::pair<TAlignmentMode, bool> modes[] = {{alAssembly, true},   {alMutSame1, true}, {alMutSame2, true},
                                                   {alMutHaplo3, false}, {alMutDiff4, false}, {alMutDiff5, false}};
  for (const auto& [mode, allowed] : modes) {
    job.AlignmentMode = mode;
    EXPECT_EQ(job.AllowSaveContig(), allowed) << int(mode);
  }
}

TEST(AsmJobReport, ContigSavedInPiecesWithItsReport) {
  testsupport::TempDir dir;
  TOpenJob job;
  job.Add(Line("ACGTGGA", 2, "/r/a.ab1"));
  // Runs of '.' split the contig into pieces: "..ACG-T...GGA.." yields ACGT and GGA with the gap
  // '-' dropped, and the second piece takes a "-2" suffix on its file and name.
  job.Add(ContigLine("..ACG-T...GGA..", dir.str() + "Contig_X.fasta"));
  job.Contig()->SetComment("Contig_X");
  job.TotalMismatches = 2;
  ASSERT_TRUE(job.SaveContig(false)) << job.Log.Text();
  // FASTA pieces get a "> name " header ended by CRLF and no newline after the bases.
  EXPECT_EQ(testsupport::ReadAll(dir / "Contig_X.fasta"), "> Contig_X \r\nACGT");
  EXPECT_EQ(testsupport::ReadAll(dir / "Contig_X-2.fasta"), "> Contig_X \r\nGGA");
  // Each piece logs its own block; the ambiguity count is TotalMismatches, 2 here, and with no
  // cell marked the mismatch ratio is 0%.
  EXPECT_EQ(LogLines(job), (std::vector<std::string>{
                               " ", " ", "  CONTIG 1", "    Name: Contig_X", "    Length (before vector removal): 4 bases",
                               "    Vectors removed: none.", "    Quality ",
                               "       No. of ambiguities (before automatic error correction): 2",
                               "       Mismatch ratio: 0%", "    Contig saved as: " + dir.str() + "Contig_X.fasta",
                               " ", " ", "  CONTIG 2", "    Name: Contig_X-2",
                               "    Length (before vector removal): 3 bases", "    Vectors removed: none.",
                               "    Quality ", "       No. of ambiguities (before automatic error correction): 2",
                               "       Mismatch ratio: 0%", "    Contig saved as: " + dir.str() + "Contig_X-2.fasta"}));

  // Reverse complement, mismatch warning, and a SEQ name through SaveContigAs.
  job.Log.Clear();
  // Two unsolved mismatches give 13.3%, which matches 2 of the 15 cells of the contig line, above
  // the 1% warning limit.
  job.Contig()->setMismatch(3, msMisUnsolved);
  job.Contig()->setMismatch(4, msMisUnsolved);
  // SaveContigAs points the contig at the new file; a .seq file holds the bases with no header.
  ASSERT_TRUE(job.SaveContigAs(dir.str() + "rc.seq"));
  EXPECT_EQ(job.Contig()->FileNameParent(), dir.str() + "rc.seq");
  EXPECT_EQ(testsupport::ReadAll(dir / "rc.seq"), "ACGT");
  EXPECT_TRUE(job.SaveContig(true));
  EXPECT_EQ(testsupport::ReadAll(dir / "rc.seq"), "ACGT");  // ACGT is its own reverse complement
  // GGA reversed and complemented is TCC.
  EXPECT_EQ(testsupport::ReadAll(dir / "rc-2.seq"), "TCC");
  EXPECT_TRUE(LogHas(job, "       Mismatch ratio: 13.3%"));
  EXPECT_TRUE(LogHas(job, "       Mismatch ratio is higher than 1% !"));

  TOpenJob none;
  // A job without a contig reports failure and writes no file.
  EXPECT_FALSE(none.SaveContigAs(dir.str() + "x.fasta"));
  EXPECT_FALSE(fs::exists(dir / "x.fasta"));
}

TEST(AsmJobReport, ContigVectorsCutBeforeSaving) {
  testsupport::TempDir dir;
  TVectorDetector detector;
  detector.Add("M13 tail", "GTAAAACGACGGCCAGT", true);
  detector.RebuildSearchList();
  TOpenJob job;
  job.VectorDetector = &detector;
  const std::string insert = "ACCTTGGAATTCCAAGGTTCAGACTTGCA";
  // 17 vector bases plus the 29-base insert give 46 bases before removal and 29 after.
  job.Add(ContigLine("GTAAAACGACGGCCAGT" + insert, dir.str() + "c.fasta"));
  ASSERT_TRUE(job.SaveContig(false)) << job.Log.Text();
  const std::string saved = testsupport::ReadAll(dir / "c.fasta");
  EXPECT_EQ(saved.find("GTAAAACGACGGCCAGT"), std::string::npos) << saved;
  EXPECT_NE(saved.find(insert), std::string::npos) << saved;
  EXPECT_TRUE(LogHas(job, "    Length (before vector removal): 46 bases"));
  EXPECT_TRUE(LogHas(job, "    Length  (after vector removal): 29 bases"));
  EXPECT_TRUE(LogHas(job, "    Vectors removed using the following recognition sequence: M13 tail")) << job.Log.Text();
}

// Every piece is tried, and the save is a success only when all were written.
TEST(AsmJobReport, ContigSaveFailsWhenAnyPieceFails) {
  testsupport::TempDir dir;
  fs::create_directory(dir / "c-2.fasta");  // the second piece cannot be written
  // Both batch types beep once, but only the manual run shows a box; the folder batch shows none.
  for (TBatchType batch : {baManual, baBatchFold}) {
    TNotifierCapture boxes;
    TOpenJob job;
    job.BatchType = batch;
    int beeps = 0;
    job.Hooks.AlertBeep = [&] { ++beeps; };
    job.Add(ContigLine("ACGT.GGA.TTT", dir.str() + "c.fasta"));
    EXPECT_FALSE(job.SaveContig(false));
    EXPECT_EQ(testsupport::ReadAll(dir / "c.fasta").substr(0, 1), ">");
    EXPECT_TRUE(fs::exists(dir / "c-3.fasta"));  // later pieces still tried
    // The log keeps the error on one line: line breaks in the message become spaces.
    std::string why = "    Cannot save the contig: " + CannotWriteMessage(dir.str() + "c-2.fasta");
    for (char& c : why)
      if (c == '\r' || c == '\n') c = ' ';
    EXPECT_TRUE(LogHas(job, why));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(boxes.Shown.size(), batch == baManual ? 1u : 0u);
    // Pieces written in this round are removed so the next round starts from the same files.
    fs::remove(dir / "c.fasta");
    fs::remove(dir / "c-3.fasta");
  }
  // A contig of dots alone has no piece to write: the save fails and no file is made.
  TOpenJob empty;
  empty.Add(ContigLine("....", dir.str() + "e.fasta"));
  EXPECT_FALSE(empty.SaveContig(false));
  EXPECT_FALSE(fs::exists(dir / "e.fasta"));
}

// ---------------------------------------------------------------- side folders

TEST(AsmJobReport, InvalidSamplesCopiedOrMovedWithoutLosingSameNamedFiles) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "run1");
  fs::create_directories(dir / "run2");
  testsupport::WriteAll(dir / "run1" / "a.ab1", "first a");
  testsupport::WriteAll(dir / "run2" / "a.ab1", "second a");
  testsupport::WriteAll(dir / "run2" / "b.ab1", "b");
  // The side folder sits next to the project file.
  const std::string side = dir.str() + "Invalid samples/";

  TOpenJob job;
  job.ProjName = dir.str() + "Job.CorvoProj";
  // Two sources share the name a.ab1, so the second copy becomes "a (2).ab1".
  for (const char* f : {"run1/a.ab1", "run2/a.ab1", "run2/b.ab1"}) job.SmplInvalid.Add(dir.str() + f);
  job.ReportInvalid();
  EXPECT_EQ(testsupport::ReadAll(side + "a.ab1"), "first a");
  EXPECT_EQ(testsupport::ReadAll(side + "a (2).ab1"), "second a");
  EXPECT_EQ(testsupport::ReadAll(side + "b.ab1"), "b");
  EXPECT_EQ(job.InvalidSmples, 3);
  EXPECT_EQ(LogLines(job), (std::vector<std::string>{"  3 invalid sample(s) detected.",
                                                     "  Invalid samples copied to \"" + side + "\" folder"}));

  // The same files again: an identical copy is replaced, nothing new appears.
  job.Log.Clear();
  job.ReportInvalid();
  EXPECT_FALSE(fs::exists(side + "a (3).ab1"));
  EXPECT_FALSE(fs::exists(side + "b (2).ab1"));
  // InvalidSmples accumulates across calls: 3 + 3 = 6.
  EXPECT_EQ(job.InvalidSmples, 6);

  // Moving: the sources leave, a changed file takes the next free name.
  testsupport::WriteAll(dir / "run2" / "a.ab1", "third a");
  // The changed run2 file matches neither kept copy, so it takes "a (3)". gone.ab1 does not exist,
  // its move fails and is logged, and the count rises only by one, 6 to 7.
  job.InvalidFileOp = opMove;
  job.SmplInvalid.Clear();
  job.SmplInvalid.Add(dir.str() + "run2/a.ab1");
  job.SmplInvalid.Add(dir.str() + "run2/gone.ab1");
  job.Log.Clear();
  job.ReportInvalid();
  EXPECT_EQ(testsupport::ReadAll(side + "a (3).ab1"), "third a");
  EXPECT_FALSE(fs::exists(dir / "run2" / "a.ab1"));
  EXPECT_EQ(testsupport::ReadAll(side + "a.ab1"), "first a");
  EXPECT_EQ(testsupport::ReadAll(side + "a (2).ab1"), "second a");
  EXPECT_TRUE(LogHas(job, "  Invalid samples moved to \"" + side + "\" folder"));
  EXPECT_TRUE(LogHas(job, "  Cannot move \"" + dir.str() + "run2/gone.ab1\" to \"" + side + "gone.ab1\""));
  EXPECT_EQ(job.InvalidSmples, 7);

  // Nothing to do with opNothing but counting them.
  job.InvalidFileOp = opNothing;
  job.Log.Clear();
  // SmplInvalid still holds the two entries from the move round, hence "2"; with opNothing there
  // is no file-operation line, and FileOpWord asserts.
  job.ReportInvalid();
  EXPECT_EQ(LogLines(job), (std::vector<std::string>{"  2 invalid sample(s) detected."}));
  EXPECT_THROW(job.FileOpWord(), vantor::EAssertionFailed);
}

// Two runs that move same-named samples into one side folder at the same moment (two programs
// on a shared folder): a name one of them takes is never replaced by the other, whose sample
// goes under the next name; no sample is lost.
// The same where the side folder lies on NFS, whose client refuses the no-replace rename.
TEST(AsmJobReport, SameNamedSamplesMovedAtOnceAreBothKept) {
  testsupport::TempDir dir;
  // Many rounds give the race many chances to overlap; odd rounds make the file-system layer
  // refuse the rename flags.
  for (int round = 0; round < 400; ++round) {
    const bool nfs = round % 2 == 1;
    SCOPED_TRACE("round " + std::to_string(round) + (nfs ? ", rename flags refused" : ""));
    vantor::RefuseFsFeaturesForTesting({nfs, false});
    // Each round works in its own folder so rounds never see each other's files.
    const std::string run = dir.str() + std::to_string(round) + "/";
    TOpenJob jobs[2];
    for (int k = 0; k < 2; ++k) {
      const std::string source = run + "run" + std::to_string(k) + "/a.ab1";
      fs::create_directories(run + "run" + std::to_string(k));
      testsupport::WriteAll(source, "sample of run " + std::to_string(k));
      jobs[k].ProjName = run + "Job.CorvoProj";
      jobs[k].InvalidFileOp = opMove;
      jobs[k].SmplInvalid.Add(source);
    }
    // The latch releases both threads together so the two moves run at the same moment.
    std::latch start(2);
    const auto report = [&](int k) {
      start.arrive_and_wait();
      jobs[k].ReportInvalid();
    };
    std::thread a(report, 0), b(report, 1);
    a.join();
    b.join();
    const std::string side = run + "Invalid samples/";
    std::set<std::string> kept;
    // Only the two names are read; the set must hold both texts, so neither sample was overwritten
    // or lost.
    for (const char* name : {"a.ab1", "a (2).ab1"})
      if (fs::exists(side + name)) kept.insert(testsupport::ReadAll(side + name));
    // The override is cleared before the assert, because a failing ASSERT returns from the test at
    // once.
    vantor::RefuseFsFeaturesForTesting({});
    ASSERT_EQ(kept, (std::set<std::string>{"sample of run 0", "sample of run 1"}));
    EXPECT_EQ(jobs[0].InvalidSmples + jobs[1].InvalidSmples, 2);
  }
}

TEST(AsmJobReport, SideFolderNeedsAProjectFolder) {
  TOpenJob job;  // ProjName "?"
  job.SmplInvalid.Add("/nowhere/a.ab1");
  // ProjName "?" gives an empty folder, so the side folder path is relative; the test expects a
  // logged failure and no folder in the working directory.
  job.ReportInvalid();
  EXPECT_TRUE(LogHas(job, "  Cannot create folder: Invalid samples/"));
  EXPECT_FALSE(fs::exists("Invalid samples"));
}

TEST(AsmJobReport, UnassembledSamples) {
  testsupport::TempDir dir;
  testsupport::WriteAll(dir / "x.ab1", "x");
  testsupport::WriteAll(dir / "multi.fasta", ">1\nACGT\n>2\nACGT\n");
  TOpenJob job;
  job.ProjName = dir.str() + "Job.CorvoProj";
  job.InvalidFileOp = opMove;
  job.SmplUnAssem.Add(dir.str() + "x.ab1");
  // Entries written "[n] file" stand for one record inside a multi-record file; they are listed
  // but never moved, and the file stays.
  job.SmplUnAssem.Add(dir.str() + "[1] multi.fasta");
  job.SmplUnAssem.Add(dir.str() + "[12] multi.fasta");
  job.ReportNotAssembled();
  const std::string side = dir.str() + "Unassembled/";
  EXPECT_EQ(LogLines(job),
            (std::vector<std::string>{
                "  The following samples were not assembled:", "   * x.ab1", "   * [1] multi.fasta",
                "   * [12] multi.fasta", " ", "  Unassembled samples were moved to \"" + side + "\" folder:",
                "  Note: Samples belonging to a multiFASTA/multiGBK file cannot be moved to 'Unassembled' folder."}));
  EXPECT_EQ(testsupport::ReadAll(side + "x.ab1"), "x");
  EXPECT_FALSE(fs::exists(dir / "x.ab1"));
  EXPECT_TRUE(fs::exists(dir / "multi.fasta"));  // the other records' file stays

  TOpenJob quiet;
  quiet.ProjName = dir.str() + "Job.CorvoProj";
  quiet.InvalidFileOp = opNothing;
  quiet.SmplUnAssem.Add(dir.str() + "y.ab1");
  // With opNothing only the list is logged: no blank line, move notice or note.
  quiet.ReportNotAssembled();
  EXPECT_EQ(LogLines(quiet), (std::vector<std::string>{"  The following samples were not assembled:", "   * y.ab1"}));
}

TEST(AsmJobReport, SecondContigSamples) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "other");
  testsupport::WriteAll(dir / "s.ab1", "this run");
  testsupport::WriteAll(dir / "other" / "s.ab1", "other run");
  TOpenJob job;
  job.ProjName = dir.str() + "Job.CorvoProj";
  job.InvalidFileOp = opNothing;
  auto s = Line("ACGT", 0, dir.str() + "s.ab1");
  // With opNothing the call logs nothing and creates no folder.
  job.MoveToSecondContig(*s);
  EXPECT_EQ(job.Log.Count(), 0);
  EXPECT_FALSE(fs::exists(dir / "Second contig"));

  job.InvalidFileOp = opMove;
  job.MoveToSecondContig(*s);
  const std::string side = dir.str() + "Second contig/";
  // The log names the sample by its bare name, without folder or extension.
  EXPECT_EQ(LogLines(job), (std::vector<std::string>{"  Sequence \"s\" belongs to a different contig. Sequence was "
                                                     "moved to \"" + side + "\" folder."}));
  auto t = Line("ACGT", 0, dir.str() + "other/s.ab1");
  // A same-named sample from another folder takes "s (2)", and the first copy keeps its content.
  job.MoveToSecondContig(*t);
  EXPECT_EQ(testsupport::ReadAll(side + "s.ab1"), "this run");
  EXPECT_EQ(testsupport::ReadAll(side + "s (2).ab1"), "other run");
}
