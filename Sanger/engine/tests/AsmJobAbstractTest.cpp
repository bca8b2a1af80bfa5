#include "AsmJobAbstract.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "JobFixtures.h"
#include "TestData.h"
#include "VantorAssert.h"
#include "VectorProcessing.h"
#include "cIO.h"

using jobfix::ContigLine;
using jobfix::Line;
using jobfix::MatrixText;
using jobfix::RefLine;
using jobfix::TOpenJob;
namespace fs = std::filesystem;

namespace {

// Returns the path of an .ab1 read in the shared test data's abif/contigs folder; tests treat an
// empty result as absent data and skip.
std::string Contigs(const std::string& Name) {
  return testsupport::TestDataFile("abif/contigs/" + Name + ".ab1");
}

// True only when some log line equals Line exactly, leading spaces included; the disk tests'
// LogHas matches substrings instead.
bool LogHas(const TAsmJobAbst& Job, const std::string& Line) {
  for (int i = 0; i < Job.Log.Count(); ++i)
    if (Job.Log.GetLineContent(i) == Line) return true;
  return false;
}

// Reference "ACGTACGT" at column 2, two samples and the contig:
//   col  0123456789
//   ref  ~~ACGTACGT
//   s1   AC-TACG~~~
//   s2   ~~~~TACGTA
//   ctg  ACGTACGTTA
void BuildSmallJob(TOpenJob& Job) {
  // The reference starts at column 2, so column 2 maps to its base 1 and column 9 to its base 8.
  Job.Add(RefLine("ACGTACGT", 2, "/r/ref.fasta"));
  // The 30 is the quality that CellQV(0, 1) reads back, and the '-' at column 2 is the gap that
  // ColumnHasGap(2) finds.
  Job.Add(Line("AC-TACG", 0, "/r/s1.ab1", 30, 2, 6));  // bases 1 and 7 trimmed
  Job.Add(Line("TACGTA", 4, "/r/s2.seq", 0));          // no quality values
  Job.Add(ContigLine("ACGTACGTTA"));
}

}  // namespace

// With no lines, column questions get neutral answers (quality present, no gap, empty), while
// calls that need a real line or cell assert.
TEST(AsmJobAbst, EmptyJobAnswersEveryColumnTest) {
  TOpenJob job;
  EXPECT_EQ(job.CellCount(), 0);
  EXPECT_EQ(job.InputLines(), 0);
  EXPECT_FALSE(job.ContigExists());
  EXPECT_FALSE(job.RefExists());
  EXPECT_EQ(job.ReferenceBrk(), nullptr);
  // No line lacks quality values, so both quality questions answer true on an empty job.
  EXPECT_TRUE(job.ColumnHasQv(0));
  EXPECT_TRUE(job.AllLinesHaveQV());
  EXPECT_FALSE(job.ColumnHasGap(0));
  EXPECT_TRUE(job.ColumnIsEmpty(3));
  EXPECT_THROW(job.Contig(), vantor::EAssertionFailed);
  EXPECT_THROW(job.ContigLine(), vantor::EAssertionFailed);
  EXPECT_THROW(job.getBrk(0), vantor::EAssertionFailed);
  EXPECT_THROW(job.Cell(0, 0), vantor::EAssertionFailed);
}

