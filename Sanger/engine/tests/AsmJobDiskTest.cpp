/*
 * Tests how TAsmJobPersist saves and loads project files. A saved file holds a header with fixed
 * offsets (magic and version text, settings, zero-filled reserved blocks), then counted strings
 * and marked sections including the edit matrix, a checkpoint, and one size-prefixed record per
 * line. Loading reads these back and also accepts version 3 files, which V3File lays out byte by
 * byte. Damaged byte images check that the reader refuses bad input with an error naming the file,
 * and that the writer refuses any job the reader would reject. Notices collects user notifications
 * for the length of a test.
 */
#include "AsmJobDisk.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AsmConsensor.h"
#include "JobFixtures.h"
#include "ObjectPrecontig.h"
#include "TestData.h"
#include "VantorAssert.h"
#include "cIO.h"
#include "cStreamMem.h"

namespace fs = std::filesystem;

namespace {

// The notifier captures this, so the destructor installs an empty notifier; otherwise a later
// notice would write into a destroyed object.
struct Notices {
  std::vector<std::string> Seen;
  Notices() {
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& t) { Seen.push_back(t); }, nullptr});
  }
  ~Notices() { vantor::SetUserNotifier({}); }
};

// Matches Text anywhere inside a log line, not only whole lines.
bool LogHas(const TAsmJobAbst& Job, const std::string& Text) {
  for (int i = 0; i < Job.Log.Count(); ++i)
    if (Job.Log.GetLineContent(i).find(Text) != std::string::npos) return true;
  return false;
}

// Places the lines as the driver does: a pre-contig grown from line 0, every other line merged
// (turned when needed) and placed, then the contig called column by column.
::testing::AssertionResult AssembleByHand(TAsmJobPersist& Job, const std::string& ContigFile) {
  TPrecObj p;
  p.Scores = Job.EngScor;
  p.AsmblParam = Job.EngAsm;
  p.Define(*Job.getBrk(0));
  // A line that does not merge as given is tried once more with the second argument true. If both
  // fail, the assembly stops.
  for (int l = 1; l < Job.Count(); ++l)
    if (!p.AddBrik(*Job.getBrk(l), false) && !p.AddBrik(*Job.getBrk(l), true))
      return ::testing::AssertionFailure() << "line " << l << " does not merge";
  // Placed offsets may be negative. first starts at 0 and takes the smallest, so subtracting it
  // moves the leftmost line to column 0: offsets -3, 0 and 5 become 0, 3 and 8.
  int first = 0;
  for (int l = 0; l < Job.Count(); ++l) {
    if (!p.FindOffset(*Job.getBrk(l))) return ::testing::AssertionFailure() << "line " << l << " not placed";
    first = std::min(first, Job.getBrk(l)->AsmOffset());
  }
  for (int l = 0; l < Job.Count(); ++l) Job.getBrk(l)->SetAsmOffset(Job.getBrk(l)->AsmOffset() - first);

  // Each column's consensus uses only the cells CellIsNotBlank accepts, so trimmed and empty cells
  // add nothing; the called letters make up the contig.
  TConsensor c;
  c.Mode = Job.AlignmentMode;
  c.QvThreshold = Job.QVTreshold();
  std::vector<RCell> cells;
  std::string bases;
  for (int col = 0; col < Job.CellCount(); ++col) {
    c.Clear();
    c.Column = col;
    for (int l = 0; l < Job.Count(); ++l)
      if (Job.CellIsNotBlank(col, l)) c.AddBase(Job.Cell(col, l));
    cells.push_back(c.Consens());
    bases += cells.back().Base;
  }
  auto contig = jobfix::ContigLine(bases, ContigFile);
  // Contig cells are numbered from 1, so column i goes to cell i + 1. The bool comparison adds 1
  // to TotalMismatches for each msMisUnsolved cell.
  for (size_t i = 0; i < cells.size(); ++i) {
    contig->CellSet(static_cast<int>(i) + 1, cells[i]);
    Job.TotalMismatches += cells[i].MismStatus == msMisUnsolved;
  }
  // The contig is added last, the line the job keeps it on.
  Job.Add(std::move(contig));
  return ::testing::AssertionSuccess();
}

// Every setting the project keeps, set away from its default.
void SetEverySetting(TAsmJobPersist& Job) {
  // Every value differs from its default, so a round trip cannot pass merely because the reader
  // falls back to defaults.
  Job.InitialFiles = 7;
  Job.SetQVTreshold(31);
  Job.LowQualityInput = true;
  Job.InvalidFileOp = opMove;
  Job.AutoSaveContig = true;
  Job.ShowVectors = false;
  Job.RainbowTextClr = 0x010203;
  Job.BaseColorC = 0x111111;
  Job.BaseColorG = 0x222222;
  Job.BaseColorA = 0x333333;
  Job.BaseColorT = 0x444444;
  Job.BaseColorN = 0x555555;
  Job.BaseColorGap = 0x666666;
  Job.FontColor = 0x777777;
  Job.ColorBkg = 0x888888;
  Job.ColorVector = 0x999999;
  Job.ColorESolvedB = 0xAAAAAA;
  Job.ColorEErrorB = 0xBBBBBB;
  Job.ColorBookmarkT = 0xCCCCCC;
  Job.ColorBookmarkB = 0xDDDDDD;
  Job.SetRulerOffset(10);
  Job.EngTrim = {61, 17, 21};
  Job.EngScor = {10, -9, -20};
  Job.EngAsm = {19, 76, 26};
  Job.EngSNP = {51, 52, 71};
  Job.BatchType = baBatchPtrn;
  Job.AlignmentMode = alMutSame1;
  Job.FixHomopolymers = false;
  Job.MaximImport = 150;
  Job.TrusFastaFiles = true;
  Job.RecomputeQVs = false;
  Job.SmplUnAssem.Add("/data/un1.ab1");
  // A file name with a non-ASCII letter checks that such text reads back unchanged.
  Job.SmplUnAssem.Add("/data/Müller.ab1");
  Job.SmplInvalid.Add("/data/bad.scf");
  Job.ContigPrefix = "Contig_";
  Job.ContigExt = ".fasta";
}

