/*
 * Tests TBrikImport, which turns ABI and SCF chromatograms, FASTA-style sequences and GenBank
 * records into one sample and writes it back out. Each test builds a sample either from test data
 * (REQUIRE_TESTDATA gives the path, and fixtures::ImportReal or ImportChromatogram reads it) or by
 * filling reader objects by hand. It then checks bases, base-to-sample links, quality values, log
 * text and what ends up on disk. Exports run inside a TempDir, and data files are first copied
 * there with CopyInto, because ExportBack writes over the file a sample came from while every
 * other export must refuse to.
 */
#include "SmplBrkImport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "ChromaFixtures.h"
#include "ImportFixtures.h"
#include "ReadABI.h"
#include "ReadFasta.h"
#include "ReadFastaM.h"
#include "ReadGBK.h"
#include "ReadSCF.h"
#include "SampleFixtures.h"
#include "TestData.h"
#include "VectorProcessing.h"

namespace fs = std::filesystem;
using fixtures::TOpenBrk;

namespace {

// ASCII-only upper-casing: 'a' (97) minus 32 gives 'A' (65); anything outside 'a'..'z' comes back
// unchanged.
char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
// True only for A, C, G and T in either case; N, gaps and ambiguity letters give false.
bool Plain(char c) { return Up(c) == 'A' || Up(c) == 'C' || Up(c) == 'G' || Up(c) == 'T'; }

// Copies a data file into the temp dir under a new name and returns the new path, so exports that
// overwrite their source only ever touch the copy.
std::string CopyInto(const testsupport::TempDir& Dir, const std::string& From, const std::string& Name) {
  const std::string to = (Dir / Name).string();
  testsupport::WriteAll(to, testsupport::ReadAll(From));
  return to;
}

// Bases of an SCF file as our reader sees them; "" when it does not read.
std::string ScfBases(const std::string& File) {
  TScfObj f;
  return f.LoadFromFile(File) ? f.Bases() : std::string();
}

// Builds a FASTA object in memory only, with a fixed "> a comment" header; nothing is written to
// the given name.
std::unique_ptr<TFastaObj> Secv(const std::string& Bases, const std::string& Name = "/tmp/x.fasta") {
  auto f = std::make_unique<TFastaObj>();
  f->SetFileNameParent(Name);
  f->SetComment("> a comment");
  f->SetBases(Bases);
  return f;
}

}  // namespace

// Every real read goes through the whole import: counts and letters as the reader gave them (N
// may be re-called), flat end samples, links both ways, quality values and a good region.
TEST(SampleImport, EveryRealChromatogram) {
  // SCOPED_TRACE tags every failure with the file that caused it.
  for (const std::string& rel : fixtures::ChromatogramFiles()) {
    SCOPED_TRACE(rel);
    REQUIRE_TESTDATA(file, rel);
    auto s = fixtures::ImportReal(file);
    ASSERT_TRUE(s);
    std::string letters;
    // The expected letters come from a second, independent read: TScfObj for SCF files (which must
    // be version 3.x) and Side1 of TAbiObj for everything else.
    if (IsSCF(file)) {
      letters = ScfBases(file);
      EXPECT_EQ(s->ParentObject(), bfSCF);
      EXPECT_EQ(s->ParentVersion().substr(0, 2), "3.");
    } else {
      TAbiObj a;
      ASSERT_TRUE(a.LoadFromFile(file));
      letters = a.Side1.BaseArray;
      EXPECT_EQ(s->ParentObject(), bfABI);
    }
    // Counts must match exactly; letters are compared everywhere except where the reader gave N,
    // since the import may re-call those.
    ASSERT_EQ(s->NoOfBases(), static_cast<int>(letters.size()));
    EXPECT_EQ(s->OrigLength, s->NoOfBases());
    const std::string& b = s->Bases();
    for (size_t i = 0; i < letters.size(); ++i)
      if (Up(letters[i]) != 'N') {
        ASSERT_EQ(b[i], letters[i]) << "base " << i + 1;
      }
    EXPECT_EQ(s->Comment(), "> " + s->ScreenName());
    EXPECT_EQ(s->FileNameParent(), file);
    // Samples are 1-based, so this checks the first and the last sample.
    for (int j : {1, s->NoOfSamples()}) {
      const RSample r = s->getSample(j);
      EXPECT_EQ(r.HeightA + r.HeightC + r.HeightG + r.HeightT, 4) << "end sample " << j << " flattened";
    }
    EXPECT_TRUE(fixtures::LinksConsistent(*s, false));
    EXPECT_TRUE(s->QVExist());
    EXPECT_TRUE(s->QvComputedInternally());
    // The good region must hold at least two bases and must end inside the read.
    EXPECT_GE(s->NoOfGoodBases(), 2);
    EXPECT_LE(s->LastGoodBase(), s->NoOfBases());
  }
}