TEST(AsmJobAbst, DefaultsAndReset) {
  TOpenJob job;
  // A fresh job's defaults, checked against the engine structs' own Init functions rather than
  // against copied numbers.
  EXPECT_EQ(job.QVTreshold(), 25);
  EXPECT_EQ(job.Log.Verbosity(), 1);
  EXPECT_EQ(job.InvalidFileOp, opCopy);
  EXPECT_EQ(job.ViewerType, viContigAsm);
  EXPECT_EQ(job.EditMx.size(), 1u);
  EXPECT_EQ(job.ContigPrefix, "?");
  REngTrim trim{};
  InitEngTrim(trim);
  EXPECT_EQ(job.EngTrim.WindLength, trim.WindLength);
  REngSNP snp{};
  InitEngSNP(snp);
  EXPECT_EQ(job.EngSNP.AreaRatio, snp.AreaRatio);

  // The ruler offset reads back one less than the value given: 10 in, 9 out.
  job.SetRulerOffset(10);
  EXPECT_EQ(job.RulerOffset(), 9);

  BuildSmallJob(job);
  job.AlignmentMode = alMutSame2;
  job.ContigPrefix = "Contig_";
  job.ProjName = "/tmp/x.CorvoProj";
  job.SmplInvalid.Add("/a/b.ab1");
  job.TotalMismatches = 4;
  // An edit is made before Reset so that the edit counter and the matrix have something to clear
  // back to a single entry.
  job.EditContigBase(0, 'T', msMisSolved);
  job.Log.AddInfo("something");
  job.Reset();
  EXPECT_EQ(job.Count(), 0);
  EXPECT_EQ(job.Log.Count(), 0);
  EXPECT_TRUE(job.SmplInvalid.Empty());
  EXPECT_EQ(job.ContigPrefix, "?");
  EXPECT_EQ(job.ProjName, "?");
  EXPECT_EQ(job.EditCounter(), 0);
  EXPECT_EQ(job.EditMx.size(), 1u);
  EXPECT_EQ(job.TotalMismatches, 0);
  // Reset clears lines, log, sample lists, names and edit state, but AlignmentMode, a job setting,
  // is left as set.
  EXPECT_EQ(job.AlignmentMode, alMutSame2);  // settings stay
}

TEST(AsmJobAbst, AlignmentModeCaptions) {
  const std::pair<TAlignmentMode, const char*> cases[] = {
      {alAssembly, "Sequence assembly"},
      {alMutSame1, "MD, Same org multiploid, With cloning"},
      {alMutSame2, "MD, Same org diploid, Without cloning"},
      {alMutHaplo3, "MD, Diff org haploids"},
      {alMutDiff4, "MD, Diff org multiploids, With cloning"},
      {alMutDiff5, "MD, Diff org diploids, Without cloning"},
  };
  for (const auto& [mode, caption] : cases) {
    std::string s = "old";
    AlignmentModeCaption(mode, s);
    EXPECT_EQ(s, caption);
  }
  std::string s = "old";
  // A mode value with no caption leaves the string untouched rather than emptying it.
  AlignmentModeCaption(static_cast<TAlignmentMode>(9), s);
  EXPECT_EQ(s, "old");
}