void ExpectSameSettings(const TAsmJobPersist& A, const TAsmJobPersist& B) {
  EXPECT_EQ(A.InitialFiles, B.InitialFiles);
  EXPECT_EQ(A.TotalMismatches, B.TotalMismatches);
  EXPECT_EQ(A.QVTreshold(), B.QVTreshold());
  EXPECT_EQ(A.LowQualityInput, B.LowQualityInput);
  EXPECT_EQ(A.InvalidFileOp, B.InvalidFileOp);
  EXPECT_EQ(A.AutoSaveContig, B.AutoSaveContig);
  EXPECT_EQ(A.ShowVectors, B.ShowVectors);
  // The colour members are walked through a list of member pointers, so adding a colour takes one
  // entry here.
  for (auto m : {&TAsmJobAbst::RainbowTextClr, &TAsmJobAbst::BaseColorC, &TAsmJobAbst::BaseColorG,
                 &TAsmJobAbst::BaseColorA, &TAsmJobAbst::BaseColorT, &TAsmJobAbst::BaseColorN,
                 &TAsmJobAbst::BaseColorGap, &TAsmJobAbst::FontColor, &TAsmJobAbst::ColorBkg, &TAsmJobAbst::ColorVector,
                 &TAsmJobAbst::ColorESolvedB, &TAsmJobAbst::ColorEErrorB, &TAsmJobAbst::ColorBookmarkT,
                 &TAsmJobAbst::ColorBookmarkB})
    EXPECT_EQ(A.*m, B.*m);
  EXPECT_EQ(A.RulerOffset(), B.RulerOffset());
  EXPECT_EQ(A.EditCounter(), B.EditCounter());
  // The engine structs are compared byte for byte, so every field counts, not only the ones named.
  EXPECT_EQ(std::memcmp(&A.EngTrim, &B.EngTrim, sizeof A.EngTrim), 0);
  EXPECT_EQ(std::memcmp(&A.EngScor, &B.EngScor, sizeof A.EngScor), 0);
  EXPECT_EQ(std::memcmp(&A.EngAsm, &B.EngAsm, sizeof A.EngAsm), 0);
  EXPECT_EQ(std::memcmp(&A.EngSNP, &B.EngSNP, sizeof A.EngSNP), 0);
  EXPECT_EQ(A.BatchType, B.BatchType);
  EXPECT_EQ(A.AlignmentMode, B.AlignmentMode);
  EXPECT_EQ(A.FixHomopolymers, B.FixHomopolymers);
  EXPECT_EQ(A.MaximImport, B.MaximImport);
  EXPECT_EQ(A.TrusFastaFiles, B.TrusFastaFiles);
  EXPECT_EQ(A.RecomputeQVs, B.RecomputeQVs);
  EXPECT_EQ(A.SmplUnAssem.Lines(), B.SmplUnAssem.Lines());
  EXPECT_EQ(A.SmplInvalid.Lines(), B.SmplInvalid.Lines());
  EXPECT_EQ(A.ContigPrefix, B.ContigPrefix);
  EXPECT_EQ(A.ContigExt, B.ContigExt);
  EXPECT_EQ(A.Reference(), B.Reference());
  ASSERT_EQ(A.EditMx.size(), B.EditMx.size());
  for (size_t i = 0; i < A.EditMx.size(); ++i) {
    EXPECT_EQ(A.EditMx[i].EdtBase, B.EditMx[i].EdtBase);
    EXPECT_EQ(A.EditMx[i].OrigBase, B.EditMx[i].OrigBase);
    EXPECT_EQ(A.EditMx[i].Mismatch, B.EditMx[i].Mismatch);
  }
}

// Compares each line's identity, placement and flags, then every cell's stored attributes from 1
// to NoOfBases. ASSERT_TRUE stops at the first cell that differs instead of reporting thousands.
void ExpectSameLines(TAsmJobPersist& A, TAsmJobPersist& B) {
  ASSERT_EQ(A.Count(), B.Count());
  for (int l = 0; l < A.Count(); ++l) {
    TBrikObjEx& a = *A.getBrk(l);
    TBrikObjEx& b = *B.getBrk(l);
    EXPECT_EQ(a.FileNameParent(), b.FileNameParent());
    EXPECT_EQ(a.Bases(), b.Bases());
    EXPECT_EQ(a.AsmOffset(), b.AsmOffset());
    EXPECT_EQ(a.IsReference, b.IsReference);
    EXPECT_EQ(a.IsContig, b.IsContig);
    EXPECT_EQ(a.Reversed(), b.Reversed());
    EXPECT_EQ(a.NoOfSamples(), b.NoOfSamples());
    for (int i = 1; i <= a.NoOfBases(); ++i) {
      const RCell x = a.Cell(i), y = b.Cell(i);
      ASSERT_TRUE(x.QV == y.QV && x.Trimmed == y.Trimmed && x.EditPtr == y.EditPtr &&
                  x.MismStatus == y.MismStatus && x.CtgMutation == y.CtgMutation && x.Ptr2Smpl == y.Ptr2Smpl)
          << "line " << l << " cell " << i;
    }
  }
}

