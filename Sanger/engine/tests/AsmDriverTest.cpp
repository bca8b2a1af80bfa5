// The driver's decisions on small reads written as FASTA files: neighbours, removals, the seed,
// the second-contig split, direction, abort, progress, outcome and saving; and the homopolymer
// gap correction on hand-made matrices.
#include <gtest/gtest.h>

#include <filesystem>

#include "AsmRunFixtures.h"
#include "JobFixtures.h"
#include "VantorDNA.h"

namespace fs = std::filesystem;
using asmfix::RandomBases;
using asmfix::TJobRun;
using jobfix::Line;
using jobfix::RefLine;

namespace {

// A template and the reads cut from it.
const std::string kTemplate = RandomBases(1, 600);
const std::string kOther = RandomBases(2, 600);

std::string Cut(const std::string& T, size_t From, size_t Len) { return T.substr(From, Len); }

// ---------------------------------------------------------------- neighbours and removals

TEST(AsmDriver, ReadsWithoutASharedWordAbandonTheJob) {
  TJobRun run;
  run.Load({{"a", Cut(kTemplate, 0, 200)}, {"b", Cut(kOther, 0, 200)}});
  EXPECT_FALSE(run.Job.StartAssembly());
  EXPECT_FALSE(run.Job.ContigExists());
  EXPECT_EQ(run.Done, -1) << "an abandoned job raises no done event";
  EXPECT_TRUE(run.LogHas("    Sample 'a' cannot be assembled because it has no neighbors."));
  EXPECT_TRUE(run.LogHas("  Current job has been abandoned."));
  EXPECT_TRUE(run.LogHas("              TASK ABORTED         "));
  EXPECT_EQ(run.Job.SmplUnAssem.Count(), 2);
  EXPECT_EQ(run.Job.InputLines(), 0);
}

TEST(AsmDriver, CheckNeighboursLinksBothWaysInEitherOrientation) {
  TAsmJob job;
  job.Add(Line(Cut(kTemplate, 0, 200), 0, "/x/a.fasta"));
  job.Add(Line(ReverseComplement(Cut(kTemplate, 120, 200)), 0, "/x/b.fasta"));
  job.Add(Line(Cut(kOther, 0, 200), 0, "/x/c.fasta"));
  job.Add(Line(Cut(kTemplate, 178, 200), 0, "/x/d.fasta"));  // shares 22 letters: under the minimum overlap
  EXPECT_TRUE(job.CheckNeighbours(*job.getBrk(0), *job.getBrk(1), job.EngAsm, job.EngScor));
  EXPECT_EQ(job.getBrk(0)->VeciniList, std::vector<TBrikObj*>{job.getBrk(1)});
  EXPECT_EQ(job.getBrk(1)->VeciniList, std::vector<TBrikObj*>{job.getBrk(0)});
  EXPECT_FALSE(job.CheckNeighbours(*job.getBrk(0), *job.getBrk(2), job.EngAsm, job.EngScor));
  EXPECT_FALSE(job.CheckNeighbours(*job.getBrk(0), *job.getBrk(3), job.EngAsm, job.EngScor));
  EXPECT_EQ(job.getBrk(2)->VeciniCount(), 0);
}

TEST(AsmDriver, ReferenceIsTheSeedAndLeavesWhenNothingOverlapsIt) {
  {
    TJobRun run;
    run.Job.LoadReference(run.Write("ref", kTemplate));
    run.Load({{"a", Cut(kTemplate, 100, 250)}});
    ASSERT_TRUE(run.Job.StartAssembly());
    EXPECT_TRUE(run.LogHas(" Precontig: ref.fasta"));
    EXPECT_TRUE(run.Job.RefExists());
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"ref", "a"}));
    EXPECT_TRUE(run.LogHas(" All samples assembled."));
  }
  {
    TJobRun run;
    run.Job.LoadReference(run.Write("ref", kOther));
    run.Load({{"a", Cut(kTemplate, 0, 250)}, {"b", Cut(kTemplate, 150, 250)}});
    ASSERT_TRUE(run.Job.StartAssembly());
    EXPECT_TRUE(run.LogHas("    No sample can be assembled to reference."));
    EXPECT_FALSE(run.Job.RefExists());
    EXPECT_EQ(run.Job.Reference(), "");
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"a", "b"}));
  }
}