TEST(AsmJobAbst, ColumnMappingOfHandPlacedLines) {
  TOpenJob job;
  BuildSmallJob(job);
  // The width is the widest line: the contig covers columns 0 to 9, and the reference's 8 bases at
  // offset 2 also end at column 9.
  ASSERT_EQ(job.CellCount(), 10);
  // InputLines counts every line but the contig (3); InputLinesNoRef also leaves out the reference
  // (2).
  EXPECT_EQ(job.InputLines(), 3);
  EXPECT_EQ(job.InputLinesNoRef(), 2);
  EXPECT_EQ(job.ContigLine(), 3);
  EXPECT_EQ(job.FirstSampleLine(), 1);
  EXPECT_EQ(MatrixText(job),
            (std::vector<std::string>{"~~ACGTACGT", "AC-TACG~~~", "~~~~TACGTA", "ACGTACGTTA"}));

  // A base position is column minus line offset plus one: column 9 on the reference gives 8.
  // Positions outside 1..length have no base, for example column 0 on the reference (-1), column 3
  // on s2 (0) and column 7 on s1 (8, past its 7 bases). For these getBase gives 0 and Cell gives
  // Base '?'.
  struct Case { int col, line, pos; bool has; char base; };
  const Case cases[] = {
      {0, 0, -1, false, 0},  {2, 0, 1, true, 'A'},  {9, 0, 8, true, 'T'},
      {0, 1, 1, true, 'A'},  {2, 1, 3, true, '-'},  {7, 1, 8, false, 0},
      {3, 2, 0, false, 0},   {4, 2, 1, true, 'T'},  {9, 2, 6, true, 'A'},
      {0, 3, 1, true, 'A'},  {9, 3, 10, true, 'A'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("col " + std::to_string(c.col) + " line " + std::to_string(c.line));
    EXPECT_EQ(job.Cell2BrkBasePos(c.col, c.line), c.pos);
    EXPECT_EQ(job.CellHasBase(c.col, c.line), c.has);
    EXPECT_EQ(job.getBase(c.col, c.line), c.base);
    EXPECT_EQ(job.Cell(c.col, c.line).Base, c.has ? c.base : '?');
  }
  // getCntgBase reads the contig at column 8, its base 9.
  EXPECT_EQ(job.getCntgBase(8), 'T');

  // Grey cells: s1 has its first and last base trimmed; an empty cell is grey in CellGrayEx.
  EXPECT_TRUE(job.CellGray(0, 1));
  // Column 1 holds s1's base 2, which lies inside its kept range, so it is not grey.
  EXPECT_FALSE(job.CellGray(1, 1));
  EXPECT_TRUE(job.CellGray(6, 1));
  EXPECT_TRUE(job.CellGrayEx(8, 1));
  // A trimmed cell counts as blank, an untrimmed one as not blank.
  EXPECT_FALSE(job.CellIsNotBlank(0, 1));
  EXPECT_TRUE(job.CellIsNotBlank(1, 1));
  // CellGray needs a base in the cell and asserts where s1 has ended. CellQV(0, 0) asserts because
  // the reference has no base at column 0.
  EXPECT_THROW(job.CellGray(8, 1), vantor::EAssertionFailed);
  EXPECT_THROW(job.CellQV(0, 0), vantor::EAssertionFailed);
  EXPECT_EQ(job.CellQV(0, 1), 30);

  // Column tests: QVs and gaps over the samples only; grey and empty over every input line.
  EXPECT_TRUE(job.ColumnHasQv(1));   // only s1 (with QVs) and the reference there
  EXPECT_FALSE(job.ColumnHasQv(4));  // s2 has none
  EXPECT_FALSE(job.AllLinesHaveQV());
  EXPECT_TRUE(job.ColumnHasGap(2));
  EXPECT_FALSE(job.ColumnHasGap(3));
  EXPECT_TRUE(job.ColumnIsGray(0));   // s1 trimmed there, nobody else
  EXPECT_FALSE(job.ColumnIsGray(2));  // the reference counts
  EXPECT_FALSE(job.ColumnIsEmpty(0));
  // A column past CellCount answers empty rather than asserting.
  EXPECT_TRUE(job.ColumnIsEmpty(12));

  EXPECT_THROW(job.getBase(10, 0), vantor::EAssertionFailed);
  EXPECT_THROW(job.getBase(-1, 0), vantor::EAssertionFailed);
  EXPECT_THROW(job.getBrk(4), vantor::EAssertionFailed);
  EXPECT_THROW(job.Cell2BrkBasePos(10, 1), vantor::EAssertionFailed);
  EXPECT_THROW(job.CellSet(8, 1, RCell{}), vantor::EAssertionFailed);
}

TEST(AsmJobAbst, ReferenceOnlyOnLineZero) {
  TOpenJob job;
  job.Add(RefLine("ACGT", 0, "/r/ref.fasta"));
  EXPECT_TRUE(job.RefExists());
  EXPECT_EQ(job.InputLines(), 1);
  EXPECT_EQ(job.InputLinesNoRef(), 0);
  EXPECT_EQ(job.ReferenceBrk(), job.getBrk(0));

  TOpenJob wrong;
  // A reference line added after a sample is not recognised, and ReferenceBrk asserts instead of
  // returning it.
  wrong.Add(Line("ACGT", 0, "/r/a.ab1"));
  wrong.Add(RefLine("ACGT", 0, "/r/ref.fasta"));
  EXPECT_FALSE(wrong.RefExists());
  EXPECT_THROW(wrong.ReferenceBrk(), vantor::EAssertionFailed);
}

TEST(AsmJobAbst, EditMatrixBookkeeping) {
  TOpenJob job;
  BuildSmallJob(job);
  // Column 4 is contig base 5, s1 base 5 (offset 0) and s2 base 1 (offset 4). All three cells
  // point at edit 1 until the third edit repoints them to 3. Entry 0 of EditMx is never used, so
  // the size stays counter + 1.
  job.EditContigBase(4, 'G', msMisSolved);  // s1 and s2 both have a base there
  job.EditContigBase(0, 'N', msMisUnsolved);  // only s1
  job.EditContigBase(4, 'C', msNormal);       // the same column again
  ASSERT_EQ(job.EditCounter(), 3);
  ASSERT_EQ(job.EditMx.size(), 4u);
  EXPECT_EQ(job.EditMx[1].EdtBase, 'G');
  EXPECT_EQ(job.EditMx[1].OrigBase, 'A');
  EXPECT_EQ(job.EditMx[1].Mismatch, msMisSolved);
  EXPECT_EQ(job.EditMx[2].OrigBase, 'A');
  // Each entry records the contig's letter at the time of that edit. The contig's own EdtOrig
  // keeps the letter from before the first edit.
  EXPECT_EQ(job.EditMx[3].OrigBase, 'G');  // the letter of the first edit
  EXPECT_EQ(job.EditMx[3].EdtBase, 'C');

  TBrikObjEx& ctg = *job.Contig();
  EXPECT_EQ(ctg.getBase(5), 'C');
  EXPECT_EQ(ctg.getEdtOrig(5), 'A');  // kept from the first edit
  EXPECT_EQ(ctg.getEditPoint(5), 3);
  EXPECT_EQ(ctg.getMismatch(5), msNormal);
  EXPECT_EQ(job.getBrk(1)->getEditPoint(5), 3);
  EXPECT_EQ(job.getBrk(2)->getEditPoint(1), 3);
  // s1's base 1 (column 0) still points at the second edit, which no later edit replaced.
  EXPECT_EQ(job.getBrk(1)->getEditPoint(1), 2);
  EXPECT_EQ(job.getBrk(0)->getEditPoint(3), 0);  // the reference never points at edits
  EXPECT_EQ(job.getBrk(1)->getBase(5), 'A');     // samples keep their letters

  // A sample's own edit: no matrix entry, the column's entry stays.
  job.EditBase(4, 1, 'T', msMisSolved);
  EXPECT_EQ(job.EditCounter(), 3);
  EXPECT_EQ(job.getBrk(1)->getBase(5), 'T');
  EXPECT_EQ(job.getBrk(1)->getEdtOrig(5), 'A');
  EXPECT_EQ(job.getBrk(1)->getEditPoint(5), 3);

  EXPECT_THROW(job.EditContigBase(-1, 'A', msNormal), vantor::EAssertionFailed);
  EXPECT_THROW(job.EditBase(8, 1, 'A', msNormal), vantor::EAssertionFailed);  // s1 ends at column 6
}

// The column is 2, contig base 3, since the contig sits at offset 0. TotalMismatches goes up by
// one on entering msMisUnsolved and down by one on leaving it; any other change leaves it alone.
// For example, msNormal to msMisUnsolved takes 5 to 6.
TEST(AsmJobAbst, SetMismatchKeepsTheUnsolvedCount) {
  struct Case { TMismStat from, to; int delta; };
  const Case cases[] = {
      {msNormal, msMisUnsolved, 1},  {msMisSolved, msMisUnsolved, 1}, {msMisUnsolved, msNormal, -1},
      {msMisUnsolved, msMisSolved, -1}, {msMisSolved, msNormal, 0},   {msNormal, msMisSolved, 0},
      {msMisUnsolved, msMisUnsolved, 0},
  };
  for (const Case& c : cases) {
    TOpenJob job;
    BuildSmallJob(job);
    job.Contig()->setMismatch(3, c.from);
    job.TotalMismatches = 5;
    job.SetMismatch(2, c.to);
    EXPECT_EQ(job.TotalMismatches, 5 + c.delta) << int(c.from) << "->" << int(c.to);
    EXPECT_EQ(job.Contig()->getMismatch(3), c.to);
  }
  TOpenJob job;
  BuildSmallJob(job);
  // The contig's error colour is changed first, so the check shows an unsolved cell taking
  // ColorEErrorB as its colour B.
  job.Contig()->ColorEErrorB = 0x123456;
  job.SetMismatch(2, msMisUnsolved);
  EXPECT_EQ(job.Contig()->getColorB(3), 0x123456u);  // colours worked out again
}

TEST(AsmJobAbst, SortByOffsetIsStableAndLeavesReferenceAndContig) {
  TOpenJob job;
  // The expected order follows. Samples go by rising offset, and ties keep insertion order: d at
  // 0, then b and e at 2, then a and c at 5. The reference stays first despite offset 9, and the
  // contig stays last.
  job.Add(RefLine("ACGT", 9, "/r/ref.fasta"));
  job.Add(Line("AAAA", 5, "/r/a.ab1"));
  job.Add(Line("CCCC", 2, "/r/b.ab1"));
  job.Add(Line("GGGG", 5, "/r/c.ab1"));
  job.Add(Line("TTTT", 0, "/r/d.ab1"));
  job.Add(Line("AAAA", 2, "/r/e.ab1"));
  job.Add(ContigLine("ACGTACGTACGTA"));
  job.SortByOffset();
  std::string order;
  for (int l = 0; l < job.Count(); ++l) order += job.getBrk(l)->ScreenName();
  EXPECT_EQ(order, "refdbeaccontig");
}

TEST(AsmJobAbst, RemovalFreesLinesAndForgetsThem) {
  TOpenJob job;
  BuildSmallJob(job);
  TBrikObjEx* s1 = job.getBrk(1);
  TBrikObjEx* s2 = job.getBrk(2);
  // Each sample lists the other as a neighbour, so removing one must also clear the link held by
  // the survivor.
  s1->vAddVecin(s2);
  s2->vAddVecin(s1);
  job.TotalMismatches = 3;
  // Removing the contig also zeroes TotalMismatches.
  job.RemoveContig();
  EXPECT_EQ(job.TotalMismatches, 0);
  EXPECT_FALSE(job.ContigExists());
  EXPECT_EQ(job.Count(), 3);
  job.RemoveContig();  // none left: nothing happens
  EXPECT_EQ(job.Count(), 3);

  job.RemoveLine(s2);
  EXPECT_EQ(job.Count(), 2);
  EXPECT_EQ(s1->VeciniCount(), 0);  // no neighbour points at a freed line

  job.RemoveLineAt(0);
  EXPECT_FALSE(job.RefExists());
  EXPECT_EQ(job.Reference(), "");
  // What is left is known by its file: a freed line's address may be a new line's.
  ASSERT_EQ(job.Count(), 1);
  EXPECT_EQ(job.getBrk(0)->FileNameParent(), "/r/s1.ab1");
  // Only a line of the job's can be removed; one that is not in it asserts, whatever its file.
  const auto stranger = Line("TACGTA", 4, "/r/s2.seq", 0);
  EXPECT_THROW(job.RemoveLine(stranger.get()), vantor::EAssertionFailed);
}

TEST(AsmJobAbst, AssignJobColorsCopiesTheJobLook) {
  TOpenJob job;
  TVectorDetector detector;
  job.VectorDetector = &detector;
  job.BaseColorA = 1;
  job.BaseColorC = 2;
  job.BaseColorG = 3;
  job.BaseColorT = 4;
  job.BaseColorN = 5;
  job.BaseColorGap = 6;
  job.ColorBookmarkT = 7;
  job.ColorBookmarkB = 8;
  job.ColorESolvedB = 9;
  job.ColorEErrorB = 10;
  job.ColorBkg = 11;
  job.FontColor = 12;
  job.RainbowTextClr = 13;
  job.ColorVector = 14;
  job.ShowVectors = false;
  TBrikObjEx s;
  job.AssignJobColors(s);
  // The six base colours are 1 to 6, so the sum 21 checks them all in one comparison. ColorVector
  // lands in VectorColor, ShowVectors in VectorShow, and the detector pointer is shared, not
  // copied.
  EXPECT_EQ(s.BaseColorA + s.BaseColorC + s.BaseColorG + s.BaseColorT + s.BaseColorN + s.BaseColorGap, 21u);
  EXPECT_EQ(s.ColorBookmarkT(), 7u);
  EXPECT_EQ(s.ColorBookmarkB, 8u);
  EXPECT_EQ(s.ColorESolvedB, 9u);
  EXPECT_EQ(s.ColorEErrorB, 10u);
  EXPECT_EQ(s.ColorBkg, 11u);
  EXPECT_EQ(s.FontColor, 12u);
  EXPECT_EQ(s.RainbowTextClr(), 13u);
  EXPECT_EQ(s.VectorColor, 14u);
  EXPECT_FALSE(s.VectorShow);
  EXPECT_EQ(s.Vectors.Detector, &detector);
}

// ---------------------------------------------------------------- loading real reads

TEST(AsmJobAbst, LoadsRealReadsAndPlacesThemByHand) {
  // Five names go in: two good reads, a missing file, a file with a non-sample extension, and a
  // file that is not a chromatogram. Only the two reads become lines, in the order given.
  // InitialFiles counts all five. SmplInvalid lists the missing and broken files but not
  // notes.doc. Progress gets one message per file, with its index out of the total.
  REQUIRE_TESTDATA(fwd, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  const std::string rev = Contigs("Achl_ACHLO006-09_2_R");
  testsupport::TempDir dir;
  testsupport::WriteAll(dir / "broken.ab1", "not a chromatogram at all");
  testsupport::WriteAll(dir / "notes.doc", "not a sample");
  testsupport::WriteAll(dir / "old.CorvoProj", "CorvoProjectFile");

  TOpenJob job;
  // The later checks show that invalid files are copied into an "Invalid samples" folder in the
  // project's directory.
  job.ProjName = dir.str() + "Run.CorvoProj";
  std::vector<std::string> progress;
  job.SetOnAsmblProgress([&](const std::string& t) { progress.push_back(t); });
  TTSL files;
  for (const std::string& f : {fwd, dir.str() + "missing.ab1", dir.str() + "notes.doc", rev, dir.str() + "broken.ab1"})
    files.Add(f);
  job.LoadSamples(files);

  ASSERT_EQ(job.Count(), 2) << job.Log.Text();
  EXPECT_EQ(job.InitialFiles, 5);
  EXPECT_EQ(job.getBrk(0)->ScreenName(), "Achl_ACHLO006-09_1_F");
  EXPECT_EQ(job.getBrk(1)->ScreenName(), "Achl_ACHLO006-09_2_R");
  EXPECT_EQ(job.SmplInvalid.Lines(), (std::vector<std::string>{dir.str() + "missing.ab1", dir.str() + "broken.ab1"}));
  ASSERT_EQ(progress.size(), 5u);
  EXPECT_EQ(progress[0], "Current task: Importing sample Achl_ACHLO006-09_1_F.ab1   [1/5]");
  EXPECT_EQ(progress[2], "Current task: Importing sample notes.doc   [3/5]");
  EXPECT_TRUE(LogHas(job, "   Input samples: "));
  EXPECT_TRUE(LogHas(job, "    File does not exist!"));
  EXPECT_TRUE(LogHas(job, "  2 invalid sample(s) detected."));
  // The broken file was copied aside; the missing one could not be, and says so.
  EXPECT_EQ(testsupport::ReadAll(dir / "Invalid samples" / "broken.ab1"), "not a chromatogram at all");
  EXPECT_TRUE(fs::exists(dir / "broken.ab1"));
  EXPECT_EQ(job.InvalidSmples, 1);
  EXPECT_TRUE(LogHas(job, "  Cannot copy \"" + dir.str() + "missing.ab1\" to \"" + dir.str() +
                              "Invalid samples/missing.ab1\""));

  TBrikObjEx& a = *job.getBrk(0);
  TBrikObjEx& b = *job.getBrk(1);
  EXPECT_TRUE(a.QVExist());
  EXPECT_FALSE(a.IsReference);
  EXPECT_TRUE(job.AllLinesHaveQV());
  EXPECT_FALSE(LogHas(job, " Not all samples have quality values (QV) attached! Better results can be generated if "
                           "all assembled samples contain QV information."));

  // Place by hand: the reverse read 40 columns to the right.
  b.SetAsmOffset(40);
  // A project file given as a sample is refused with -1, adds no line and is logged.
  EXPECT_EQ(job.LoadSample(dir.str() + "old.CorvoProj"), -1);
  EXPECT_TRUE(LogHas(job, "    This is a project file. You cannot assemble it."));
  EXPECT_EQ(job.Count(), 2);
  // Offset 40 puts b's base 1 at column 40, so the width is whichever ends later: a, or 40 plus
  // b's length.
  ASSERT_EQ(job.CellCount(), std::max(a.NoOfBases(), 40 + b.NoOfBases()));
  for (int c : {0, 39, 40, 41, a.NoOfBases() - 1}) {
    EXPECT_EQ(job.getBase(c, 0), c < a.NoOfBases() ? a.getBase(c + 1) : 0) << c;
    EXPECT_EQ(job.getBase(c, 1), c >= 40 ? b.getBase(c - 39) : 0) << c;
    EXPECT_EQ(job.CellGrayEx(c, 1), c < 40 || b.getBaseGr(c - 39)) << c;
  }
  EXPECT_EQ(job.CellGray(0, 0), a.getBaseGr(1));
  EXPECT_TRUE(a.getBaseGr(1));  // a real read starts with a trimmed end
  EXPECT_EQ(job.Cell(5, 1).Base, '?');
}

TEST(AsmJobAbst, ReferenceLoadingAndRefusals) {
  REQUIRE_TESTDATA(multi, "fasta/f002.fasta");
  const std::string read = Contigs("Achl_ACHLO007-09_1_F");
  TOpenJob job;
  // A file holding several records is refused as a reference, leaving none, with two log lines.
  job.LoadReference(multi);
  EXPECT_FALSE(job.RefExists());
  EXPECT_EQ(job.Reference(), "");
  EXPECT_TRUE(LogHas(job, " You cannot use multiFasta/multiGbk files as reference!"));
  EXPECT_TRUE(LogHas(job, "Cannot load reference file: " + multi));

  // A single read is accepted as the reference, and its line is flagged IsReference.
  job.LoadReference(read);
  ASSERT_TRUE(job.RefExists()) << job.Log.Text();
  EXPECT_EQ(job.Reference(), read);
  EXPECT_TRUE(job.getBrk(0)->IsReference);
  // With the second argument true, LoadSample asserts while a reference already exists.
  EXPECT_THROW(job.LoadSample(read, true), vantor::EAssertionFailed);  // two references

  // Loading the reference again replaces it; an empty name only removes it.
  job.LoadReference(read);
  EXPECT_EQ(job.Count(), 1);
  job.LoadReference("");
  EXPECT_EQ(job.Count(), 0);
  EXPECT_EQ(job.Reference(), "");
  EXPECT_EQ(job.LoadSample("/no/such/file.ab1"), -1);
}

// LoadSample returns the new line's index. Beside a contig, the sample goes before the last input
// line (b), and the contig stays last.
TEST(AsmJobAbst, SampleAddedBesideAContigGoesBeforeTheLastInputLine) {
  const std::string read = Contigs("Achl_ACHLO040-09_1_F");
  if (read.empty()) GTEST_SKIP() << "shared test data absent: abif/contigs";
  TOpenJob job;
  job.Add(Line("ACGT", 0, "/r/a.ab1"));
  job.Add(Line("ACGT", 0, "/r/b.ab1"));
  job.Add(ContigLine("ACGT"));
  ASSERT_EQ(job.LoadSample(read), 1) << job.Log.Text();
  EXPECT_EQ(job.getBrk(1)->ScreenName(), "Achl_ACHLO040-09_1_F");
  EXPECT_EQ(job.getBrk(2)->ScreenName(), "b");
  EXPECT_TRUE(job.ContigExists());

  // With only the reference beside the contig it still lands below the reference.
  TOpenJob refOnly;
  refOnly.Add(RefLine("ACGT", 0, "/r/ref.fasta"));
  refOnly.Add(ContigLine("ACGT"));
  ASSERT_EQ(refOnly.LoadSample(read), 1);
  EXPECT_TRUE(refOnly.RefExists());
  EXPECT_EQ(refOnly.getBrk(1)->ScreenName(), "Achl_ACHLO040-09_1_F");
  EXPECT_NO_THROW(refOnly.ReferenceBrk());
}

TEST(AsmJobAbst, AlternateBaseCallingFlipsPerFile) {
  const std::string read = Contigs("Achl_ACHLO041-09_1_F");
  if (read.empty()) GTEST_SKIP() << "shared test data absent: abif/contigs";
  TOpenJob job;
  job.UseAlternBsClr = true;
  job.RecomputeQVs = true;  // ignored while alternating
  // While UseAlternBsClr is set, loads alternate false, true, false for RecomputeQVs, whatever the
  // job's own setting is.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(job.LoadSample(read), 1);
  EXPECT_FALSE(job.getBrk(0)->RecomputeQVs());
  EXPECT_TRUE(job.getBrk(1)->RecomputeQVs());
  EXPECT_FALSE(job.getBrk(2)->RecomputeQVs());

  // Without alternation, a sample takes the job's RecomputeQVs as it is.
  TOpenJob plain;
  plain.RecomputeQVs = false;
  ASSERT_EQ(plain.LoadSample(read), 1);
  EXPECT_FALSE(plain.getBrk(0)->RecomputeQVs());
}

// A loaded sample takes its metadata, SNP engine settings and colours from the job. With
// AlignmentMode alMutHaplo3 its ShowMutations is on. The bases read from the FASTA file contain no
// 'U' or 'u'.
TEST(AsmJobAbst, SampleSettingsFromTheJob) {
  REQUIRE_TESTDATA(fasta, "fasta/elderberry.fasta");
  TOpenJob job;
  job.MetaData = "run 7";
  job.AlignmentMode = alMutHaplo3;
  job.EngSNP.AreaRatio = 42;
  job.BaseColorA = 0x00AA00;
  ASSERT_EQ(job.LoadSample(fasta), 1) << job.Log.Text();
  TBrikObjEx& s = *job.getBrk(0);
  EXPECT_EQ(s.MetaData, "run 7");
  EXPECT_TRUE(s.ShowMutations);
  EXPECT_EQ(s.EngSNP.AreaRatio, 42);
  EXPECT_EQ(s.BaseColorA, 0x00AA00u);
  EXPECT_EQ(s.Bases().find_first_of("Uu"), std::string::npos);
}