TEST(SampleImport, BadChromatogramNames) {
  // One TBrikImport is reused for all three imports, so a failed import must still leave the
  // object able to import the next file.
  TBrikImport s;
  // The .fasta name is not a chromatogram kind, so the error log holds exactly one "Unsupported
  // file!" line with the path.
  EXPECT_FALSE(s.ImportChromatogram("/tmp/read.fasta"));
  EXPECT_EQ(s.Log.GetErrors(), "Unsupported file!  /tmp/read.fasta") << "the log keeps a message on one line";

  REQUIRE_TESTDATA(fake, "abif/instruments/fake.ab1");
  EXPECT_FALSE(s.ImportChromatogram(fake));
  EXPECT_FALSE(s.Log.GetErrors().empty()) << "the reader's reason";

  REQUIRE_TESTDATA(five, "abif/instruments/empty.ab1");
  // A five-base ABI file is still accepted; the short length only adds a warning.
  ASSERT_TRUE(s.ImportChromatogram(five)) << s.Log.Text();
  EXPECT_EQ(s.NoOfBases(), 5);
  EXPECT_NE(s.Log.GetWarnings().find("This sample has less than 10 bases!"), std::string::npos);
}

// An SCF peak index past the trace links its base to sample 1.
TEST(SampleImport, ScfPeakPastTheTrace) {
  // SCF object built by hand: 12 bases, with base i at sample 10*i, and 200 flat samples of height
  // 100 in every trace.
  TScfObj f;
  f.SetFileName("/tmp/hand.scf");
  std::memcpy(f.H.Version, "3.00", 4);
  f.SetNrOfSamples(200);
  f.SetNoOfBases(12);
  for (uint32_t i = 1; i <= 12; ++i) {
    f.BaseArray[i].Base = "ACGT"[i % 4];
    f.BaseArray[i].Ptr2Smpl = 10 * i;
    f.BaseArray[i].prob_A = 30;
  }
  // Base 5 points at sample 500, which is past the 200 samples that exist.
  f.BaseArray[5].Ptr2Smpl = 500;
  for (uint32_t j = 0; j < 200; ++j) f.TraceA[j] = f.TraceC[j] = f.TraceG[j] = f.TraceT[j] = 100;
  TBrikImport s;
  ASSERT_TRUE(s.AssignScf(f)) << s.Log.Text();
  // Only the bad link is replaced with 1; its neighbour keeps 10*6 = 60.
  EXPECT_EQ(s.getPtr2Smpl(5), 1);
  EXPECT_EQ(s.getPtr2Smpl(6), 60);
  EXPECT_EQ(s.ParentVersion(), "3.00");
}

