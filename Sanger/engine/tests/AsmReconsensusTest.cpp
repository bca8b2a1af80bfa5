// The contig after the first assembly: re-consensus of edited columns, edits put back, base
// deletion, removal of a sample and integration of a new one.
#include <gtest/gtest.h>


#include "AsmRunFixtures.h"
#include "JobFixtures.h"
#include "VantorAssert.h"
#include "VantorDNA.h"
#include "cIO.h"

using jobfix::Line;
using jobfix::RefLine;

namespace {

// A job of hand-placed lines with its contig built.
void Build(TAsmJob& Job, TAlignmentMode Mode = alAssembly) {
  // The consensor's mode and quality threshold are copied from the job before BuildContig, so the
  // first consensus already uses them; a test passing alMutSame1 gets it on both the job and its
  // consensor.
  Job.AlignmentMode = Mode;
  Job.Consensor->Mode = Mode;
  Job.Consensor->QvThreshold = Job.QVTreshold();
  Job.BuildContig();
}

// The contig line's letters as one string, with gaps as '-' and gray cells as '.', which is how
// the expected values below are written.
std::string ContigText(const TAsmJob& Job) { return Job.Contig()->Bases(); }

// ---------------------------------------------------------------- one column

TEST(AsmReconsensus, ReferenceGoodRegionBoundsTheContig) {
  TAsmJob job;
  auto ref = RefLine(std::string(100, 'A'), 0, "/x/ref.fasta");
  ref->SetGoodRegion(11, 91);  // columns 10..90
  job.Add(std::move(ref));
  job.Add(Line(std::string(100, 'A'), 0, "/x/a.ab1"));
  Build(job, alMutSame1);
  // Good region 11..91 keeps 81 columns; 10 gray columns before and 9 after give 10 + 81 + 9 =
  // 100, the reference's length.
  EXPECT_EQ(ContigText(job), std::string(10, '.') + std::string(81, 'A') + std::string(9, '.'));
}

TEST(AsmReconsensus, SequenceFilesWithoutQualityValues) {
  // Three plain sequences: the columns agree, disagree (two C against one A) and hold a gap.
  const struct {
    bool Trusted;
    int Col;
    char Base;
    const char* Case;
    TMismStat Status;
  } cases[] = {
      {false, 0, 'A', "NM1", msNormal},      {false, 1, 'C', "NM2", msMisUnsolved},
      {false, 2, '-', "G5", msMisUnsolved},  {true, 0, 'A', "NM1", msNormal},
      {true, 1, 'C', "NM2", msMisUnsolved},  {true, 2, '-', "G1", msMisUnsolved},
  };
  // Each case builds a fresh job. Only the gap column's result case depends on TrusFastaFiles (G5
  // untrusted, G1 trusted); the other two columns give the same case, base and status either way.
  for (const auto& c : cases) {
    TAsmJob job;
    job.TrusFastaFiles = c.Trusted;
    job.Add(Line("AAA", 0, "/x/a.fasta", 0));
    job.Add(Line("ACA", 0, "/x/b.fasta", 0));
    job.Add(Line("AC-", 0, "/x/c.fasta", 0));
    Build(job);
    job.ConsensColumn(c.Col);
    EXPECT_EQ(job.Consensor->ResultCase, c.Case) << c.Trusted << " " << c.Col;
    // ConsensColumn takes a 0-based column, but getBase and getMismatch take 1-based positions,
    // hence Col + 1.
    EXPECT_EQ(job.Contig()->getBase(c.Col + 1), c.Base) << c.Trusted << " " << c.Col;
    EXPECT_EQ(job.Contig()->getMismatch(c.Col + 1), c.Status) << c.Trusted << " " << c.Col;
  }
}

TEST(AsmReconsensus, ColumnsOutsideTheMatrixAreProgrammingErrors) {
  TAsmJob job;
  job.Add(Line("ACGT", 0, "/x/a.ab1"));
  Build(job);
  // With four bases the valid columns are 0..3, so 4 and -1 are rejected, as is a deletion range
  // ending at 4 and restoring edits from column 4.
  EXPECT_THROW(job.ConsensColumn(4), vantor::EAssertionFailed);
  EXPECT_THROW(job.ConsensColumn(-1), vantor::EAssertionFailed);
  EXPECT_THROW(job.DeleteBases(2, 4, 0, false), vantor::EAssertionFailed);
  EXPECT_THROW(job.RestoreEdits(4), vantor::EAssertionFailed);
}

TEST(AsmReconsensus, ReferenceMismatchFlags) {
  TAsmJob job;
  auto ref = RefLine("ACGTA", 0, "/x/ref.fasta");
  ref->SetGoodRegion(1, 4);  // column 4 is gray
  ref->setMismatch(5, msMisSolved);
  job.Add(std::move(ref));
  // The lowercase 'c' in column 1 still counts as agreeing with the reference's C.
  job.Add(Line("AcGAA", 0, "/x/a.ab1"));
  job.Add(Line("AC-TT", 0, "/x/b.ab1"));
  Build(job, alMutSame1);
  const TBrikObjEx& r = *job.getBrk(0);
  // Columns 0..3: the same letter; another case of it; a gap; A against the reference's T.
  EXPECT_EQ(r.getMismatch(1), msNormal);
  EXPECT_EQ(r.getMismatch(2), msNormal);
  EXPECT_EQ(r.getMismatch(3), msNormal);
  EXPECT_EQ(r.getMismatch(4), msMisUnsolved);
  EXPECT_EQ(r.getMismatch(5), msMisSolved) << "a gray reference cell keeps its status";
}

TEST(AsmReconsensus, PostEditWithoutReferenceLeavesLineZero) {
  TAsmJob job;
  job.Add(Line("ACGT", 0, "/x/a.ab1"));
  job.Add(Line("ACTT", 0, "/x/b.ab1"));
  Build(job);
  job.getBrk(0)->setMismatch(3, msMisSolved);
  int events = 0;
  job.SetOnAfterConsens([&](TAsmJobAbst*) { ++events; });
  job.EditBase(2, 1, 'G', msMisSolved);
  // After b's column 2 becomes G both samples read ACGT, so the contig takes G, no mismatch
  // remains and the listener fires once.
  job.ConsensPostEdit(2);
  EXPECT_EQ(job.getBrk(0)->getMismatch(3), msMisSolved);
  EXPECT_EQ(job.Contig()->getBase(3), 'G');
  EXPECT_EQ(job.TotalMismatches, 0);
  EXPECT_EQ(events, 1);
}

// ---------------------------------------------------------------- the contig's extent

TEST(AsmReconsensus, ColumnsBeyondTheContigEndLandOnTheirOwnColumns) {
  TAsmJob job;
  job.Add(Line("ACGTACGT", 0, "/x/a.ab1"));
  job.Add(Line("ACGTACGT", 0, "/x/b.ab1"));
  Build(job);
  // b now runs three bases past the contig's end; ConsensFrom(5) extends the contig over them, and
  // with b the only line there the contig copies GCA.
  for (char c : std::string("GCA")) job.getBrk(1)->AppendBaseAtEnd2(c, 30);
  job.ConsensFrom(5);
  EXPECT_EQ(ContigText(job), "ACGTACGTGCA");

  for (char c : std::string("TTG")) job.getBrk(0)->AppendBaseAtEnd2(c, 30);
  job.getBrk(0)->AppendBaseAtEnd2('C', 30);
  job.getBrk(0)->AppendBaseAtEnd2('C', 30);
  // a now reaches column 12, but only column 12 is recomputed: columns 8..10 keep GCA although a
  // reads TTG there, and the untouched column 11 becomes '.'.
  job.ConsensPostEdit(12);  // two columns past the contig's end
  EXPECT_EQ(ContigText(job), "ACGTACGTGCA.C");
}

TEST(AsmReconsensus, EmptyEndIsTrimmedBeforeTheListenerHears) {
  TAsmJob job;
  job.Add(Line("ACGTACGTACGT", 0, "/x/a.ab1"));
  job.Add(Line("ACGTACGTAC", 0, "/x/b.ab1"));
  Build(job);
  // These three cells lie past the 12 columns either sample covers, so TrimEmptyContigEnd drops
  // them and reports true; a second call finds nothing and reports false.
  for (int i = 0; i < 3; ++i) job.Contig()->AppendBaseAtEnd2('A', 0);
  EXPECT_TRUE(job.TrimEmptyContigEnd());
  EXPECT_EQ(ContigText(job), "ACGTACGTACGT");
  EXPECT_FALSE(job.TrimEmptyContigEnd());

  int lengthSeen = 0;
  job.SetOnAfterConsens([&](TAsmJobAbst*) { lengthSeen = job.Contig()->NoOfBases(); });
  // Deleting columns 10..11 on a leaves both samples 10 bases long; the listener already sees the
  // contig at 10, so trimming happens before it is called.
  job.DeleteBases(10, 11, 0, false);
  EXPECT_EQ(lengthSeen, 10);
  EXPECT_EQ(ContigText(job), "ACGTACGTAC");
}

TEST(AsmReconsensus, DeletingOnTheContigMakesGapsAndNoConsensus) {
  TAsmJob job;
  job.Add(Line("ACGTACGT", 0, "/x/a.ab1"));
  Build(job);
  int events = 0;
  job.SetOnAfterConsens([&](TAsmJobAbst*) { ++events; });
  // Deleting on the contig line itself only blanks columns 2..4 to gaps with quality 0; the sample
  // stays as it was and no consensus event is raised.
  job.DeleteBases(2, 4, job.ContigLine(), false);
  EXPECT_EQ(ContigText(job), "AC---CGT");
  EXPECT_EQ(job.Contig()->getQV(3), 0);
  EXPECT_EQ(job.getBrk(0)->Bases(), "ACGTACGT");
  EXPECT_EQ(events, 0);
}

TEST(AsmReconsensus, DeletionStopsAtNineBasesAndStillRecomputes) {
  TAsmJob job;
  job.Add(Line("ACGTACGTACGT", 0, "/x/a.ab1"));
  job.Add(Line("ACGTACGTACGT", 0, "/x/b.ab1"));
  Build(job);
  job.DeleteBases(0, 5, 1, false);  // columns 5, 4 and 3 go; at 9 bases b refuses the next
  // ACGTACGTACGT minus columns 5, 4 and 3 (C, A, T) gives ACG + GTACGT. a still spans 12 columns,
  // so the contig keeps 12, and b's shifted bases differ from a in columns 3..8.
  EXPECT_EQ(job.getBrk(1)->Bases(), "ACGGTACGT");
  EXPECT_EQ(job.Contig()->NoOfBases(), 12);
  EXPECT_EQ(job.TotalMismatches, 6) << "columns 3..8 now disagree";
}

// ---------------------------------------------------------------- edits, removal: tables

// T = ACGTTGCAACGGTACCATGA; lines T[0..14) at 0, T[3..20) at 3, T[6..18) at 6.
const std::string T = "ACGTTGCAACGGTACCATGA";

struct ROp {
  char Kind;  // 'e' contig edit, 's' sample edit + post-edit, 'f' ConsensFrom, 'd' DeleteBases, 'r' RemoveSample
  // Col..Col2 is the column range for 'd'; Line picks the row for 's', 'd' and 'r'; Base is the
  // new letter for 'e' and 's'.
  int Col = 0, Col2 = 0, Line = 0;
  char Base = 0;
};

void Apply(TAsmJob& Job, const ROp& Op) {
  switch (Op.Kind) {
    case 'e': Job.EditContigBase(Op.Col, Op.Base, msNormal); break;
    // A sample edit reaches the contig only through the ConsensPostEdit on the same column.
    case 's':
      Job.EditBase(Op.Col, Op.Line, Op.Base, msMisSolved);
      Job.ConsensPostEdit(Op.Col);
      break;
    case 'f': Job.ConsensFrom(Op.Col); break;
    case 'd': Job.DeleteBases(Op.Col, Op.Col2, Op.Line, false); break;
    case 'r': Job.RemoveSample(Job.getBrk(Op.Line)); break;
  }
}

TEST(AsmReconsensus, EditSequencesKeepTheContigRight) {
  const struct {
    const char* Name;
    std::vector<ROp> Ops;
    std::string Contig;
    int Mismatches;
  } cases[] = {
      {"nothing", {}, T, 0},
      {"contig edit kept by a re-consensus", {{'e', 8, 0, 0, 'C'}, {'f', 0}}, "ACGTTGCACCGGTACCATGA", 0},
      {"sample edit outvoted", {{'s', 8, 0, 2, 'C'}}, T, 1},
      {"sample edits agreeing", {{'s', 8, 0, 2, 'C'}, {'s', 8, 0, 1, 'C'}}, "ACGTTGCACCGGTACCATGA", 1},
      {"first line removed", {{'r', 0, 0, 0}}, T.substr(3), 0},
      {"contig edit kept through a removal", {{'e', 8, 0, 0, 'C'}, {'r', 0, 0, 2}}, "ACGTTGCACCGGTACCATGA", 0},
      {"contig edit cancelled by deleting one of its bases", {{'e', 8, 0, 0, 'C'}, {'d', 8, 8, 0}}, T, 4},
      {"last column emptied", {{'d', 19, 19, 1}}, T.substr(0, 19), 0},
      {"deleted on two lines", {{'d', 8, 9, 1}, {'d', 8, 9, 2}}, "ACGTTGCAGGTACCATGA", 6},
  };
  // Column 8 is covered by all three lines, so one sample edit there loses 2 to 1, while two
  // agreeing edits win but still leave a's A as one mismatch.
  for (const auto& c : cases) {
    TAsmJob job;
    job.Add(Line(T.substr(0, 14), 0, "/x/a.ab1"));
    job.Add(Line(T.substr(3), 3, "/x/b.ab1"));
    job.Add(Line(T.substr(6, 12), 6, "/x/c.ab1"));
    Build(job);
    for (const ROp& op : c.Ops) Apply(job, op);
    EXPECT_EQ(ContigText(job), c.Contig) << c.Name;
    EXPECT_EQ(job.TotalMismatches, c.Mismatches) << c.Name;
    // The job's running total must agree with the count the contig line itself holds after every
    // sequence.
    EXPECT_EQ(job.TotalMismatches, job.Contig()->Mismatches()) << c.Name;
  }
}

TEST(AsmReconsensus, DeletedEditIsCancelledAndTheColumnRecomputed) {
  TAsmJob job;
  for (const char* n : {"/x/a.ab1", "/x/b.ab1", "/x/c.ab1"}) job.Add(Line("ACGTACGTAC", 0, n));
  Build(job);
  // The edit replaces the A at column 4; the contig keeps the original letter and an edit point
  // (1) that ties the column to the edit's entry in EditMx.
  job.EditContigBase(4, 'T', msMisSolved);
  job.ConsensFrom(0);
  EXPECT_EQ(job.Contig()->getBase(5), 'T');
  EXPECT_EQ(job.Contig()->getEdtOrig(5), 'A');
  EXPECT_EQ(job.Contig()->getMismatch(5), msMisSolved);
  EXPECT_EQ(job.Contig()->getEditPoint(5), 1);

  // Deleting b's base at column 4 shifts b's C into that column; the edit's EditMx entry is
  // cleared and the column is recomputed from the samples as two A against one C.
  job.DeleteBases(4, 4, 1, false);
  EXPECT_EQ(job.EditMx[1].EdtBase, 0);
  EXPECT_EQ(job.Contig()->getBase(5), 'A') << "two A against the C that moved in";
  EXPECT_EQ(job.Contig()->getMismatch(5), msMisUnsolved);
}

TEST(AsmReconsensus, EditComesBackOnlyWhereEveryBaseStillBelongsToIt) {
  TAsmJob job;
  for (const char* n : {"/x/a.ab1", "/x/b.ab1", "/x/c.ab1"}) job.Add(Line("ACGTACGTAC", 0, n));
  Build(job);
  job.EditContigBase(3, 'G', msMisSolved);
  job.EditContigBase(6, 'T', msMisSolved);
  // With line c's position 4 detached, the edit at column 3 no longer owns every base of its
  // column and is not put back (the contig shows T again), while the edit at column 6 returns.
  job.getBrk(2)->setEditPoint(4, 0);  // column 3 of c no longer belongs to the first edit
  job.ConsensFrom(0);
  EXPECT_EQ(ContigText(job), "ACGTACTTAC");
}

TEST(AsmReconsensus, RemovingASampleRebuildsFromZero) {
  TAsmJob job;
  job.Add(Line(T.substr(0, 14), 2, "/x/a.ab1"));
  job.Add(Line(T.substr(3), 5, "/x/b.ab1"));
  job.Add(Line(T.substr(6, 12), 8, "/x/c.ab1"));
  Build(job);
  // The contig line cannot be removed as a sample.
  EXPECT_THROW(job.RemoveSample(job.Contig()), vantor::EAssertionFailed);
  job.RemoveSample(job.getBrk(0));
  EXPECT_EQ(job.InputLines(), 2);
  // Offsets 2, 5 and 8 shift so the first remaining line starts at 0: b goes from 5 to 0 and c
  // from 8 to 3.
  EXPECT_EQ(job.getBrk(0)->AsmOffset(), 0);
  EXPECT_EQ(job.getBrk(1)->AsmOffset(), 3);
  EXPECT_EQ(ContigText(job), T.substr(3));
  EXPECT_NE(job.Log.GetLineContent(job.Log.Count() - 1).find(" Sample a.ab1 was manually removed from contig."),
            std::string::npos);

  TAsmJob withRef;
  withRef.Add(RefLine(T, 0, "/x/ref.fasta"));
  withRef.Add(Line(T, 0, "/x/a.ab1"));
  Build(withRef, alMutSame1);
  EXPECT_THROW(withRef.RemoveSample(withRef.getBrk(0)), vantor::EAssertionFailed);
}

// ---------------------------------------------------------------- integration

const std::string kTemplate = asmfix::RandomBases(9, 700);

// What a line shows and carries, to compare a job before and after.
struct RLineState {
  // Compared as a pointer, so an equal state also requires the very same line objects after a
  // rollback.
  const TBrikObjEx* Sample;
  std::string Bases;
  int Offset;
  bool Reversed, Reference, Contig;
  std::vector<int> EditPtrs;
  std::vector<int> Statuses;
  bool operator==(const RLineState&) const = default;
};

std::vector<RLineState> State(const TAsmJob& Job) {
  std::vector<RLineState> out;
  for (int l = 0; l < Job.Count(); ++l) {
    TBrikObjEx& s = *Job.getBrk(l);
    // Edit pointers and statuses are collected per 1-based position up to NoOfBases, so the
    // snapshot also catches a changed line length.
    RLineState st{&s, s.Bases(), s.AsmOffset(), s.Reversed(), s.IsReference, s.IsContig, {}, {}};
    for (int p = 1; p <= s.NoOfBases(); ++p) {
      st.EditPtrs.push_back(s.getEditPoint(p));
      st.Statuses.push_back(s.getMismatch(p));
    }
    out.push_back(st);
  }
  return out;
}

TEST(AsmIntegration, NewSampleJoinsAndEditsComeBack) {
  asmfix::TJobRun t;
  TTSL files;
  // a covers template 0..300 and b, read reversed, 200..500; they overlap by 100 and assemble to
  // the first 500 bases.
  files.Add(t.Write("a", kTemplate.substr(0, 300)));
  files.Add(t.Write("b", ReverseComplement(kTemplate.substr(200, 300))));
  t.Job.LoadSamples(files);
  ASSERT_TRUE(t.Job.StartAssembly());
  ASSERT_EQ(ContigText(t.Job), kTemplate.substr(0, 500));
  t.Job.EditContigBase(250, 'N', msMisSolved);

  // c covers 400..700, overlapping b by 100; once joined the contig spans the whole 700-base
  // template and the N edit at 250 must still be there.
  ASSERT_EQ(t.Job.LoadSample(t.Write("c", kTemplate.substr(400, 300))), 1);
  int events = 0;
  t.Job.SetOnAfterConsens([&](TAsmJobAbst*) { ++events; });
  ASSERT_TRUE(t.Job.IntegrateNewSample()) << t.Job.Log.Text();
  EXPECT_EQ(t.Job.InputLines(), 3);
  EXPECT_EQ(t.Job.InitialFiles, 3);
  std::string expected = kTemplate;
  expected[250] = 'N';
  EXPECT_EQ(ContigText(t.Job), expected);
  EXPECT_GE(events, 1);
}

// A failed integration (stricter settings, or Escape held) puts the job back as it was and drops
// the new sample; no manual edit is lost.
TEST(AsmIntegration, FailedIntegrationPutsTheJobBack) {
  // Way 0 fails on overlap, way 1 on a held Escape, way 2 on overlap with a reference loaded in
  // alMutSame1 mode.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    asmfix::TJobRun t;
    const bool withRef = way == 2;
    if (withRef) t.Job.LoadReference(t.Write("ref", kTemplate));
    TTSL files;
    files.Add(t.Write("a", kTemplate.substr(0, 300)));
    files.Add(t.Write("b", ReverseComplement(kTemplate.substr(200, 300))));
    t.Job.LoadSamples(files);
    if (withRef) t.Job.AlignmentMode = alMutSame1;
    ASSERT_TRUE(t.Job.StartAssembly());
    t.Job.EditContigBase(120, 'N', msMisSolved);
    t.Job.EditBase(130, t.Job.FirstSampleLine(), 'T', msMisSolved);
    t.Job.ConsensPostEdit(130);
    t.Job.DeleteBases(240, 241, t.Job.FirstSampleLine() + 1, false);
    // The snapshot is taken after a contig edit, a sample edit with its post-edit, and a deletion
    // on the second sample line, so a rollback that loses any of them fails the comparison.
    const auto before = State(t.Job);
    const std::string referenceName = t.Job.Reference();
    const int mismatches = t.Job.TotalMismatches, initial = t.Job.InitialFiles, edits = t.Job.EditCounter();
    const std::vector<REdit> matrix = t.Job.EditMx;

    ASSERT_EQ(t.Job.LoadSample(t.Write("c", kTemplate.substr(400, 300))), 1);
    // A required overlap of 100000 cannot be met by 300-base reads, so ways 0 and 2 fail during
    // alignment.
    if (way == 1)
      t.Job.Hooks.EscapeHeld = [] { return true; };
    else
      t.Job.EngAsm.MinOverlap = 100000;
    EXPECT_FALSE(t.Job.IntegrateNewSample());
    EXPECT_EQ(State(t.Job), before);
    EXPECT_EQ(t.Job.Reference(), referenceName);
    EXPECT_EQ(t.Job.TotalMismatches, mismatches);
    EXPECT_EQ(t.Job.InitialFiles, initial);
    EXPECT_EQ(t.Job.EditCounter(), edits);
    ASSERT_EQ(t.Job.EditMx.size(), matrix.size());
    for (size_t i = 0; i < matrix.size(); ++i) EXPECT_EQ(t.Job.EditMx[i].EdtBase, matrix[i].EdtBase);
    // The dropped sample must not linger in the unassembled list.
    EXPECT_EQ(t.Job.SmplUnAssem.Count(), 0);

    // The job still works: the contig follows the next edit.
    t.Job.Hooks.EscapeHeld = nullptr;
    // The Escape hook is cleared first so this deletion is not cut short; afterwards the contig
    // length must still equal that of the last line in the snapshot.
    t.Job.DeleteBases(10, 10, t.Job.FirstSampleLine(), false);
    EXPECT_EQ(t.Job.Contig()->NoOfBases(), static_cast<int>(before.back().Bases.size()));
  }
}

}  // namespace
