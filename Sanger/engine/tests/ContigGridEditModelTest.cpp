// The contig grid's editing decisions without a display: column deletion keeps every line
// aligned (or refuses), gap columns, trust marks, bookmarks and the export texts and names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AsmJobEx.h"
#include "ContigGridEditModel.h"
#include "JobFixtures.h"
#include "TestData.h"
#include "VantorAssert.h"

using jobfix::Line;

namespace {

std::string Letters(int n, unsigned seed) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "ACGT"[(i * 7 + seed * 3 + i / 3) % 4];
  return s;
}

// A job of three reads with a contig, shown on grid rows as the contig window fills them:
// R1 in columns 1..30, R2 in 11..40, R3 in 36..55 (its good region 38..52).
struct EditJob {
  TAsmJob Job;
  TContigGridModel Model;
  int AfterConsens = 0;

  EditJob() {
    Job.ProjName = "/nowhere/Job.CorvoProj";
    Job.ContigPrefix = "Contig_";
    Job.ContigExt = ".fasta";
    Job.Add(Line(Letters(30, 1), 0, "/reads/R1_F.ab1"));
    Job.Add(Line(Letters(30, 2), 10, "/reads/R2_R.ab1"));
    Job.Add(Line(Letters(20, 3), 35, "/reads/R3_F.ab1", 30, 3, 17));
    Job.BuildContig();
    Job.SetOnAfterConsens([this](TAsmJobAbst*) { ++AfterConsens; });
    Model.Job = &Job;
    Reload();
  }
  // The rows as the grid fills them from the job's lines.
  void Reload() {
    Model.Reset();
    Model.SetRowCount(Job.InputLines() + 2);
    for (int l = 0; l < Job.InputLines(); ++l) Model.AssignBrk(Job.getBrk(l), l);
    Model.AssignBrk(Job.Contig(), Model.RowCount() - 1);
    Model.PutRulerLine();
  }
  // Each input row as the grid shows it, '~' where the row has no base.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (int r = 0; r < Job.InputLines(); ++r) {
      std::string s;
      for (int c = 1; c < Model.ColCount(); ++c) s += Model.HasBaseAt(c, r) ? Model.BaseAt(c, r) : '~';
      while (!s.empty() && s.back() == '~') s.pop_back();
      out.push_back(s);
    }
    return out;
  }
};

std::string WithoutColumns(std::string Row, int From, int To) {
  if (static_cast<int>(Row.size()) >= From) Row.erase(From - 1, std::min<int>(To, Row.size()) - From + 1);
  while (!Row.empty() && Row.back() == '~') Row.pop_back();
  return Row;
}

}  // namespace