// 500 bases with 480 quality values: the last 20 cells keep their reset state.
TEST(SampleImport, AbifWithFewerQualityValuesThanBases) {
  // QvMX and Ptr2Smpl get 501 entries because they are indexed from 1 to 500.
  TAbiObj a;
  a.SetFileName("/tmp/short.ab1");
  a.H.NrOfSamples = 6100;
  TSide& side = a.Side1;
  side.NrOfBases = 500;
  side.Ptr2Smpl.assign(501, 0);
  side.QVData.NrOfQV = 480;
  side.QVData.QvMX.assign(481, 40);
  for (int i = 1; i <= 500; ++i) {
    side.BaseArray += "ACGT"[i % 4];
    side.Ptr2Smpl[static_cast<size_t>(i)] = static_cast<uint16_t>(12 * i);
  }
  // The traces are stored as G, A, T, C in slots 1 to 4, so the import has to map each trace by
  // its Name rather than by its slot.
  const char order[4] = {'G', 'A', 'T', 'C'};
  TAbiTrace* traces[4] = {&a.Trace1, &a.Trace2, &a.Trace3, &a.Trace4};
  for (int k = 0; k < 4; ++k) {
    traces[k]->Name = order[k];
    traces[k]->Points.assign(6100, 10);
  }
  // Each base i puts a 900 peak at 0-based point 12*i-1 (sample 12*i) in the trace named for its
  // letter.
  for (int i = 1; i <= 500; ++i)
    for (int k = 0; k < 4; ++k)
      if (order[k] == "ACGT"[i % 4]) traces[k]->Points[static_cast<size_t>(12 * i - 1)] = 900;
  TBrikImport s;
  ASSERT_TRUE(s.AssignAbi(a, true)) << s.Log.Text();
  ASSERT_EQ(s.NoOfBases(), 500);
  for (int i = 481; i <= 500; ++i) {
    // Cells 481..500 have no quality value and stay at '?' with a zero link.
    EXPECT_EQ(s.getBase(i), '?') << i;
    EXPECT_EQ(s.Cell(i).Ptr2Smpl, 0) << i;
  }
  EXPECT_EQ(s.getBase(480), "ACGT"[480 % 4]);
  // Base 6 is "ACGT"[6 % 4] = 'G', so sample 72 must show 900 in HeightG, read from Trace1, the
  // trace named G.
  EXPECT_EQ(s.getSample(12 * 6).HeightG, 900) << "trace letters from the trace order";
}

TEST(SampleImport, PlainSequences) {
  TBrikImport s;
  // One base counts as an empty sample: rejected, with this exact error text.
  auto one = Secv("A");
  EXPECT_FALSE(s.AssignSecv(*one));
  EXPECT_EQ(s.Log.GetErrors(), "Invalid file: the sample is empty.");

  // Five bases pass with a warning; without QVs or traces, every base is good and no quality
  // estimate is possible.
  auto five = Secv("ACGTA");
  ASSERT_TRUE(s.AssignSecv(*five));
  EXPECT_NE(s.Log.GetWarnings().find("This sample has less than 10 bases!"), std::string::npos);
  EXPECT_FALSE(s.QVExist());
  EXPECT_FALSE(s.HasChroma());
  EXPECT_EQ(s.NoOfGoodBases(), 5);
  EXPECT_EQ(s.ShowEstimatedQuality(), "Sample quality cannot be estimated. QV info is not included.");

  // Thirty bases, NN included, are kept as given, and IsPart and the header are copied from the
  // source rather than rebuilt.
  auto thirty = Secv("ACGTACGTACNNACGTACGTACGTACGTAC", "/data/run.fasta");
  thirty->IsPart = true;
  ASSERT_TRUE(s.AssignSecv(*thirty));
  EXPECT_EQ(s.Bases(), "ACGTACGTACNNACGTACGTACGTACGTAC");
  EXPECT_EQ(s.OrigLength, 30);
  EXPECT_EQ(s.NoOfGoodBases(), 30);
  EXPECT_TRUE(s.IsPart);
  EXPECT_EQ(s.Comment(), "> a comment");
  EXPECT_EQ(s.ParentObject(), bfFAS);
  // Without QVs, Properties is just this one line.
  EXPECT_EQ(s.Properties(), "  No of bases: 30");

  TBrikImport built;
  // The arguments are bases, file name, comment and metadata; the comment gains a "> " prefix.
  ASSERT_TRUE(built.BuildFromScratch("ACGTACGTACGTA", "name", "abc", "meta"));
  EXPECT_EQ(built.Comment(), "> abc");
  EXPECT_EQ(built.MetaData, "meta");
  EXPECT_EQ(built.FileNameParent(), "name");
  TBrikImport none;
  // Empty bases fail and leave the sample with zero bases.
  EXPECT_FALSE(none.BuildFromScratch("", "name", "abc", ""));
  EXPECT_EQ(none.NoOfBases(), 0);
}