TEST(AsmDriver, SeedIsTheBestConnectedReadOrTheFirstOfEquals) {
  const struct {
    std::vector<std::pair<std::string, std::string>> Reads;
    bool Force;
    const char* Seed;
  } cases[] = {
      // b overlaps a and c; a and c do not overlap.
      {{{"a", Cut(kTemplate, 0, 200)}, {"b", Cut(kTemplate, 150, 200)}, {"c", Cut(kTemplate, 300, 200)}}, false, "b"},
      {{{"a", Cut(kTemplate, 0, 200)}, {"b", Cut(kTemplate, 150, 200)}, {"c", Cut(kTemplate, 300, 200)}}, true, "a"},
      {{{"x", Cut(kTemplate, 0, 300)}, {"y", Cut(kTemplate, 200, 300)}}, false, "x"},
  };
  for (const auto& c : cases) {
    TJobRun run;
    run.Load(c.Reads);
    ASSERT_TRUE(run.Job.StartAssembly(c.Force));
    EXPECT_TRUE(run.LogHas(std::string(" Precontig: ") + c.Seed + ".fasta")) << c.Seed;
    EXPECT_EQ(run.Job.InputLines(), static_cast<int>(c.Reads.size()));
  }
}

TEST(AsmDriver, SecondGroupLeavesTheJob) {
  TJobRun run;
  run.Job.InvalidFileOp = opCopy;
  run.Load({{"a1", Cut(kTemplate, 0, 250)},
            {"b1", Cut(kOther, 0, 250)},
            {"a2", Cut(kTemplate, 150, 250)},
            {"a3", Cut(kTemplate, 300, 250)},
            {"b2", Cut(kOther, 150, 250)}});
  ASSERT_TRUE(run.Job.StartAssembly());
  EXPECT_EQ(run.Names(), (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_TRUE(fs::exists(run.Dir / "Second contig" / "b1.fasta"));
  EXPECT_TRUE(fs::exists(run.Dir / "Second contig" / "b2.fasta"));
  EXPECT_TRUE(run.LogHas(" Only 3 of 5 samples assembled."));
}

TEST(AsmDriver, SeedNamedReverseIsTurnedFirst) {
  for (int pos : {0, 3}) {
    TJobRun run;
    run.Job.DirectionChrPos = pos;
    // Both reads come from the reverse strand; the seed "r_R" has 'R' at position 3.
    run.Load({{"r_R", ReverseComplement(Cut(kTemplate, 0, 300))}, {"s_R", ReverseComplement(Cut(kTemplate, 200, 300))}});
    ASSERT_TRUE(run.Job.StartAssembly());
    const TBrikObjEx* seed = run.Job.getBrk(0)->ScreenName() == "r_R" ? run.Job.getBrk(0) : run.Job.getBrk(1);
    EXPECT_EQ(seed->Reversed(), pos == 3) << pos;
    // The second read follows the seed's orientation.
    const TBrikObjEx* other = seed == run.Job.getBrk(0) ? run.Job.getBrk(1) : run.Job.getBrk(0);
    EXPECT_EQ(other->Reversed(), pos == 3) << pos;
    const std::string contig = RemoveGaps(run.Job.Contig()->ContigBases());
    EXPECT_EQ(contig, pos == 3 ? Cut(kTemplate, 0, 500) : ReverseComplement(Cut(kTemplate, 0, 500)));
  }
}

// ---------------------------------------------------------------- the run

TEST(AsmDriver, ThreeReadsBuildTheTemplateInTheSeedsOrientation) {
  // b, the reverse read in the middle, has the most neighbours: it is the seed, so the contig
  // runs along its strand and the two forward reads are turned to join it.
  TJobRun run;
  run.Load({{"a", Cut(kTemplate, 0, 250)}, {"b", ReverseComplement(Cut(kTemplate, 180, 250))}, {"c", Cut(kTemplate, 350, 250)}});
  ASSERT_TRUE(run.Job.StartAssembly());
  EXPECT_EQ(run.Done, 1);
  EXPECT_TRUE(run.LogHas(" Precontig: b.fasta"));
  EXPECT_EQ(run.Names(), (std::vector<std::string>{"c", "b", "a"})) << "lines sorted by offset";
  EXPECT_EQ(run.Job.getBrk(0)->AsmOffset(), 0);
  EXPECT_EQ(run.Job.getBrk(1)->AsmOffset(), 170);
  EXPECT_EQ(run.Job.getBrk(2)->AsmOffset(), 350);
  EXPECT_TRUE(run.Job.getBrk(0)->Reversed());
  EXPECT_FALSE(run.Job.getBrk(1)->Reversed());
  EXPECT_TRUE(run.Job.getBrk(2)->Reversed());
  EXPECT_EQ(run.Job.Contig()->ContigBases(), ReverseComplement(kTemplate));
  EXPECT_EQ(run.Job.TotalMismatches, 0);
  EXPECT_TRUE(run.LogHas(" All samples assembled."));
  EXPECT_TRUE(run.LogHas(" JOB PARAMETERS:"));
  EXPECT_TRUE(run.LogHas("    * Word size: 20"));
  EXPECT_TRUE(run.LogHas(" Information about contig is shown only if the 'Auto save contig to disk' (located in "
                         "'Project Options' tab) is active."));
  EXPECT_TRUE(run.LogHas("         SEQUENCE ASSEMBLY DONE    "));
}

TEST(AsmDriver, ProgressTextsOnlyWithAHandler) {
  TJobRun run;
  run.Job.SetOnAsmblProgress([&](const std::string& Text) { run.Progress.push_back(Text); });
  run.Load({{"a", Cut(kTemplate, 0, 250)}, {"b", Cut(kTemplate, 150, 250)}});
  run.Progress.clear();
  ASSERT_TRUE(run.Job.StartAssembly());
  EXPECT_EQ(run.Progress, (std::vector<std::string>{"Current task: Finding neighbours. Progress: 0-1 of 1",
                                                    "Current task: Overlapping sequences. Progress: b",
                                                    "Current task: Alignment. Progress: 0 of 1",
                                                    "Current task: Alignment. Progress: 1 of 1"}));
}

TEST(AsmDriver, EscapeAbortsTheNeighbourSearchOrThePlacement) {
  // The Escape key is asked after the one row of the neighbour search (call 1) and after each
  // placed read (calls 2 and 3).
  for (int abortAt : {1, 2, 3}) {
    TJobRun run;
    int asked = 0, processed = 0;
    run.Job.Hooks.EscapeHeld = [&] { return ++asked == abortAt; };
    run.Job.Hooks.ProcessMessages = [&] { ++processed; };
    run.Load({{"a", Cut(kTemplate, 0, 250)}, {"b", Cut(kTemplate, 150, 250)}});
    EXPECT_FALSE(run.Job.StartAssembly()) << abortAt;
    EXPECT_EQ(asked, abortAt);
    EXPECT_EQ(processed, abortAt);
    EXPECT_EQ(run.Aborts, 1);
    EXPECT_EQ(run.FailBeeps, 1);
    EXPECT_EQ(run.Shown, std::vector<std::string>{"Task aborted"});
    EXPECT_EQ(run.Done, -1);
    EXPECT_FALSE(run.Job.ContigExists());
    EXPECT_FALSE(run.LogHas(" JOB PARAMETERS:"));
  }
}

TEST(AsmDriver, ContigSavedWhenAskedAndTheModeAllows) {
  const struct {
    TAlignmentMode Mode;
    bool Saved;
  } cases[] = {{alAssembly, true}, {alMutSame1, true}, {alMutHaplo3, false}, {alMutDiff5, false}};
  for (const auto& c : cases) {
    TJobRun run;
    run.Job.AlignmentMode = c.Mode;
    run.Job.AutoSaveContig = true;
    run.Load({{"a", Cut(kTemplate, 0, 250)}, {"b", Cut(kTemplate, 150, 250)}});
    ASSERT_TRUE(run.Job.StartAssembly());
    EXPECT_EQ(fs::exists(run.Dir / "Contig_Run.fasta"), c.Saved) << c.Mode;
    EXPECT_EQ(run.LogHas(" No contig is created in this mutation mode."), !c.Saved) << c.Mode;
  }
}

TEST(AsmDriver, ProjectSavedWhenAsked) {
  TJobRun run;
  run.Job.AutoSaveProj = true;
  run.Load({{"a", Cut(kTemplate, 0, 250)}, {"b", Cut(kTemplate, 150, 250)}});
  ASSERT_TRUE(run.Job.StartAssembly());
  EXPECT_TRUE(run.LogHas(" Project saved as: " + run.Job.ProjName));
  TAsmJob back;
  ASSERT_TRUE(back.LoadFromFile(run.Job.ProjName)) << back.Log.Text();
  ASSERT_TRUE(back.ContigExists());
  EXPECT_EQ(back.Contig()->ContigBases(), run.Job.Contig()->ContigBases());
}

TEST(AsmDriver, DefaultQualityValuesInTheModesThatNeedThem) {
  for (TAlignmentMode mode : {alAssembly, alMutSame1, alMutSame2, alMutHaplo3, alMutDiff4, alMutDiff5}) {
    TAsmJob job;
    job.AlignmentMode = mode;
    job.Add(Line("AC-GT", 0, "/x/plain.fasta", 0));
    job.Add(Line("ACGGT", 0, "/x/read.ab1", 40));
    job.SetDefaultQVs();
    const bool gets = mode == alMutSame1 || mode == alMutHaplo3 || mode == alMutDiff4;
    EXPECT_EQ(job.getBrk(0)->getQV(1), gets ? 75 : 0) << mode;
    EXPECT_EQ(job.getBrk(0)->getQV(3), 0) << "a gap gets none";
    EXPECT_EQ(job.getBrk(1)->getQV(1), 40) << "a read with its own values keeps them";
  }
}

// ---------------------------------------------------------------- homopolymer gaps

// Lines as text at offset 0 ('~' pads a line that starts later), the matrix after the correction.
TEST(AsmDriver, HomopolymerGapsMoveToTheRunEnd) {
  const struct {
    std::vector<std::string> Lines;
    std::vector<std::string> Expected;
  } cases[] = {
      // A run AAA with a gap on its first column on one line: the gap moves to the run's end.
      {{"CG-AAT", "CGAAAT", "CGAAAT"}, {"CGAA-T", "CGAAAT", "CGAAAT"}},
      // One qualifying column only (the next column holds another kind): nothing moves.
      {{"CG-CTT", "CGACTT"}, {"CG-CTT", "CGACTT"}},
      // A run that reaches the last matrix column ends there.
      {{"CG-AA", "CGAAA"}, {"CGAA-", "CGAAA"}},
      // A line ending inside the run gets its gap at its own last base.
      {{"CG-A", "CGAAAAT"}, {"CGA-", "CGAAAAT"}},
      // Gaps on the following columns of the run do not end it; each line's first-column gap moves.
      {{"TT-GGGA", "TT-GGGA", "TTGGGGA"}, {"TTGGG-A", "TTGGG-A", "TTGGGGA"}},
      // Two kinds in the column: no run.
      {{"CG-AT", "CGAAT", "CGCAT"}, {"CG-AT", "CGAAT", "CGCAT"}},
  };
  for (const auto& c : cases) {
    TAsmJob job;
    for (const std::string& l : c.Lines) job.Add(Line(l, 0, "/x/l.ab1"));
    job.FixHomopolymerGaps();
    std::vector<std::string> got;
    for (int l = 0; l < job.Count(); ++l) got.push_back(job.getBrk(l)->Bases());
    EXPECT_EQ(got, c.Expected) << c.Lines[0];
    for (int l = 0; l < job.Count(); ++l)
      for (int p = 1; p <= job.getBrk(l)->NoOfBases(); ++p)
        if (job.getBrk(l)->getBase(p) == '-' && got[l] != c.Lines[l]) EXPECT_EQ(job.getBrk(l)->getQV(p), 1);
  }
}

TEST(AsmDriver, HomopolymerCorrectionLeavesTheReferenceAndTrimmedCellsOut) {
  TAsmJob job;
  job.Add(RefLine("CG-AAT", 0, "/x/ref.fasta"));
  job.Add(Line("CG-AAT", 0, "/x/a.ab1"));
  job.Add(Line("CGAAAT", 0, "/x/b.ab1"));
  job.Add(Line("CGCAAT", 0, "/x/c.ab1", 30, 4, 6));  // its C at column 2 is trimmed
  EXPECT_TRUE(job.ColumnOneKind(2));
  EXPECT_FALSE(job.ColumnOneKind(15)) << "a column no line reaches";
  job.FixHomopolymerGaps();
  EXPECT_EQ(job.getBrk(0)->Bases(), "CG-AAT");
  EXPECT_EQ(job.getBrk(1)->Bases(), "CGAA-T");
  EXPECT_EQ(job.getBrk(3)->Bases(), "CGCAAT");
}

}  // namespace