// Deleting columns takes them out of every line: lines that end before stay, lines that start
// after move left, and lines that start or end inside the selection lose only their own bases
// there, so every remaining base keeps its column partners. The consensus runs once.
TEST(ContigGridEdit, ColumnDeletionKeepsEveryLineAligned) {
  struct Case {
    const char* Name;
    int From, To;
    std::vector<contigedit::TLineCut> Kinds;
  };
  using contigedit::lcCut;
  using contigedit::lcKeep;
  using contigedit::lcShift;
  const Case cases[] = {
      {"inside the first line only", 5, 8, {lcCut, lcShift, lcShift}},
      {"a line starts inside", 9, 12, {lcCut, lcCut, lcShift}},
      {"one ends and one starts inside", 28, 37, {lcCut, lcCut, lcCut}},
      {"a line's first column", 11, 11, {lcCut, lcCut, lcShift}},
      {"a line's last column", 40, 40, {lcKeep, lcCut, lcCut}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    EditJob j;
    const std::vector<std::string> before = j.Rows();
    const contigedit::RColumnCut plan = contigedit::PlanColumnCut(j.Model, k.From, k.To);
    ASSERT_FALSE(plan.Refused) << plan.Refusal;
    ASSERT_EQ(plan.Lines.size(), k.Kinds.size());
    for (size_t i = 0; i < k.Kinds.size(); ++i) EXPECT_EQ(plan.Lines[i].Kind, k.Kinds[i]) << "line " << i;
    contigedit::ApplyColumnCut(plan, j.Model, j.Job);
    const std::vector<std::string> after = j.Rows();
    for (size_t r = 0; r < before.size(); ++r)
      EXPECT_EQ(after[r], WithoutColumns(before[r], k.From, k.To)) << "row " << r;
    EXPECT_EQ(j.AfterConsens, 1);
    // The contig follows the lines: it ends where they end now.
    EXPECT_EQ(j.Job.Contig()->NoOfBases(), j.Job.CellCount());
    int last = 0;
    for (int l = 0; l < j.Job.InputLines(); ++l) last = std::max(last, j.Job.getBrk(l)->AsmEnd() + 1);
    EXPECT_EQ(j.Job.CellCount(), last);
  }
}

// An overlapping line that would keep 6 or fewer good bases, or fewer bases than the job lets
// a sample keep, refuses the whole deletion; nothing changes.
TEST(ContigGridEdit, ColumnDeletionRefusesRatherThanSkipping) {
  struct Case {
    const char* Name;
    int From, To;
  };
  const Case cases[] = {
      {"R3 keeps 6 good bases", 36, 46},  // good 38..52: 47..52 are left
      {"R1 keeps 8 bases, all good", 1, 22},
      {"R1 keeps nothing", 1, 30},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    EditJob j;
    const std::vector<std::string> before = j.Rows();
    const contigedit::RColumnCut plan = contigedit::PlanColumnCut(j.Model, k.From, k.To);
    EXPECT_TRUE(plan.Refused);
    EXPECT_EQ(plan.Refusal, contigedit::NullLengthDelete);
    contigedit::ApplyColumnCut(plan, j.Model, j.Job);
    EXPECT_EQ(j.Rows(), before);
    EXPECT_EQ(j.AfterConsens, 0);
  }
  EditJob j;
  EXPECT_FALSE(contigedit::PlanColumnCut(j.Model, 36, 45).Refused) << "7 good bases are enough";
}

// A gap column: a gap where a line has a base, a one-column move for lines starting after it.
TEST(ContigGridEdit, GapColumnKeepsAlignment) {
  for (int col : {1, 11, 30, 36, 55}) {
    SCOPED_TRACE(col);
    EditJob j;
    const std::vector<std::string> before = j.Rows();
    std::vector<bool> had;
    for (int r = 0; r < 3; ++r) had.push_back(j.Model.HasBaseAt(col, r));
    const std::vector<int> changed = contigedit::InsertGapColumn(j.Model, col);
    j.Model.AddExtraColumns();  // as the grid's reload does
    const std::vector<std::string> after = j.Rows();
    for (int r = 0; r < 3; ++r) {
      std::string expect = before[static_cast<size_t>(r)];
      if (static_cast<int>(expect.size()) >= col) expect.insert(static_cast<size_t>(col) - 1, 1, had[r] ? '-' : '~');
      EXPECT_EQ(after[static_cast<size_t>(r)], expect) << "row " << r;
    }
    EXPECT_FALSE(changed.empty());
  }
}

// What the contig window does to a job keeps every line inside the matrix: after each step the
// project saves and reads back with the same lines. Deleting the columns at the matrix's end,
// or removing the leftmost or the rightmost read, leaves no line past the cells of all lines.
TEST(ContigGridEdit, EditedJobsSaveAndReadBack) {
  struct Step {
    const char* Name;
    std::function<void(EditJob&)> Do;
  };
  const auto cut = [](int From, int To) {
    return [From, To](EditJob& j) {
      const contigedit::RColumnCut plan = contigedit::PlanColumnCut(j.Model, From, To);
      ASSERT_FALSE(plan.Refused) << plan.Refusal;
      contigedit::ApplyColumnCut(plan, j.Model, j.Job);
    };
  };
  const auto remove = [](int Line) { return [Line](EditJob& j) { j.Job.RemoveSample(j.Job.getBrk(Line)); }; };
  const std::vector<std::vector<Step>> sequences = {
      {{"delete the last columns", cut(50, 55)}, {"delete the last columns again", cut(45, 49)}},
      {{"remove the leftmost read", remove(0)}, {"delete the first columns", cut(1, 3)}},
      {{"remove the rightmost read", remove(2)}, {"delete the last columns", cut(35, 40)}},
      {{"gap column", [](EditJob& j) {
          contigedit::InsertGapColumn(j.Model, 20);
          j.Job.ConsensFrom(19);
        }},
       {"remove the middle read", remove(1)}},
  };
  testsupport::TempDir dir;
  for (const std::vector<Step>& steps : sequences) {
    EditJob j;
    for (const Step& step : steps) {
      SCOPED_TRACE(step.Name);
      step.Do(j);
      j.Reload();
      EXPECT_EQ(j.Job.Unreadable(), "");
      const std::string file = dir.str() + "Edited.CorvoProj";
      ASSERT_TRUE(j.Job.SaveToFile(file)) << j.Job.Log.Text();
      TAsmJob back;
      ASSERT_TRUE(back.LoadFromFile(file)) << back.Log.Text();
      ASSERT_EQ(back.Count(), j.Job.Count());
      for (int l = 0; l < back.Count(); ++l) {
        EXPECT_EQ(back.getBrk(l)->Bases(), j.Job.getBrk(l)->Bases()) << "line " << l;
        EXPECT_EQ(back.getBrk(l)->AsmOffset(), j.Job.getBrk(l)->AsmOffset()) << "line " << l;
      }
    }
  }
}

// Trust marks move a trimmed end inwards (untrusted) or outwards (trusted); a selection inside
// the good region, an untrusted whole read, or a lone gap do nothing; fewer than 5 good bases
// left is refused.
TEST(ContigGridEdit, TrustMarksMoveTrimmedEnds) {
  struct Case {
    const char* Name;
    int From, To;  // grid columns on R3 (columns 36..55, good 38..52)
    TTrustType Type;
    bool Act, Refused;
    int GoodStart, GoodEnd;  // afterwards
  };
  const Case cases[] = {
      {"inside the good region", 42, 44, trUntrusted, false, false, 3, 17},
      {"first good bases untrusted", 38, 40, trUntrusted, true, false, 6, 17},
      {"trimmed start trusted", 36, 37, trTrusted, true, false, 1, 17},
      {"last good bases untrusted", 50, 52, trUntrusted, true, false, 3, 14},
      {"trimmed end trusted", 53, 55, trTrusted, true, false, 3, 20},
      {"all but 4 untrusted", 38, 48, trUntrusted, false, true, 3, 17},
      {"whole read untrusted", 36, 55, trUntrusted, false, false, 3, 17},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    EditJob j;
    j.Model.Select(2, k.From, k.To);
    const contigedit::RTrustPlan plan = contigedit::PlanTrust(j.Model, k.Type);
    EXPECT_EQ(plan.Act, k.Act);
    EXPECT_EQ(plan.Refused, k.Refused);
    contigedit::ApplyTrust(plan, j.Model);
    const TBrikObjEx& r3 = *j.Job.getBrk(2);
    EXPECT_EQ(r3.GoodQVStart(), k.GoodStart);
    EXPECT_EQ(r3.LastGoodBase(), k.GoodEnd);
    if (plan.Act) {
      EXPECT_LE(plan.ConsensFrom, k.From);
      EXPECT_GE(plan.ConsensTo, k.To);
    }
  }
  EditJob j;
  j.Job.getBrk(2)->setBase(3, '-');  // the first good base
  j.Model.Select(2, 38, 38);
  EXPECT_FALSE(contigedit::PlanTrust(j.Model, trUntrusted).Act) << "a lone gap";
}

TEST(ContigGridEdit, BookmarksAndSelectedText) {
  EditJob j;
  j.Job.getBrk(1)->setBase(3, '-');  // column 13
  j.Model.Select(1, 12, 15);
  const std::string bases = j.Job.getBrk(1)->Bases();
  EXPECT_EQ(contigedit::SelectedText(j.Model, false), bases.substr(1, 4));
  std::string noGaps = bases.substr(1, 4);
  std::erase(noGaps, '-');
  EXPECT_EQ(contigedit::SelectedText(j.Model, true), noGaps);
  EXPECT_EQ(contigedit::SetBookmarks(j.Model, 1, true), 4);
  for (int b = 1; b <= 30; ++b) EXPECT_EQ(j.Job.getBrk(1)->getBookmark(b), b >= 2 && b <= 5) << b;
  contigedit::SetBookmarks(j.Model, 1, false);
  EXPECT_FALSE(j.Job.getBrk(1)->getBookmark(3));
  EXPECT_TRUE(contigedit::IsValidBase('a') && contigedit::IsValidBase('-') && contigedit::IsValidBase('Y'));
  EXPECT_FALSE(contigedit::IsValidBase('x') || contigedit::IsValidBase('E') || contigedit::IsValidBase('.'));
}

// The alignment text: header lines, then every row with a sample at the full width; '.' of the
// contig and cells without base are blanks. The multi-FASTA text keeps gaps and drops '.'.
TEST(ContigGridEdit, AlignmentAndMultiFastaTexts) {
  EditJob j;
  TBrikObjEx& contig = *j.Job.Contig();
  contig.setBase(2, '.');
  j.Job.getBrk(0)->setBase(4, '-');
  const std::string text = contigedit::AlignmentText(j.Model, "My project");
  const std::string head = std::string("Project name: My project\r\n") + contigedit::AlignmentFontNote + "\r\n\r\n\r\n";
  ASSERT_EQ(text.substr(0, head.size()), head);
  std::vector<std::string> lines;
  for (size_t p = head.size(); p < text.size();) {
    const size_t e = text.find("\r\n", p);
    ASSERT_NE(e, std::string::npos);
    lines.push_back(text.substr(p, e - p));
    p = e + 2;
  }
  ASSERT_EQ(lines.size(), 4u) << "three reads and the contig, no ruler";
  for (const std::string& l : lines) EXPECT_EQ(static_cast<int>(l.size()), j.Model.ColCount() - 1);
  EXPECT_EQ(lines[0].substr(0, 30), j.Job.getBrk(0)->Bases());
  EXPECT_EQ(lines[0].substr(30), std::string(lines[0].size() - 30, ' '));
  EXPECT_EQ(lines[2].substr(0, 35), std::string(35, ' '));
  EXPECT_EQ(lines[3][1], ' ') << "a '.' of the contig";
  EXPECT_EQ(lines[3][0], contig.getBase(1));

  const std::string fasta = contigedit::MultiFastaText(j.Job);
  std::string contigBases = contig.Bases();
  std::erase(contigBases, '.');
  EXPECT_NE(fasta.find("\r\n" + j.Job.getBrk(0)->Bases() + "\r\n"), std::string::npos) << "gaps kept";
  EXPECT_TRUE(fasta.ends_with("\r\n" + contigBases + "\r\n"));
  EXPECT_EQ(std::count(fasta.begin(), fasta.end(), '>'), 4);
}

// Export names never land on a file a sample was read from, nor on another export's name.
TEST(ContigGridEdit, ExportNamesAreUniqueAndSpareSources) {
  TAsmJob job;
  auto withChroma = [](std::unique_ptr<TBrikObjEx> s) {
    s->SetNoOfSamples(20);
    return s;
  };
  job.Add(withChroma(Line(Letters(20, 1), 0, "/data/a/x.ab1")));
  job.Add(withChroma(Line(Letters(20, 2), 0, "/data/out/x.scf")));
  job.Add(Line(Letters(20, 3), 0, "/data/b/x.fasta"));
  job.Add(Line(Letters(20, 4), 0, "/data/c/y.gb"));
  const std::vector<contigedit::RExportTarget> t = contigedit::ExportAllTargets(job, "/data/out");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].FileName, "/data/out/x (2).scf");
  EXPECT_EQ(t[1].FileName, "/data/out/x (3).scf");
  EXPECT_EQ(t[2].FileName, "/data/out/x.fasta");
  EXPECT_EQ(t[3].FileName, "/data/out/y.fasta");
  EXPECT_TRUE(t[0].AsScf && t[1].AsScf);
  EXPECT_FALSE(t[2].AsScf || t[3].AsScf);
}