TEST(SampleImport, GenBankRecords) {
  // The GenBank file has several records; each is imported into a fresh sample, whose bases must
  // equal that record's ORIGIN.
  REQUIRE_TESTDATA(file, "genbank/cor6_6.gb");
  TMultiGbk m;
  ASSERT_TRUE(m.LoadFromFile(file));
  ASSERT_GT(m.Count(), 1);
  for (int i = 0; i < m.Count(); ++i) {
    TBrikImport s;
    ASSERT_TRUE(s.AssignGBK(*m.getBank(i))) << s.Log.Text();
    EXPECT_EQ(s.Bases(), m.getBank(i)->Fields.ORIGIN);
    EXPECT_TRUE(s.IsPart);
    EXPECT_EQ(s.FileNameParent(), m.getBank(i)->FileNameParent());
    EXPECT_FALSE(s.QVExist());
  }
}

TEST(SampleImport, ExportBackByKind) {
  testsupport::TempDir dir;
  REQUIRE_TESTDATA(abi, "abif/contigs/Achl_ACHLO040-09_1_F.ab1");
  const std::string abiCopy = CopyInto(dir, abi, "read.ab1");
  // ABI reads are not written back: ExportBack fails, and the directory still holds only the copy.
  TBrikImport a;
  ASSERT_TRUE(a.ImportChromatogram(abiCopy));
  int left = -1;
  EXPECT_FALSE(a.ExportBack(true, left));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "nothing written";

  REQUIRE_TESTDATA(scf, "scf/Achl_ACHLO006-09_1_F.scf");
  const std::string scfCopy = CopyInto(dir, scf, "read.SCF");
  TBrikImport s;
  ASSERT_TRUE(s.ImportChromatogram(scfCopy));
  const std::string clean = RemoveGaps(s.GoodBasesNoVector());
  // The cleaned read must be shorter than the whole read, so the comparison below proves that
  // trimming happened.
  ASSERT_LT(clean.size(), static_cast<size_t>(s.NoOfBases()));
  EXPECT_TRUE(s.ExportBack(true, left));
  EXPECT_EQ(ScfBases(scfCopy), clean) << "written over its source, cleaned";
  // The SCF is rewritten under its own ".SCF" name; no lower-case sibling may appear next to it.
  EXPECT_FALSE(fs::exists(dir / "read.scf")) << "the same file whatever the case of its extension";

  const std::string fasta = (dir / "seq.fasta").string();
  testsupport::WriteAll(fasta, ">s1\nNNACGTACGTACGTACGTAC-GTACGTNN\n");
  TMultiFasta mf;
  ASSERT_TRUE(mf.LoadFromFile(fasta, false));
  TBrikImport f;
  ASSERT_TRUE(f.AssignSecv(*mf.getFasta(0)));
  // FASTA export writes the bases with gaps removed, and left must equal the sample's base count.
  f.setBase(3, 'T');
  EXPECT_TRUE(f.ExportBack(false, left));
  EXPECT_EQ(left, f.NoOfBases());
  TMultiFasta back;
  ASSERT_TRUE(back.LoadFromFile(fasta, false));
  EXPECT_EQ(back.getFasta(0)->Bases(), RemoveGaps(f.Bases()));
  EXPECT_FALSE(fs::exists(dir / "seq.FASTA"));

  // A headerless .txt file is written back as bare bases: the first A, changed to G, gives
  // "GCGT...".
  const std::string txt = (dir / "plain.txt").string();
  testsupport::WriteAll(txt, "ACGTACGTACGTAAAACCC");
  TFastaObj t;
  ASSERT_TRUE(t.LoadFromFile(txt));
  TBrikImport ts;
  ASSERT_TRUE(ts.AssignSecv(t));
  ts.setBase(1, 'G');
  EXPECT_TRUE(ts.ExportBack(false, left));
  EXPECT_EQ(testsupport::ReadAll(txt), "GCGTACGTACGTAAAACCC");
}