TEST(ProjectFile, RoundTripOfAJobOfRealReads) {
  REQUIRE_TESTDATA(fwd, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  const std::string rev = testsupport::TestDataFile("abif/contigs/Achl_ACHLO006-09_2_R.ab1");
  testsupport::TempDir dir;

  TAsmJobPersist job;
  SetEverySetting(job);
  ASSERT_EQ(job.LoadSample(fwd), 1) << job.Log.Text();
  ASSERT_EQ(job.LoadSample(rev), 1) << job.Log.Text();
  ASSERT_TRUE(AssembleByHand(job, dir.str() + "Contig_Run.fasta"));
  job.ProjName = dir.str() + "Run.CorvoProj";
  // Three edits of the contig: the inputs under them point at their entries.
  for (int col : {40, 41, 90}) job.EditContigBase(col, 'G', msMisSolved);
  ASSERT_EQ(job.EditCounter(), 3);
  ASSERT_TRUE(job.Save()) << job.Log.Text();

  // The checks below pin the layout. The first 32 bytes are magic and version padded with spaces.
  // Zero blocks of 1024 bytes start at 32 and at 1200, and two zero bytes sit at 1076. The 4 bytes
  // at 2224 are the count of the marker at 2228, which is 9 characters and so ends at 2237.
  const std::string bytes = testsupport::ReadAll(job.ProjName);
  ASSERT_GT(bytes.size(), 2224u);
  EXPECT_EQ(bytes.substr(0, 32), "CorvoProjectFile4.00.01         ");
  EXPECT_EQ(bytes.substr(32, 1024), std::string(1024, '\0'));
  EXPECT_EQ(bytes.substr(1076, 2), std::string(2, '\0'));
  EXPECT_EQ(bytes.substr(1200, 1024), std::string(1024, '\0'));
  // "\r\n#EditMX", then 4 entries of 3 bytes (entry 0 first), then the next marker.
  EXPECT_EQ(bytes.substr(2228, 9), "\r\n#EditMX");
  // The 4 bytes skipped before "\r\n#Invalid" are that marker's count, as
  // EditMatrixWrittenOnlyWithEdits shows.
  EXPECT_EQ(bytes.substr(2237 + 12 + 4, 10), "\r\n#Invalid");
  // Entry 1 is the 3 bytes after entry 0: the edited letter, the original letter, and the status
  // as a byte.
  EXPECT_EQ(bytes.substr(2237 + 3, 3), std::string("G") + job.EditMx[1].OrigBase + char(msMisSolved));

  TAsmJobPersist back;
  ASSERT_TRUE(back.LoadFromFile(job.ProjName)) << back.Log.Text();
  ExpectSameSettings(job, back);
  ExpectSameLines(job, back);
  EXPECT_EQ(back.ProjName, job.ProjName);
  EXPECT_EQ(back.ViewerType, viContigAsm);
  // The log is stored too, so the loaded job's log data equals the saving job's.
  EXPECT_EQ(back.Log.Data(), job.Log.Data());
  EXPECT_TRUE(back.ContigExists());
  EXPECT_EQ(back.Contig()->Bases(), job.Contig()->Bases());

  // Saved again, the project is the same file byte for byte.
  back.ProjName = dir.str() + "Again.CorvoProj";
  // Identical bytes on a second save show that loading keeps everything the writer stores.
  ASSERT_TRUE(back.Save());
  EXPECT_EQ(testsupport::ReadAll(back.ProjName), bytes);
  // No temporary file is left beside the project.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2);
}

// A small hand-made job with a reference, two reads and a contig.
void SmallJob(TAsmJobPersist& Job, const std::string& Folder) {
  // r2's 8 bases at offset 2 end at column 9 with the others, so all four lines are 10 columns
  // wide.
  Job.Add(jobfix::RefLine("ACGTACGTAC", 0, Folder + "ref.fasta"));
  Job.Add(jobfix::Line("ACGTACGTAC", 0, Folder + "r1.ab1"));
  Job.Add(jobfix::Line("GTACGTAC", 2, Folder + "r2.ab1"));
  Job.Add(jobfix::ContigLine("ACGTACGTAC", Folder + "contig.fasta"));
  Job.ProjName = Folder + "Small.CorvoProj";
  Job.ContigPrefix = "";
  Job.ContigExt = ".fas";
}

// Change runs on the job before saving. EXPECT is used, since a helper that returns a value cannot
// use ASSERT.
std::string SavedSmallJob(const testsupport::TempDir& Dir, const std::function<void(TAsmJobPersist&)>& Change = {}) {
  TAsmJobPersist job;
  SmallJob(job, Dir.str());
  if (Change) Change(job);
  EXPECT_TRUE(job.Save()) << job.Log.Text();
  return testsupport::ReadAll(job.ProjName);
}

TEST(ProjectFile, EditMatrixWrittenOnlyWithEdits) {
  testsupport::TempDir dir;
  const std::string none = SavedSmallJob(dir);
  // With no edits, no entries follow the marker, not even entry 0. The count of "\r\n#Invalid", 10
  // characters, comes next.
  EXPECT_EQ(none.substr(2228, 9), "\r\n#EditMX");
  EXPECT_EQ(none.substr(2237, 4), std::string("\x0A\0\0\0", 4));  // the next marker's count
  EXPECT_EQ(none.substr(2241, 10), "\r\n#Invalid");
}

TEST(ProjectFile, StoredValuesReadAsTheFormatSays) {
  testsupport::TempDir dir;
  // MaximImport is saved as 0 and reads back as 200, so a zero is replaced on load.
  std::string bytes = SavedSmallJob(dir, [](TAsmJobPersist& j) { j.MaximImport = 0; });
  bytes[1076] = '\x5A';  // reserved after ShowVectors: ignored
  bytes[1077] = '\x7F';
  bytes[1192] = '\x33';  // reserved after the alignment mode: ignored
  bytes[1075] = '\x02';  // any nonzero byte is true
  TAsmJobPersist job;
  job.ShowVectors = false;
  job.AlignmentMode = alMutDiff5;
  // The job's presets are overwritten by the file: ShowVectors is read as true, and AlignmentMode
  // as the small job's alAssembly. The project name comes from the second argument.
  ASSERT_TRUE(job.LoadFromBytes(bytes, "/p/x.CorvoProj")) << job.Log.Text();
  EXPECT_EQ(job.MaximImport, 200);
  EXPECT_TRUE(job.ShowVectors);
  EXPECT_EQ(job.AlignmentMode, alAssembly);
  EXPECT_EQ(job.Count(), 4);
  EXPECT_TRUE(job.RefExists());
  EXPECT_EQ(job.ProjName, "/p/x.CorvoProj");
}

// ---------------------------------------------------------------- version 3

struct RV3 {
  // EditCounter is written at r + 56. Entries, at offset 38, is the number of 3-byte entries after
  // the header and may disagree with Edits' size.
  int EditCounter = 0;
  int Entries = 0;
  std::vector<REdit> Edits;
  // When false, the checkpoint text is written as a plain counted string in place of
  // WriteCheckPoint's form.
  bool GoodCheckPoint = true;
  // Serialised lines, each written after its 32-bit size.
  std::vector<std::string> Records;
};

// Copies v in host byte order. The string must already reach At + 4; Set32 is the variant that
// checks this.
void Put32(std::string& s, size_t At, int32_t v) { std::memcpy(&s[At], &v, 4); }

// The magic and the version are each preceded by a byte holding 16, the length of either text. The
// settings block at r = 1066 holds the record count, three ints, four flag bytes, nine engine ints
// from r + 20, the edit counter at r + 56, the ShowVectors byte at r + 61, 14 colours from r + 64
// and the ruler at r + 123. Filler then runs to r + 1179 = 2245, the header's size.
std::string V3File(const RV3& P) {
  std::string head(2245, '\0');
  const std::string magic = std::string(1, '\x10') + "CorvoProjectFile";
  const std::string version = std::string(1, '\x10') + "3.00.21         ";
  head.replace(4, 17, magic);
  head.replace(21, 17, version);
  Put32(head, 38, P.Entries);
  const size_t r = 1066;
  Put32(head, r + 0, static_cast<int32_t>(P.Records.size()));
  Put32(head, r + 4, 5);   // InitialFiles
  Put32(head, r + 8, 2);   // TotalMismatches
  Put32(head, r + 12, 33);  // QVTreshold
  head[r + 16] = 'x';      // ignored
  head[r + 17] = 7;        // batch: nonzero means by pattern
  head[r + 18] = 9;        // invalid files: nonzero means copy
  head[r + 19] = 1;        // AutoSaveContig
  // Nine engine values, read back into EngTrim, EngScor and EngAsm in that order: 55 as
  // GoodBasesNr, -5 as GapOpen, 30 as MinOverlap.
  const int32_t eng[9] = {55, 14, 19, 3, -2, -5, 18, 80, 30};
  for (int k = 0; k < 9; ++k) Put32(head, r + 20 + 4 * k, eng[k]);
  Put32(head, r + 56, P.EditCounter);
  head[r + 61] = 0;  // ShowVectors off
  // The colours 0x100 to 0x10D go in ExpectSameSettings' member order, from RainbowTextClr to
  // ColorBookmarkB.
  for (int k = 0; k < 14; ++k) Put32(head, r + 64 + 4 * k, 0x100 + k);
  Put32(head, r + 123, 41);  // ruler field
  for (size_t k = r + 127; k < r + 1179; ++k) head[k] = '\x11';  // ignored

  TVantorMemStream S;
  S.WriteBuffer(head.data(), static_cast<int64_t>(head.size()));
  for (const REdit& e : P.Edits) {
    S.WriteByte(static_cast<uint8_t>(e.EdtBase));
    S.WriteByte(static_cast<uint8_t>(e.OrigBase));
    S.WriteByte(e.Mismatch);
  }
  // Counted strings in the order read: unassembled samples separated by CRLF, invalid samples, two
  // unused strings, contig prefix, extension, reference, metadata, log, and one more unused
  // string.
  S.WriteStringA("/old/u1.ab1\r\n/old/u2.ab1\r\n");
  S.WriteStringA("/old/bad.scf\r\n");
  S.WriteStringA("ignored 1");
  S.WriteStringA("ignored 2");
  S.WriteStringA("Ctg_");
  S.WriteStringA(".seq");
  S.WriteStringA("/old/ref.gb");
  S.WriteStringA("Caf\xE9 meta");  // Windows-1252
  S.WriteStringA("#3#  an old run\r\n");
  S.WriteStringA("ignored 3");
  if (P.GoodCheckPoint) S.WriteCheckPoint();
  else S.WriteStringA("<*>Checkpoint<!>");
  for (const std::string& rec : P.Records) {
    S.WriteInteger(static_cast<int32_t>(rec.size()));
    S.WriteBuffer(rec.data(), static_cast<int64_t>(rec.size()));
  }
  return S.Memory();
}

// Serialises a line as a project record.
std::string Record(std::unique_ptr<TBrikObjEx> s) {
  TVantorMemStream S;
  s->WriteToStream(S);
  return S.Memory();
}

TEST(ProjectFile, ReadsVersion3) {
  RV3 p;
  p.EditCounter = 2;
  p.Entries = 3;
  // Entry 0 is the unused placeholder.
  p.Edits = {{0, 0, msNormal}, {'A', 'C', msMisSolved}, {'T', 'G', msNormal}};
  auto r1 = jobfix::Line("ACGTAC", 0, "/old/r1.ab1");
  // Cell 2 of r1 points at edit 1, which the load must keep.
  r1->setEditPoint(2, 1);
  p.Records = {Record(std::move(r1)), Record(jobfix::Line("CGTAC", 1, "/old/r2.ab1")),
               Record(jobfix::ContigLine("ACGTAC", "/old/contig.fasta"))};

  TAsmJobPersist job;
  job.LowQualityInput = true;
  job.AlignmentMode = alMutDiff4;
  job.FixHomopolymers = false;
  job.TrusFastaFiles = true;
  job.RecomputeQVs = true;
  job.EngSNP = {1, 2, 3};
  ASSERT_TRUE(job.LoadFromBytes(V3File(p), "/old/Run.CorvoProj")) << job.Log.Text();
  EXPECT_EQ(job.Count(), 3);
  EXPECT_TRUE(job.ContigExists());
  EXPECT_EQ(job.getBrk(1)->AsmOffset(), 1);
  EXPECT_EQ(job.getBrk(0)->getEditPoint(2), 1);
  EXPECT_EQ(job.InitialFiles, 5);
  EXPECT_EQ(job.TotalMismatches, 2);
  EXPECT_EQ(job.QVTreshold(), 33);
  EXPECT_EQ(job.BatchType, baBatchPtrn);
  EXPECT_EQ(job.InvalidFileOp, opCopy);
  EXPECT_TRUE(job.AutoSaveContig);
  EXPECT_EQ(job.EngTrim.GoodBasesNr, 55);
  EXPECT_EQ(job.EngScor.GapOpen, -5);
  EXPECT_EQ(job.EngAsm.MinOverlap, 30);
  EXPECT_EQ(job.EditCounter(), 2);
  ASSERT_EQ(job.EditMx.size(), 3u);
  EXPECT_EQ(job.EditMx[2].EdtBase, 'T');
  EXPECT_EQ(job.EditMx[1].Mismatch, msMisSolved);
  EXPECT_FALSE(job.ShowVectors);
  EXPECT_EQ(job.RainbowTextClr, 0x100u);
  EXPECT_EQ(job.BaseColorC, 0x101u);
  EXPECT_EQ(job.ColorBookmarkB, 0x10Du);
  EXPECT_EQ(job.RulerOffset(), 41);
  EXPECT_EQ(job.SmplUnAssem.Lines(), (std::vector<std::string>{"/old/u1.ab1", "/old/u2.ab1"}));
  EXPECT_EQ(job.SmplInvalid.Lines(), (std::vector<std::string>{"/old/bad.scf"}));
  EXPECT_EQ(job.ContigPrefix, "Ctg_");
  EXPECT_EQ(job.ContigExt, ".seq");
  EXPECT_EQ(job.Reference(), "/old/ref.gb");
  EXPECT_EQ(job.MetaData, "Café meta");
  EXPECT_TRUE(LogHas(job, "an old run"));
  // What version 3 does not hold.
  EXPECT_FALSE(job.LowQualityInput);
  EXPECT_EQ(job.AlignmentMode, alAssembly);
  EXPECT_EQ(job.ViewerType, viContigAsm);
  EXPECT_TRUE(job.FixHomopolymers);
  EXPECT_EQ(job.MaximImport, 200);
  EXPECT_FALSE(job.TrusFastaFiles);
  EXPECT_FALSE(job.RecomputeQVs);
  REngSNP snp;
  InitEngSNP(snp);
  EXPECT_EQ(job.EngSNP.ScanDistance, snp.ScanDistance);
  EXPECT_EQ(job.EngSNP.OverlapArea, snp.OverlapArea);

  // Saved, the old project is a version 4 file that reads back as it was read.
  testsupport::TempDir dir;
  // Saved as version 4 and read back, the job equals the one read from version 3.
  ASSERT_TRUE(job.SaveToFile(dir.str() + "Run.CorvoProj")) << job.Log.Text();
  TAsmJobPersist again;
  ASSERT_TRUE(again.LoadFromFile(dir.str() + "Run.CorvoProj")) << again.Log.Text();
  ExpectSameSettings(job, again);
  ExpectSameLines(job, again);

  // Without edits the matrix is absent and keeps its one unused entry.
  RV3 none;
  none.Records = {Record(jobfix::Line("ACGT", 0, "/old/r1.ab1"))};
  TAsmJobPersist plain;
  ASSERT_TRUE(plain.LoadFromBytes(V3File(none), "/old/None.CorvoProj")) << plain.Log.Text();
  // With counter 0 and no entries, only the unused entry 0 remains.
  EXPECT_EQ(plain.EditMx.size(), 1u);
  EXPECT_EQ(plain.Count(), 1);
}

// The header's entry count d is what the file holds; the matrix takes the length the edit
// counter needs: entries past it are dropped, missing ones are cancelled edits.
TEST(ProjectFile, Version3EditMatrixTakesTheCounterLength) {
  // Traces: with counter 4 and 2 entries, entry 1 is 'A' and entries 2 to 4 are blank. With
  // counter 1 and 4 entries, only entry 1 is kept. With counter 2 and no entries, both are blank.
  struct Case {
    const char* What;
    int Counter, Entries;
    std::vector<REdit> Edits;
    std::vector<char> Want;  // EdtBase of entries 1 .. counter
  };
  const Case cases[] = {
      {"fewer entries", 4, 2, {{0, 0, msNormal}, {'A', 'C', msMisSolved}}, {'A', 0, 0, 0}},
      {"more entries", 1, 4, {{0, 0, msNormal}, {'A', 'C', msNormal}, {'G', 'C', msNormal}, {'T', 'C', msNormal}}, {'A'}},
      {"no entries", 2, 0, {}, {0, 0}},
  };
  for (const Case& c : cases) {
    RV3 p;
    p.EditCounter = c.Counter;
    p.Entries = c.Entries;
    p.Edits = c.Edits;
    auto line = jobfix::Line("ACGTAC", 0, "/old/r1.ab1");
    // The cell points at the highest edit the counter allows, so its pointer is in range in every
    // case.
    line->setEditPoint(3, c.Counter);  // the last edit the counter holds
    p.Records = {Record(std::move(line))};
    TAsmJobPersist job;
    ASSERT_TRUE(job.LoadFromBytes(V3File(p), "/old/Run.CorvoProj")) << c.What << "\n" << job.Log.Text();
    EXPECT_EQ(job.EditCounter(), c.Counter) << c.What;
    ASSERT_EQ(job.EditMx.size(), static_cast<size_t>(c.Counter) + 1) << c.What;
    for (size_t i = 1; i < job.EditMx.size(); ++i) EXPECT_EQ(job.EditMx[i].EdtBase, c.Want[i - 1]) << c.What << " " << i;
    EXPECT_EQ(job.getBrk(0)->getEditPoint(3), c.Counter) << c.What;
  }
}

// ---------------------------------------------------------------- damaged files

struct Damage {
  // What names the case in failure output; Change rewrites the bytes of a good file.
  const char* What;
  std::function<void(std::string&)> Change;
  const char* Message;  // expected in the log's errors
};

// Writes nothing when the string is too short, so cases can follow truncations without writing
// past the end.
void Set32(std::string& s, size_t At, int32_t v) {
  if (s.size() >= At + 4) std::memcpy(&s[At], &v, 4);
}

// Offset of the first line record's size in a saved small job.
size_t FirstLineAt(const std::string& Bytes) {
  // The first record's size field follows the checkpoint text directly.
  return Bytes.find(TVantorMemStream::CheckPointText) + std::strlen(TVantorMemStream::CheckPointText);
}

// Changes that leave the small job with content the reader refuses. The writer refuses such a
// job too, so their files are put together by DamagedSmallJob.
struct RJobDamage {
  // What names the case; Change puts the small job into a state the reader refuses.
  const char* What;
  std::function<void(TAsmJobPersist&)> Change;
};

// Built once, and shared by the reader and writer tests so both check the same cases.
const std::vector<RJobDamage>& JobDamages() {
  static const std::vector<RJobDamage> damages = {
      {"cell edit pointer outside the matrix", [](TAsmJobPersist& j) { j.getBrk(1)->setEditPoint(4, 2); }},
      {"cell status byte",
       [](TAsmJobPersist& j) {
         RCell c = j.getBrk(1)->Cell(3);
         c.MismStatus = static_cast<TMismStat>(9);
         j.getBrk(1)->CellSet(3, c);
       }},
      {"contig prefix with folders", [](TAsmJobPersist& j) { j.ContigPrefix = "../../home/x"; }},
      {"contig extension with folders", [](TAsmJobPersist& j) { j.ContigExt = ".fas/../../x"; }},
      {"reference on a later line", [](TAsmJobPersist& j) { j.getBrk(2)->IsReference = true; }},
      {"contig before the last line", [](TAsmJobPersist& j) { j.getBrk(1)->IsContig = true; }},
      {"line without bases",
       [](TAsmJobPersist& j) {
         auto empty = std::make_unique<TBrikObjEx>();
         empty->SetFileNameParent("/p/empty.ab1");
         j.Insert(2, std::move(empty));
       }},
      {"line far to the right", [](TAsmJobPersist& j) { j.getBrk(2)->SetAsmOffset(2000000000); }},
      {"line far to the left", [](TAsmJobPersist& j) { j.getBrk(2)->SetAsmOffset(-2000000000); }},
      // The lines hold 38 cells: a line may reach no further from column 0 on either side.
      {"line past the cells of all lines", [](TAsmJobPersist& j) { j.getBrk(2)->SetAsmOffset(31); }},
      {"line before the cells of all lines", [](TAsmJobPersist& j) { j.getBrk(2)->SetAsmOffset(-39); }},
      {"lone line far from column 0",
       [](TAsmJobPersist& j) {
         // After the contig and two removals only r2 (8 bases) remains, placed at 252, far beyond
         // its own 8 cells.
         j.RemoveContig();
         while (j.Count() > 1) j.RemoveLineAt(0);
         j.getBrk(0)->SetAsmOffset(252);
       }},
  };
  return damages;
}

// The small job's file as the writer lays it out, with Change made to the job's lines and
// contig naming.
std::string DamagedSmallJob(const testsupport::TempDir& Dir, const std::function<void(TAsmJobPersist&)>& Change) {
  // The unchanged job is saved first, and its bytes are spliced. They run up to the "\r\n#Contig"
  // marker, then the changed prefix and extension go in as counted strings, then the saved bytes
  // from the "\r\n#Reference" count up to the first record, then fresh records of the changed
  // lines.
  TAsmJobPersist job;
  SmallJob(job, Dir.str());
  EXPECT_TRUE(job.Save()) << job.Log.Text();
  const std::string saved = testsupport::ReadAll(job.ProjName);
  Change(job);
  const size_t naming = saved.find("\r\n#Contig") + std::strlen("\r\n#Contig");
  // Minus 4 takes in the marker's count before its text.
  const size_t reference = saved.find("\r\n#Reference") - 4;
  TVantorMemStream S;
  S.WriteBuffer(saved.data(), static_cast<int64_t>(naming));
  S.WriteStringA(job.ContigPrefix);
  S.WriteStringA(job.ContigExt);
  S.WriteBuffer(saved.data() + reference, static_cast<int64_t>(FirstLineAt(saved) - reference));
  for (int l = 0; l < job.Count(); ++l) {
    TVantorMemStream record;
    job.getBrk(l)->WriteToStream(record);
    S.WriteInteger(static_cast<int32_t>(record.Size()));
    S.WriteBuffer(record.Memory().data(), record.Size());
  }
  std::string bytes = S.Memory();
  // The line count at 1056 is rewritten, since a change may add or remove lines.
  Set32(bytes, 1056, job.Count());
  return bytes;
}

TEST(ProjectFile, DamagedFilesAreRefusedWithTheirMessage) {
  testsupport::TempDir dir;
  const std::string good = SavedSmallJob(dir);
  const std::string withEdit = SavedSmallJob(dir, [](TAsmJobPersist& j) { j.EditContigBase(3, 'C', msMisSolved); });
  const size_t line0 = FirstLineAt(good);
  {
    // Without a change, the file that DamagedSmallJob lays out reads as the saved one does.
    TAsmJobPersist job;
    EXPECT_TRUE(job.LoadFromBytes(DamagedSmallJob(dir, [](TAsmJobPersist&) {}), "/p/Same.CorvoProj")) << job.Log.Text();
    EXPECT_EQ(job.Count(), 4);
  }

  // Each case changes a good file. The reader must refuse it, log the expected message together
  // with the file name, and keep only state that obeys the job's rules. Offsets: 1073 is the
  // invalid-files byte, 1190 the batch byte, 1191 the alignment mode, 1138 the edit counter, 1056
  // the line count, and 2224 the first counted string. line0 minus 3 falls inside the checkpoint
  // text, line0 is the first record's size, and line0 + 7 is a byte inside that record.
  const Damage cases[] = {
      {"magic and version only", [&](std::string& s) { s = good.substr(0, 32); }, "is not a valid project file! Size doesn't match"},
      {"1032 bytes", [&](std::string& s) { s.resize(1032); }, "Size doesn't match"},
      {"header cut short", [&](std::string& s) { s.resize(2100); }, "Size doesn't match"},
      {"foreign file", [](std::string& s) { s = "PK\x03\x04 not a project at all"; }, "is not a valid project file!"},
      {"empty file", [](std::string& s) { s.clear(); }, "is not a valid project file!"},
      {"other version", [](std::string& s) { s[22] = '2'; }, "is not a valid project file!"},
      {"invalid-files byte", [](std::string& s) { s[1073] = 3; }, "is corrupted!"},
      {"batch byte", [](std::string& s) { s[1190] = 3; }, "is corrupted!"},
      {"alignment mode byte", [](std::string& s) { s[1191] = 6; }, "is corrupted!"},
      {"negative edit counter", [](std::string& s) { Set32(s, 1138, -1); }, "is corrupted!"},
      {"edit counter past the end", [](std::string& s) { Set32(s, 1138, 0x7FFFFFF0); }, "is corrupted!"},
      {"edit status byte", [&](std::string& s) { s = withEdit; s[2237 + 5] = 7; }, "is corrupted!"},
      {"negative line count", [](std::string& s) { Set32(s, 1056, -3); }, "is corrupted!"},
      {"line count too large", [](std::string& s) { Set32(s, 1056, 1000000); }, "is corrupted!"},
      {"check point", [&](std::string& s) { s[line0 - 3] = '!'; }, "is corrupted!"},
      {"counted string past the end", [](std::string& s) { Set32(s, 2224, 0x40000000); }, "Error loading"},
      {"negative counted string", [](std::string& s) { Set32(s, 2224, -9); }, "Error loading"},
      {"line record too small", [&](std::string& s) { Set32(s, line0, 100); }, "is corrupted!"},
      {"line record past the end", [&](std::string& s) { Set32(s, line0, 0x7FFFFFFF); }, "is corrupted!"},
      {"line cut off", [&](std::string& s) { s.resize(s.size() - 10); }, "is corrupted!"},
      {"damaged line record", [&](std::string& s) { s[line0 + 4 + 3] = 'X'; }, "is corrupted!"},
  };
  // Each job damage becomes a case that replaces the whole file with its spliced bytes.
  std::vector<Damage> all(std::begin(cases), std::end(cases));
  for (const RJobDamage& j : JobDamages()) {
    const std::string bytes = DamagedSmallJob(dir, j.Change);
    all.push_back({j.What, [bytes](std::string& s) { s = bytes; }, "is corrupted!"});
  }
  for (const Damage& d : all) {
    std::string bytes = good;
    d.Change(bytes);
    TAsmJobPersist job;
    EXPECT_FALSE(job.LoadFromBytes(bytes, "/p/Bad.CorvoProj")) << d.What;
    EXPECT_NE(job.Log.GetErrors().find(d.Message), std::string::npos) << d.What << ": " << job.Log.Text();
    EXPECT_NE(job.Log.GetErrors().find("/p/Bad.CorvoProj"), std::string::npos) << d.What;
    // Whatever was kept obeys the job's rules.
    EXPECT_LE(job.Count(), 4) << d.What;
    EXPECT_LT(job.CellCount(), 100) << d.What;
    if (job.Count() > 1) {
      EXPECT_FALSE(job.getBrk(1)->IsReference) << d.What;
    }
  }
  TAsmJobPersist ok;
  // The file with an edit, used above for the status-byte case, loads when left intact.
  EXPECT_TRUE(ok.LoadFromBytes(withEdit, "/p/Good.CorvoProj")) << ok.Log.Text();
}

// What the reader refuses is never written: the save says why in the log and leaves the file
// that was there.
TEST(ProjectFile, JobsTheReaderWouldRefuseAreNotSaved) {
  testsupport::TempDir dir;
  for (const RJobDamage& d : JobDamages()) {
    TAsmJobPersist job;
    SmallJob(job, dir.str());
    d.Change(job);
    // Unreadable() names the reason the reader would give; the save refuses on it.
    EXPECT_FALSE(job.Unreadable().empty()) << d.What;
    const std::string fresh = dir.str() + "Fresh.CorvoProj";
    EXPECT_FALSE(job.SaveToFile(fresh)) << d.What;
    // A refused save creates no new file and leaves an existing one as it was.
    EXPECT_FALSE(fs::exists(fresh)) << d.What;
    testsupport::WriteAll(dir / "Kept.CorvoProj", "the project as it was");
    EXPECT_FALSE(job.SaveToFile(dir.str() + "Kept.CorvoProj")) << d.What;
    EXPECT_EQ(testsupport::ReadAll(dir / "Kept.CorvoProj"), "the project as it was") << d.What;
    EXPECT_NE(job.Log.GetErrors().find("Cannot save project " + fresh + ": it would not open again"), std::string::npos)
        << d.What << ": " << job.Log.Text();
  }
}

// A line may reach as far from column 0 as all lines have cells, and no further; at that
// limit the job saves and reads back.
TEST(ProjectFile, LinesAtTheEdgeOfTheMatrixReadBack) {
  testsupport::TempDir dir;
  // r2's 8 bases at offset 30 cover columns 30 to 37, the last column the 38 cells allow; at -38
  // they cover -38 to -31. One step further is refused, as JobDamages shows.
  for (int offset : {30, -38}) {  // 8 bases of 38 cells in all lines
    TAsmJobPersist job;
    SmallJob(job, dir.str());
    job.getBrk(2)->SetAsmOffset(offset);
    EXPECT_EQ(job.Unreadable(), "") << offset;
    ASSERT_TRUE(job.Save()) << offset << ": " << job.Log.Text();
    TAsmJobPersist back;
    ASSERT_TRUE(back.LoadFromFile(job.ProjName)) << offset << ": " << back.Log.Text();
    ExpectSameLines(job, back);
  }
}

// A fuzzed version 3 project: one line of 6 cells at column 252. The version 3 reader took it
// while its file was large; saved as version 4 it was refused. Both readers refuse it now.
TEST(ProjectFile, LoneLineFarFromTheMatrixIsRefusedByBothReaders) {
  const fs::path finding =
      fs::path(__FILE__).parent_path() / "../../../fuzz/findings/project/v3-line-outside-matrix";
  const std::string fuzzed = testsupport::ReadAll(finding);
  ASSERT_FALSE(fuzzed.empty()) << finding;
  RV3 v3;
  auto lone = jobfix::Line("ACGTAC", 252, "/old/u.ab1");
  v3.Records = {Record(std::move(lone))};
  std::string padded = V3File(v3);
  padded.append(8000, '\0');  // a larger file once made the matrix larger
  for (const std::string& bytes : {fuzzed, padded}) {
    TAsmJobPersist job;
    EXPECT_FALSE(job.LoadFromBytes(bytes, "/old/Lone.CorvoProj"));
    EXPECT_NE(job.Log.GetErrors().find("/old/Lone.CorvoProj is corrupted!"), std::string::npos) << job.Log.Text();
    EXPECT_NE(job.Log.Text().find("line 0 lies outside the matrix (offset 252"), std::string::npos) << job.Log.Text();
    EXPECT_EQ(job.Count(), 0);
  }
}

TEST(ProjectFile, DamagedVersion3Files) {
  RV3 p;
  p.Records = {Record(jobfix::Line("ACGT", 0, "/old/r1.ab1"))};
  const std::string good = V3File(p);
  {
    TAsmJobPersist job;
    // 1062 bytes is shorter than a version 3 header, so the size check refuses it.
    EXPECT_FALSE(job.LoadFromBytes(good.substr(0, 1062), "/old/a.CorvoProj"));
    EXPECT_NE(job.Log.GetErrors().find("is not a valid project file! Size doesn't match."), std::string::npos);
  }
  RV3 badPoint = p;
  badPoint.GoodCheckPoint = false;
  // A cell may only point at an edit the counter holds, however many entries the file has.
  RV3 pastCounter = p;
  pastCounter.EditCounter = 1;
  pastCounter.Entries = 3;
  pastCounter.Edits = {{0, 0, msNormal}, {'A', 'C', msNormal}, {'T', 'G', msNormal}};
  auto pointer = jobfix::Line("ACGT", 0, "/old/r1.ab1");
  pointer->setEditPoint(2, 2);
  pastCounter.Records = {Record(std::move(pointer))};
  RV3 status = p;
  status.EditCounter = 1;
  status.Entries = 2;
  status.Edits = {{0, 0, msNormal}, {'A', 'C', static_cast<TMismStat>(3)}};
  // More entries than the bytes left can hold, a negative count, a counter no file reaches.
  RV3 tooMany = p;
  tooMany.EditCounter = 1;
  // 100000 entries of 3 bytes need more bytes than the file holds after its header.
  tooMany.Entries = 100000;
  tooMany.Edits = {{0, 0, msNormal}, {'A', 'C', msNormal}};
  RV3 negative = p;
  negative.Entries = -1;
  RV3 hugeCounter = p;
  hugeCounter.EditCounter = 2000000000;
  const std::pair<RV3, const char*> cases[] = {{badPoint, "  This project file is corrupted!"},
                                               {pastCounter, "is corrupted!"},
                                               {status, "is corrupted!"},
                                               {tooMany, "is corrupted!"},
                                               {negative, "is corrupted!"},
                                               {hugeCounter, "is corrupted!"}};
  for (const auto& [v3, message] : cases) {
    TAsmJobPersist job;
    EXPECT_FALSE(job.LoadFromBytes(V3File(v3), "/old/b.CorvoProj"));
    EXPECT_NE(job.Log.GetErrors().find(message), std::string::npos) << job.Log.Text();
  }
}

TEST(ProjectFile, EveryTruncationIsRefusedCleanly) {
  testsupport::TempDir dir;
  const std::string good = SavedSmallJob(dir);
  RV3 p;
  p.Records = {Record(jobfix::Line("ACGT", 0, "/old/r1.ab1"))};
  for (const std::string& file : {good, V3File(p)})
    for (size_t n = 0; n < file.size(); n += (n < 2300 ? 37 : 1)) {
      TAsmJobPersist job;
      EXPECT_FALSE(job.LoadFromBytes(file.substr(0, n), "/p/Cut.CorvoProj")) << n;
      EXPECT_FALSE(job.Log.GetErrors().empty()) << n;
    }
}

// ---------------------------------------------------------------- files on disk

TEST(ProjectFile, SavingAndLoadingFiles) {
  testsupport::TempDir dir;
  Notices n;
  TAsmJobPersist job;
  SmallJob(job, dir.str());
  // A folder that cannot be written: told, nothing written.
  const fs::path locked = dir / "locked";
  fs::create_directory(locked);
  ::chmod(locked.c_str(), 0500);
  if (::geteuid() != 0) {
    EXPECT_FALSE(job.SaveToFile((locked / "P.CorvoProj").string()));
    EXPECT_FALSE(fs::exists(locked / "P.CorvoProj"));
    EXPECT_EQ(n.Seen.size(), 1u);
  }
  ::chmod(locked.c_str(), 0700);
  // An older project is replaced whole.
  testsupport::WriteAll(dir / "Small.CorvoProj", "old contents");
  ASSERT_TRUE(job.Save());
  TAsmJobPersist back;
  // AutoSaveProj is set before loading and survives it.
  back.AutoSaveProj = true;
  ASSERT_TRUE(back.LoadFromFile(job.ProjName)) << back.Log.Text();
  EXPECT_EQ(back.Count(), 4);
  EXPECT_TRUE(back.AutoSaveProj);  // not part of the file

  n.Seen.clear();
  // A failed load leaves the job empty and notifies once.
  EXPECT_FALSE(back.LoadFromFile(dir.str() + "Missing.CorvoProj"));
  EXPECT_EQ(back.Count(), 0);
  EXPECT_EQ(n.Seen.size(), 1u);
  // An empty file name asserts instead of saving.
  EXPECT_THROW(job.SaveToFile(""), vantor::EAssertionFailed);
}

TEST(ProjectFile, SampleQuestions) {
  testsupport::TempDir dir;
  TAsmJobPersist job;
  SmallJob(job, dir.str());
  testsupport::WriteAll(dir / "r1.ab1", "x");
  // The path is compared after resolving "sub/..", but letter case is kept, so R1.AB1 is not the
  // same sample.
  EXPECT_TRUE(job.CheckDuplicateSample(dir.str() + "r1.ab1"));
  EXPECT_TRUE(job.CheckDuplicateSample(dir.str() + "sub/../r1.ab1"));
  // Names that differ by case are different files here.
  EXPECT_FALSE(job.CheckDuplicateSample(dir.str() + "R1.AB1"));
  EXPECT_FALSE(job.CheckDuplicateSample(dir.str() + "r3.ab1"));
  EXPECT_TRUE(job.CheckSampleIsContig(dir.str() + "contig.fasta"));
  EXPECT_FALSE(job.CheckSampleIsContig(dir.str() + "r2.ab1"));
  job.RemoveContig();
  // CheckSampleIsContig needs a contig and asserts once it is removed.
  EXPECT_THROW(job.CheckSampleIsContig(dir.str() + "contig.fasta"), vantor::EAssertionFailed);
}

}  // namespace