// Exports other than ExportBack never write onto the file the sample came from.
TEST(SampleImport, ExportsLeaveTheSourceAlone) {
  // Every export aimed at the source copy, at a symlink to it, or at a debug dump over it must
  // fail, and the file's bytes must stay identical.
  testsupport::TempDir dir;
  REQUIRE_TESTDATA(scf, "scf/homozygous.scf");
  const std::string copy = CopyInto(dir, scf, "h.scf");
  const std::string before = testsupport::ReadAll(copy);
  TBrikImport s;
  ASSERT_TRUE(s.ImportChromatogram(copy));
  int left = 0;
  // The one-argument SCF export returns an empty string here.
  EXPECT_EQ(s.ExportToSCF(true), "");
  EXPECT_FALSE(s.ExportToSCF(copy, false));
  EXPECT_FALSE(s.ExportAs(copy, true, left));
  fs::create_symlink(copy, dir / "link.scf");
  EXPECT_FALSE(s.ExportToSCF((dir / "link.scf").string(), true)) << "a link to the source is the source";
  EXPECT_FALSE(s.DebugToTxt(copy));
  EXPECT_EQ(testsupport::ReadAll(copy), before);
  EXPECT_NE(s.Log.GetErrors().find("is the file this sample was read from"), std::string::npos);

  // Same rule for a sequence source with an upper-case extension; writing to a different .seq path
  // works, while .doc is not a kind ExportAs knows.
  const std::string fasta = (dir / "s.FASTA").string();
  testsupport::WriteAll(fasta, ">s\nACGTACGTACGTACGTACGT\n");
  TMultiFasta mf;
  ASSERT_TRUE(mf.LoadFromFile(fasta, true));
  TBrikImport f;
  ASSERT_TRUE(f.AssignSecv(*mf.getFasta(0)));
  EXPECT_FALSE(f.ExportAsFASTA(false, left));
  EXPECT_FALSE(f.ExportAsSecv(fasta, false, left));
  EXPECT_EQ(testsupport::ReadAll(fasta), ">s\nACGTACGTACGTACGTACGT\n");
  EXPECT_TRUE(f.ExportAsSecv((dir / "s.seq").string(), false, left));
  EXPECT_FALSE(f.ExportAs((dir / "s.doc").string(), false, left)) << "no such kind";
}

// Our SCF files read back with the quality computation off give the same read; our FASTA files
// give the same bases.
TEST(SampleImport, ExportsReadBack) {
  // Each file is exported as a whole and as a cleaned SCF, then read back with QV recomputation
  // off so that the stored values can be compared. The expected read is the sample itself, or its
  // CloneAndTrim for the clean export.
  testsupport::TempDir dir;
  for (const char* rel : {"abif/contigs/Achl_RBNII384-13_2_R.ab1", "abif/instruments/310.ab1", "scf/3730.scf",
                          "abif/instruments/no_smpl1.ab1"}) {
    SCOPED_TRACE(rel);
    REQUIRE_TESTDATA(file, rel);
    auto s = fixtures::ImportReal(file);
    ASSERT_TRUE(s);
    for (bool clean : {false, true}) {
      SCOPED_TRACE(clean ? "clean" : "whole");
      const std::string out = (dir / "out.scf").string();
      ASSERT_TRUE(s->ExportToSCF(out, clean)) << s->Log.Text();
      TBrikImport back;
      back.SetRecomputeQVs(false);
      ASSERT_TRUE(back.ImportChromatogram(out)) << back.Log.Text();
      std::unique_ptr<TBrikImport> clone;
      TBrikImport* want = s.get();
      if (clean) {
        clone = s->CloneAndTrim();
        ASSERT_TRUE(clone);
        want = clone.get();
      }
      // Exported bases carry no gaps, so the comparison is against the bases with gaps removed.
      ASSERT_EQ(back.Bases(), RemoveGaps(want->Bases()));
      EXPECT_EQ(back.NoOfSamples(), want->NoOfSamples());
      for (int i = 1; i <= back.NoOfBases(); ++i) {
        // SCF keeps a probability for A, C, G and T only.
        if (Plain(want->getBase(i))) {
          ASSERT_EQ(back.getQV(i), want->getQV(i)) << "base " << i;
        }
      }
      // The C height of the middle sample is a spot check that the traces survived the round trip.
      EXPECT_EQ(back.getSample(back.NoOfSamples() / 2).HeightC, want->getSample(want->NoOfSamples() / 2).HeightC);
    }
    // Every sequence extension is read back as FASTA; non-ACGT letters are expected to pass
    // through ReplaceInvalidBases, and left must equal the number of bases read back.
    for (const char* ext : {".fasta", ".seq", ".txt"}) {
      const std::string out = (dir / (std::string("out") + ext)).string();
      int left = -1;
      ASSERT_TRUE(s->ExportAsSecv(out, false, left));
      TMultiFasta m;
      ASSERT_TRUE(m.LoadFromFile(out, false));
      EXPECT_EQ(m.getFasta(0)->Bases(), ReplaceInvalidBases(RemoveGaps(s->Bases()), false)) << ext;
      EXPECT_EQ(left, static_cast<int>(m.getFasta(0)->Bases().size()));
      ASSERT_TRUE(s->ExportAsSecv(out, true, left));
      ASSERT_TRUE(m.LoadFromFile(out, false));
      EXPECT_EQ(m.getFasta(0)->Bases(), ReplaceInvalidBases(RemoveGaps(s->GoodBasesNoVector()), false)) << ext;
    }
  }
}

// io_lib reads our SCF export as the same bases and peaks.
TEST(SampleImport, PeerReadsOurScf) {
  // convert_trace is looked up at run time, and the test is skipped when it is not found.
  const std::string convert = fixtures::FindProgram("convert_trace");
  if (convert.empty()) GTEST_SKIP() << "convert_trace (staden-io-lib-utils) absent";
  REQUIRE_TESTDATA(file, "abif/contigs/Achl_ACHLO041-09_1_F.ab1");
  testsupport::TempDir dir;
  auto s = fixtures::ImportReal(file);
  ASSERT_TRUE(s);
  const std::string ours = (dir / "ours.scf").string();
  ASSERT_TRUE(s->ExportToSCF(ours, true));
  std::string bytes;
  // The converter rewrites our SCF as SCF; its output, collected in bytes, is saved as theirs.scf,
  // and both files are read with our reader.
  ASSERT_EQ(fixtures::RunProgram({convert, "-in_format", "scf", "-out_format", "scf"}, bytes, ours), 0);
  const std::string theirs = (dir / "theirs.scf").string();
  testsupport::WriteAll(theirs, bytes);
  TScfObj a, b;
  ASSERT_TRUE(a.LoadFromFile(ours));
  ASSERT_TRUE(b.LoadFromFile(theirs)) << b.Log.Text();
  EXPECT_EQ(b.Bases(), a.Bases());
  ASSERT_EQ(b.NoOfBases(), a.NoOfBases());
  // Peak positions are compared base by base, and the G trace as a whole.
  for (uint32_t i = 1; i <= a.NoOfBases(); ++i) ASSERT_EQ(b.BaseArray[i].Ptr2Smpl, a.BaseArray[i].Ptr2Smpl) << i;
  EXPECT_EQ(b.TraceG, a.TraceG);
}

TEST(SampleImport, GapsAreLeftOutOfExports) {
  testsupport::TempDir dir;
  TBrikImport s;
  // Four cells, one of them a gap: the SCF export holds three bases.
  fixtures::FillChroma(s, "A-CG");
  s.SetFileNameParent((dir / "gap.ab1").string());
  ASSERT_TRUE(s.ExportToSCF((dir / "gap.scf").string(), false));
  TScfObj f;
  f.LoadFromFile((dir / "gap.scf").string());
  EXPECT_EQ(f.NoOfBases(), 3u);
  EXPECT_EQ(f.Bases(), "ACG");
  int left = 0;
  // The FASTA goes next to FileNameParent with a ".FASTA" extension: header "> gap ", then CR LF,
  // then the bases with no trailing newline.
  ASSERT_TRUE(s.ExportAsFASTA(false, left));
  EXPECT_EQ(left, 3);
  EXPECT_EQ(testsupport::ReadAll(dir / "gap.FASTA"), "> gap \r\nACG");
}

TEST(SampleImport, CleanExportWithoutQualityValuesWritesEverything) {
  testsupport::TempDir dir;
  TBrikImport s;
  // Without QVs, the clean export ignores the good region 3..18 and writes all 20 bases.
  fixtures::FillChroma(s, "ACGTACGTACGTACGTACGT");
  s.SetGoodRegion(3, 18);
  ASSERT_FALSE(s.QVExist());
  ASSERT_TRUE(s.ExportToSCF((dir / "all.scf").string(), true));
  EXPECT_EQ(ScfBases((dir / "all.scf").string()), "ACGTACGTACGTACGTACGT");
}

TEST(SampleImport, CloneAndTrim) {
  REQUIRE_TESTDATA(file, "abif/contigs/Achl_RBNII397-13_1_F.ab1");
  auto s = fixtures::ImportReal(file);
  ASSERT_TRUE(s);
  // A detector with Keep off is attached, and the left vector covers start..start+9, so the clone
  // begins at base start+10 and ends at LastGoodBase.
  TVectorDetector det;
  det.Keep = false;
  s->Vectors.Detector = &det;
  const int start = s->GoodQVStart();
  s->Vectors.Left = {start, start + 9, "left", "ACGT"};
  s->Log.AddInfo("a line");
  auto c = s->CloneAndTrim();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Bases(), s->GoodBasesNoVector());
  EXPECT_EQ(c->getBase(1), s->getBase(start + 10));
  EXPECT_TRUE(fixtures::LinksConsistent(*c, false));
  // The clone's samples run from the peak of its first base to the peak of its last, inclusive;
  // peaks at 100 and 900 would give 801 samples.
  EXPECT_EQ(c->NoOfSamples(), s->getPtr2Smpl(s->LastGoodBase()) - s->getPtr2Smpl(start + 10) + 1);
  EXPECT_EQ(c->getSample(1).HeightA, s->getSample(s->getPtr2Smpl(start + 10)).HeightA);
  // The clone is named <name>_Trimmed.scf in the source's directory, and it keeps the log lines
  // and the QVs.
  EXPECT_EQ(c->FileNameParent(), s->FileNameParent().substr(0, s->FileNameParent().rfind('/') + 1) +
                                     "Achl_RBNII397-13_1_F_Trimmed.scf");
  EXPECT_NE(c->Log.Text().find("a line"), std::string::npos);
  EXPECT_TRUE(c->QVExist());

  // Vectors that cover the whole good region leave nothing: an error, not a clone.
  s->Vectors.Detector = nullptr;
  // The left vector starts at the last good base and the right one ends at the first, which leaves
  // nothing between them.
  s->Vectors.Left = {s->LastGoodBase(), s->LastGoodBase(), "l", "A"};
  s->Vectors.Right = {start, start, "r", "A"};
  EXPECT_EQ(s->CloneAndTrim(), nullptr);
  EXPECT_NE(s->Log.GetErrors().find("Nothing is left"), std::string::npos);
  testsupport::TempDir dir;
  // The clean export fails the same way and creates no file.
  EXPECT_FALSE(s->ExportToSCF((dir / "none.scf").string(), true));
  EXPECT_FALSE(fs::exists(dir / "none.scf"));
}

TEST(SampleImport, Reports) {
  // Each grade boundary (15, 25, 40, 60, 90) is tested on both sides.
  const struct {
    int Q;
    const char* Grade;
  } grades[] = {{0, " (very poor)"}, {14, " (very poor)"}, {15, " (poor)"},       {24, " (poor)"},
                {25, " (good)"},     {39, " (good)"},      {40, " (very good)"}, {59, " (very good)"},
                {60, " (excellent)"}, {89, " (excellent)"}, {90, " (incredibly good)"}};
  for (const auto& g : grades) EXPECT_EQ(QualityGrade(g.Q), g.Grade) << g.Q;

  TBrikImport s;
  // Twenty QVs of 30, with a 60 on base 3, the first good base. The whole average is (19*30+60)/20
  // = 31.5 and the trimmed one is (15*30+60)/16 = 31.875; both are shown as 31.
  std::vector<int> qv(20, 30);
  qv[2] = 60;
  fixtures::FillChroma(s, "ACGTACGTACGTACGTACGT", qv);
  s.SetFileNameParent("/data/read7.ab1");
  s.SetGoodRegion(3, 18);
  EXPECT_EQ(s.ShowBases(), "Number of bases: 20");
  // Good region 3..18 gives 16 bases, and 16 of 20 is 80%.
  EXPECT_EQ(s.ShowGoodBases(), "Number of good bases: 16");
  EXPECT_EQ(s.ShowBasesAfterTrim(), "Bases left after trimming: 16 (80%)");
  EXPECT_EQ(s.ShowQVExist(), "Quality value info: present");
  EXPECT_EQ(s.ShowEstimatedQuality(), "Average quality (after trimming): 31 (good)");
  EXPECT_EQ(s.Properties(),
            "QUALITY INFO:\r\n  Number of bases: 20\r\n  Bases left after trimming: 16 (80%)\r\n"
            "  GC: 50%    AT: 50%\r\n  QV info: present.\r\n  Average quality (before trimming): 31\r\n"
            "  Average quality (after trimming): 31 (good)\r\n  Average peak height: 1000");

  // With a log and a comment both blocks follow, the shorter first; line breaks become CR LF.
  s.SetComment("> a rather long comment about this read");
  s.Log.AddWarn("short");
  s.Log.AddInfo("line");
  const std::string p = s.Properties();
  EXPECT_NE(p.find("1000\r\n\r\nLOG: \r\nshort\r\nline\r\n\r\nDETAILS:\r\n  > a rather long comment"), std::string::npos)
      << p;
  // PropertiesWithName opens with a FILE block holding the short file name, followed by the
  // indented report.
  EXPECT_EQ(s.PropertiesWithName().rfind("FILE: \r\n  read7.ab1\r\n\r\n  QUALITY INFO:", 0), 0u);
  // Once QVs are marked missing, the after-trim line is empty.
  s.SetQVExist(false);
  EXPECT_EQ(s.ShowBasesAfterTrim(), "");
  EXPECT_EQ(s.ShowQVExist(), "Quality value info: missing!");
}

TEST(SampleImport, DebugDump) {
  testsupport::TempDir dir;
  TBrikImport s;
  // Two bases filled over 26 samples, with base 1 at sample 6 and base 2 at sample 16.
  fixtures::FillChroma(s, "AC");
  s.SetFileNameParent("/data/two.ab1");
  const std::string out = (dir / "two.Debug.TXT").string();
  ASSERT_TRUE(s.DebugToTxt(out));
  std::string want = "Sample:   ";
  for (int j = 1; j <= 26; ++j) want += std::to_string(j) + "\t";
  std::string bases = "Bases :   ", pos = "Base pos: ", mx = "CellMX  : ";
  for (int j = 1; j <= 26; ++j) {
    // Where no base sits, the Bases row holds a NUL byte, Base pos holds 0 and CellMX holds a
    // space; every column ends with a tab.
    const int b = j == 6 ? 1 : j == 16 ? 2 : 0;
    bases += b ? "AC"[b - 1] : '\0';
    bases += '\t';
    pos += std::to_string(b) + "\t";
    mx += b ? "AC"[b - 1] : ' ';
    mx += '\t';
  }
  want += "\r\n" + bases + "\r\n" + pos + "\r\n" + mx +
          "\r\n\r\nDetails:\r\n  NoOfBases 2\r\n  NoOfSamples 26\r\n  File /data/two.ab1\r\n";
  EXPECT_EQ(testsupport::ReadAll(out), want);
}
